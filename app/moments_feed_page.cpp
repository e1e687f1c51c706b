#include "moments_feed_page.h"

#include "avatar_box.h"
#include "file_drop.h"
#include "moments_feed.h"
#include "page_form.h"
#include "picking.h"
#include "window_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pictavo {

MomentsFeedPage::MomentsFeedPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("moments-feed"), context, parent) {
    constexpr int kInfoHeight = 331;
    QGroupBox* info = form::frame(this, QStringLiteral("Frame1"), form::infoCaption(),
                                  QRect(16, 8, 417, kInfoHeight));

    // Avatar with its hint, and the cover choice beside it.
    AvatarBox* avatar =
        form::avatarBox(info, QStringLiteral("Image1"), twipsRect(240, 420, 975, 975));
    bindAvatar(QStringLiteral("avatar"), avatar, DefaultRestore::BeforeAndAfter);
    form::hint(info, form::avatarHint(), QRect(92, 24, 309, 36));
    QPushButton* pickCoverButton =
        form::button(info, QStringLiteral("Command5"),
                     QT_TRANSLATE_NOOP("Window", "选择朋友圈背景图"), QRect(92, 64, 150, 27));
    QCheckBox* useDefaultCover =
        form::checkBox(info, QStringLiteral("Check2"),
                       QT_TRANSLATE_NOOP("Window", "使用默认背景图"), QRect(254, 66, 147, 23));
    connect(useDefaultCover, &QCheckBox::toggled, pickCoverButton, &QPushButton::setDisabled);
    const QString cover = QStringLiteral("cover");
    fields_.bindPicture(cover);
    // The composer decides what the box means, here and on the command line alike. A tab saved
    // without the setting: a cover given is a cover drawn, as on the command line.
    fields_.bind(moments_feed::kUseDefaultCoverField, useDefaultCover,
                 [cover](const PageState& state) { return !state.pictures.contains(cover); });
    connect(pickCoverButton, &QPushButton::clicked, this, [this, cover, useDefaultCover] {
        pickCover(context_, window(), fields_.pictureField(cover), useDefaultCover);
    });
    FileDrop::accept(pickCoverButton, [this, cover, useDefaultCover](const QStringList& paths) {
        useCoverFile(context_, window(), fields_.pictureField(cover), useDefaultCover,
                     paths.first());
    });

    fields_.bind(QStringLiteral("name"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "畅聊名："),
                                    QStringLiteral("Text1"), 16, 104, 160));
    fields_.bind(QStringLiteral("name_size"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "字号："),
                                    QStringLiteral("Text28"), 268, 104, 85, 48));

    const form::AttachmentRow attachment =
        form::attachmentRow(info, 136, {"Command3", "Text14", "Text17", "Check1"},
                            QT_TRANSLATE_NOOP("Window", "建议高度:4500"));
    fields_.bind(QStringLiteral("attachment_width"), attachment.width);
    fields_.bind(QStringLiteral("attachment_height"), attachment.height);
    size_ = new SizeFields(attachment.width, attachment.height, attachment.lock, this);
    bindAttachment(QStringLiteral("attachment"), attachment.pick, size_);

    form::label(info, QT_TRANSLATE_NOOP("Window", "内   容："),
                QRect(16, 196, form::kLabelWidth, form::kEditHeight));
    fields_.bind(QStringLiteral("text"),
                 form::multiLineEdit(info, QStringLiteral("Text2"), QRect(92, 196, 309, 60)));
    fields_.bind(QStringLiteral("time"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "时   间："),
                                    QStringLiteral("Text11"), 16, 264, 200));
    fields_.bind(QStringLiteral("likers"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "点赞人："),
                                    QStringLiteral("Text3"), 16, 294, 270));
    auto* likersHelp =
        form::button(info, QStringLiteral("Command6"), "?", QRect(370, 294, 31, form::kEditHeight));
    connect(likersHelp, &QPushButton::clicked, this, [this] {
        context_.dialogs->information(
            window(), context_.messageTitle(),
            ui::text(QT_TRANSLATE_NOOP("Window", "点赞人填写格式：人名+“,”+“空格”")));
    });

    const int coordinateY = 8 + kInfoHeight + 8;
    coordinateFrame(
        this, QStringLiteral("Frame2"), QRect(16, coordinateY, 280, coordinateFrameHeight(4)),
        {{QT_TRANSLATE_NOOP("Window", "畅聊名："), QStringLiteral("Text4"),
          QStringLiteral("name_x"), QStringLiteral("Text7"), QStringLiteral("name_y")},
         {QT_TRANSLATE_NOOP("Window", "内   容："), QStringLiteral("Text5"),
          QStringLiteral("text_x"), QStringLiteral("Text8"), QStringLiteral("text_y")},
         {QT_TRANSLATE_NOOP("Window", "附   件："), QStringLiteral("Text15"),
          QStringLiteral("attachment_x"), QStringLiteral("Text16"), QStringLiteral("attachment_y")},
         {QT_TRANSLATE_NOOP("Window", "点赞人："), QStringLiteral("Text6"),
          QStringLiteral("likers_x"), QStringLiteral("Text9"), QStringLiteral("likers_y")}},
        fields_);

    placeButtons(QStringLiteral("Command1"),
                 QRect(312, coordinateY + 6, form::kButtonWidth, form::kButtonHeight),
                 QStringLiteral("Command4"),
                 QRect(312, coordinateY + 6 + form::kButtonHeight + 8, form::kButtonWidth,
                       form::kButtonHeight));
    placeStatusBar(this, QRect(312, coordinateY + 6 + 2 * form::kButtonHeight + 8 + 14,
                               form::kButtonWidth, 0));
    makePreview(QStringLiteral("Image3"));
}

} // namespace pictavo
