#include "moments_detail_page.h"

#include "avatar_box.h"
#include "file_drop.h"
#include "moments_detail.h"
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
    avatar_ = form::avatarBox(info, QStringLiteral("Image7"), QRect(16, 44, 41, 41));
    avatar_->setCursor(Qt::PointingHandCursor);
    connect(avatar_, &AvatarBox::clicked, this,
            [this] { pickAvatar(context_, *avatar_, slot::DetailAvatar, DefaultRestore::Before); });
    FileDrop::accept(avatar_, [this](const QStringList& paths) {
        useAvatarFile(context_, *avatar_, slot::DetailAvatar, DefaultRestore::Before,
                      paths.first());
    });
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
    connect(attachment.pick, &QPushButton::clicked, this,
            [this] { pickAttachment(context_, window(), slot::DetailAttachment, *size_); });
    FileDrop::accept(attachment.pick, [this](const QStringList& paths) {
        useAttachmentFile(context_, window(), slot::DetailAttachment, *size_, paths.first());
    });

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
        box->setCursor(Qt::PointingHandCursor);
        connect(box, &AvatarBox::clicked, this,
                [this, box] { pickAvatar(context_, *box, -1, DefaultRestore::Before); });
        FileDrop::accept(box, [this, k](const QStringList& paths) { dropLikers(k, paths); });
        likers_[static_cast<size_t>(k)] = box;
    }

    // One line per comment: the commenter's avatar, name, time and text.
    for (int k = 0; k < kCommentRows; ++k) {
        const int y = kCommentsY + k * kCommentPitch;
        const int textY = y + (kSmallBox - form::kEditHeight) / 2;
        AvatarBox* box = form::avatarBox(info, QStringLiteral("pl%1").arg(k),
                                         QRect(16, y, kSmallBox, kSmallBox));
        box->setCursor(Qt::PointingHandCursor);
        connect(box, &AvatarBox::clicked, this,
                [this, box] { pickAvatar(context_, *box, -1, DefaultRestore::Before); });
        FileDrop::accept(box, [this, box](const QStringList& paths) {
            useAvatarFile(context_, *box, -1, DefaultRestore::Before, paths.first());
        });
        commenters_[static_cast<size_t>(k)] = box;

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
    resetFields();
}

void MomentsDetailPage::dropLikers(int onBox, const QStringList& paths) {
    // One file goes where it was dropped; several fill the empty boxes in order.
    if (paths.size() == 1) {
        useAvatarFile(context_, *likers_[static_cast<size_t>(onBox)], -1, DefaultRestore::Before,
                      paths.first());
        return;
    }
    qsizetype next = 0;
    for (AvatarBox* box : likers_)
        if (box->isEmpty() && next < paths.size())
            useAvatarFile(context_, *box, -1, DefaultRestore::Before, paths[next++]);
}

ScreenInput MomentsDetailPage::readPageFields() const {
    ScreenInput input;
    fields_.readInto(input);
    context_.pictures.giveTo(input, QStringLiteral("avatar"), slot::DetailAvatar);
    context_.pictures.giveTo(input, QStringLiteral("attachment"), slot::DetailAttachment);
    // Liker and commenter boxes record no path: their pictures go to the page as they are.
    for (int k = 0; k < kLikerBoxes; ++k)
        if (const AvatarBox* box = likers_[static_cast<size_t>(k)]; !box->isEmpty())
            input.setPicture(moments_detail::likerField(k), box->picture());
    for (int k = 0; k < kCommentRows; ++k)
        if (const AvatarBox* box = commenters_[static_cast<size_t>(k)]; !box->isEmpty())
            input.setPicture(moments_detail::commentAvatarField(k), box->picture());
    return input;
}

void MomentsDetailPage::saveState(PageState& state) const {
    fields_.saveTo(state.fields);
    saveSlot(state, QStringLiteral("avatar"), slot::DetailAvatar);
    saveSlot(state, QStringLiteral("attachment"), slot::DetailAttachment);
    for (int k = 0; k < kLikerBoxes; ++k)
        saveBox(state, moments_detail::likerField(k), *likers_[static_cast<size_t>(k)]);
    for (int k = 0; k < kCommentRows; ++k)
        saveBox(state, moments_detail::commentAvatarField(k), *commenters_[static_cast<size_t>(k)]);
    size_->saveTo(state.fields);
}

void MomentsDetailPage::restoreState(const PageState& state) {
    fields_.restoreFrom(state.fields);
    restoreSlot(state, QStringLiteral("avatar"), slot::DetailAvatar, avatar_);
    restoreSlot(state, QStringLiteral("attachment"), slot::DetailAttachment);
    for (int k = 0; k < kLikerBoxes; ++k)
        restoreBox(state, moments_detail::likerField(k), *likers_[static_cast<size_t>(k)]);
    for (int k = 0; k < kCommentRows; ++k)
        restoreBox(state, moments_detail::commentAvatarField(k),
                   *commenters_[static_cast<size_t>(k)]);
    size_->restoreFrom(state.fields);
}

void MomentsDetailPage::resetFields() {
    fields_.resetTo(screen());
    context_.pictures.setPath(slot::DetailAvatar, {});
    context_.pictures.setPath(slot::DetailAttachment, {});
    avatar_->setPicture(defaultAvatar());
    for (AvatarBox* box : likers_)
        box->clear();
    for (AvatarBox* box : commenters_)
        box->clear();
    size_->reset();
}

} // namespace pictavo
