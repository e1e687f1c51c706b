#include "moments_feed_page.h"

#include "avatar_box.h"
#include "file_drop.h"
#include "moments_feed.h"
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
    avatar_ = form::avatarBox(info, QStringLiteral("Image1"), twipsRect(240, 420, 975, 975));
    avatar_->setCursor(Qt::PointingHandCursor);
    connect(avatar_, &AvatarBox::clicked, this, [this] {
        pickAvatar(context_, *avatar_, slot::FeedAvatar, DefaultRestore::BeforeAndAfter);
    });
    FileDrop::accept(avatar_, [this](const QStringList& paths) {
        useAvatarFile(context_, *avatar_, slot::FeedAvatar, DefaultRestore::BeforeAndAfter,
                      paths.first());
    });
    form::hint(info, form::avatarHint(), QRect(92, 24, 309, 36));
    pickCover_ =
        form::button(info, QStringLiteral("Command5"),
                     QT_TRANSLATE_NOOP("Window", "选择朋友圈背景图"), QRect(92, 64, 150, 27));
    useDefaultCover_ =
        form::checkBox(info, QStringLiteral("Check2"),
                       QT_TRANSLATE_NOOP("Window", "使用默认背景图"), QRect(254, 66, 147, 23));
    connect(useDefaultCover_, &QCheckBox::toggled, pickCover_, &QPushButton::setDisabled);
    connect(pickCover_, &QPushButton::clicked, this,
            [this] { pickCover(context_, window(), useDefaultCover_); });
    FileDrop::accept(pickCover_, [this](const QStringList& paths) {
        useCoverFile(context_, window(), useDefaultCover_, paths.first());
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
    connect(attachment.pick, &QPushButton::clicked, this,
            [this] { pickAttachment(context_, window(), slot::FeedAttachment, *size_); });
    FileDrop::accept(attachment.pick, [this](const QStringList& paths) {
        useAttachmentFile(context_, window(), slot::FeedAttachment, *size_, paths.first());
    });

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
    resetFields();
}

ScreenInput MomentsFeedPage::readPageFields() const {
    ScreenInput input;
    fields_.readInto(input);
    const PictureTable& pictures = context_.pictures;
    pictures.giveTo(input, QStringLiteral("avatar"), slot::FeedAvatar);
    pictures.giveTo(input, QStringLiteral("attachment"), slot::FeedAttachment);
    pictures.giveTo(input, QStringLiteral("cover"), slot::FeedCover);
    // The composer decides what the box means, here and on the command line alike.
    input.set(moments_feed::kUseDefaultCoverField, boolText(useDefaultCover_->isChecked()));
    return input;
}

void MomentsFeedPage::saveState(PageState& state) const {
    fields_.saveTo(state.fields);
    saveSlot(state, QStringLiteral("avatar"), slot::FeedAvatar);
    saveSlot(state, QStringLiteral("attachment"), slot::FeedAttachment);
    saveSlot(state, QStringLiteral("cover"), slot::FeedCover);
    state.fields.insert(moments_feed::kUseDefaultCoverField,
                        boolText(useDefaultCover_->isChecked()));
    size_->saveTo(state.fields);
}

void MomentsFeedPage::restoreState(const PageState& state) {
    fields_.restoreFrom(state.fields);
    restoreSlot(state, QStringLiteral("avatar"), slot::FeedAvatar, avatar_);
    restoreSlot(state, QStringLiteral("attachment"), slot::FeedAttachment);
    restoreSlot(state, QStringLiteral("cover"), slot::FeedCover);
    // Without the setting, a cover given is a cover drawn, as on the command line.
    const QString useDefault = state.fields.value(moments_feed::kUseDefaultCoverField);
    useDefaultCover_->setChecked(!useDefault.isEmpty()
                                     ? isTrueText(useDefault)
                                     : !state.pictures.contains(QStringLiteral("cover")));
    size_->restoreFrom(state.fields);
}

void MomentsFeedPage::resetFields() {
    fields_.resetTo(screen());
    PictureTable& pictures = context_.pictures;
    for (int slotNumber : {slot::FeedAvatar, slot::FeedCover, slot::FeedAttachment})
        pictures.setPath(slotNumber, {});
    pictures.lastCover = QImage();
    avatar_->setPicture(defaultAvatar());
    useDefaultCover_->setChecked(true);
    pickCover_->setEnabled(false);
    size_->reset();
}

} // namespace pictavo
