#include "moments_detail_page.h"

#include "avatar_box.h"
#include "moments_detail.h"
#include "page_form.h"
#include "picking.h"
#include "window_text.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pictavo {

static_assert(MomentsDetailPage::kLikerBoxes == moments_detail::kLikerCount);
static_assert(MomentsDetailPage::kCommentRows == moments_detail::kCommentCount);

namespace {

constexpr int kSmallBox = 33; // 495 twips: liker and commenter boxes
constexpr int kLikersY = 206;
constexpr int kCommentsY = 246;
constexpr int kCommentPitch = 36;

} // namespace

MomentsDetailPage::MomentsDetailPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("moments-detail"), context, parent) {
    constexpr int kInfoHeight = kCommentsY + (kCommentRows - 1) * kCommentPitch + kSmallBox + 10;
    QGroupBox* info = form::frame(this, QStringLiteral("Frame5"), form::infoCaption(),
                                  QRect(16, 8, 417, kInfoHeight));

    // The author: avatar under its hint, the name and its size beside it.
    form::hint(info, form::avatarHint(), QRect(16, 22, 385, 18));
    bindAvatar(QStringLiteral("avatar"),
               form::avatarBox(info, QStringLiteral("Image7"), QRect(16, 44, 41, 41)),
               DefaultRestore::Before);
    fields_.bind(QStringLiteral("name"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "畅聊名："),
                                    QStringLiteral("Text25"), 68, 53, 130, 60));
    fields_.bind(QStringLiteral("name_size"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "字号："),
                                    QStringLiteral("Text29"), 272, 53, 81, 48));

    form::label(info, QT_TRANSLATE_NOOP("Window", "内   容："),
                QRect(16, 92, form::kLabelWidth, form::kEditHeight));
    fields_.bind(QStringLiteral("text"),
                 form::multiLineEdit(info, QStringLiteral("Text24"), QRect(92, 92, 309, 46)));

    const form::AttachmentRow attachment =
        form::attachmentRow(info, 146, {"Command11", "Text21", "Text19", "Check3"},
                            QT_TRANSLATE_NOOP("Window", "建议高度:2600"));
    fields_.bind(QStringLiteral("attachment_width"), attachment.width);
    fields_.bind(QStringLiteral("attachment_height"), attachment.height);
    size_ = new SizeFields(attachment.width, attachment.height, attachment.lock, this);
    bindAttachment(QStringLiteral("attachment"), attachment.pick, size_);

    // The time shares its line with the height hint, which sits under the height box.
    fields_.bind(QStringLiteral("time"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "时   间："),
                                    QStringLiteral("Text22"), 16, 176, 130));

    form::label(info, QT_TRANSLATE_NOOP("Window", "点赞人："),
                QRect(16, kLikersY + (kSmallBox - form::kEditHeight) / 2, form::kLabelWidth,
                      form::kEditHeight));
    for (int k = 0; k < kLikerBoxes; ++k) {
        AvatarBox* box = form::avatarBox(info, QStringLiteral("dz%1").arg(k),
                                         QRect(92 + k * 39, kLikersY, kSmallBox, kSmallBox));
        bindBoxAvatar(moments_detail::likerField(k), box, DefaultRestore::Before,
                      [this, k](const QStringList& paths) { dropLikers(k, paths); });
        likers_[static_cast<size_t>(k)] = box;
    }

    // One line per comment: the commenter's avatar, name, time and text.
    for (int k = 0; k < kCommentRows; ++k) {
        const int y = kCommentsY + k * kCommentPitch;
        const int textY = y + (kSmallBox - form::kEditHeight) / 2;
        bindBoxAvatar(moments_detail::commentAvatarField(k),
                      form::avatarBox(info, QStringLiteral("pl%1").arg(k),
                                      QRect(16, y, kSmallBox, kSmallBox)),
                      DefaultRestore::Before);

        QLineEdit* name = form::edit(info, QStringLiteral("plname%1").arg(k),
                                     QRect(56, textY, 80, form::kEditHeight));
        ui::setPlaceholder(name, QT_TRANSLATE_NOOP("Window", "畅聊名"));
        QLineEdit* time = form::edit(info, QStringLiteral("plsj%1").arg(k),
                                     QRect(142, textY, 110, form::kEditHeight));
        ui::setPlaceholder(time, QT_TRANSLATE_NOOP("Window", "时间"));
        QLineEdit* text = form::edit(info, QStringLiteral("plnr%1").arg(k),
                                     QRect(258, textY, 143, form::kEditHeight));
        ui::setPlaceholder(text, QT_TRANSLATE_NOOP("Window", "评论内容"));
        fields_.bind(moments_detail::commentNameField(k), name);
        fields_.bind(moments_detail::commentTimeField(k), time);
        fields_.bind(moments_detail::commentTextField(k), text);
    }

    const int coordinateY = 8 + kInfoHeight + 8;
    coordinateFrame(this, QStringLiteral("Frame6"),
                    QRect(16, coordinateY, 280, coordinateFrameHeight(3)),
                    {{QT_TRANSLATE_NOOP("Window", "畅聊名："), QStringLiteral("Text30"),
                      QStringLiteral("name_x"), QStringLiteral("Text33"), QStringLiteral("name_y")},
                     {QT_TRANSLATE_NOOP("Window", "内   容："), QStringLiteral("Text31"),
                      QStringLiteral("text_x"), QStringLiteral("Text34"), QStringLiteral("text_y")},
                     {QT_TRANSLATE_NOOP("Window", "附   件："), QStringLiteral("Text27"),
                      QStringLiteral("attachment_x"), QStringLiteral("Text26"),
                      QStringLiteral("attachment_y")}},
                    fields_);

    placeButtons(QStringLiteral("Command10"),
                 QRect(312, coordinateY + 6, form::kButtonWidth, form::kButtonHeight),
                 QStringLiteral("Command12"),
                 QRect(312, coordinateY + 6 + form::kButtonHeight + 8, form::kButtonWidth,
                       form::kButtonHeight));
    // The comment rows leave only one line's height below the buttons.
    placeStatusBar(this, QRect(300, coordinateY + 6 + 2 * form::kButtonHeight + 8 + 6, 144, 0),
                   StatusBarRows::One);
    makePreview(QStringLiteral("Image6"));
}

void MomentsDetailPage::dropLikers(int onBox, const QStringList& paths) {
    // One file goes where it was dropped; several fill the empty boxes in order.
    if (paths.size() == 1) {
        useAvatarFile(context_, *likers_[static_cast<size_t>(onBox)], {}, DefaultRestore::Before,
                      paths.first());
        return;
    }
    qsizetype next = 0;
    for (AvatarBox* box : likers_)
        if (box->isEmpty() && next < paths.size())
            useAvatarFile(context_, *box, {}, DefaultRestore::Before, paths[next++]);
}

} // namespace pictavo
