/*
 * Builds a whole tab in its constructor: each block makes its controls with the form helpers,
 * places them as a row of the info frame and binds them to fields_ under the names the composition
 * keeps them by. `rows` fills the frame from top to bottom, so the order of its calls is the order
 * on screen. The connections handle picking or dropping a cover and the help button. The
 * coordinate frame, buttons, preview and status bar follow, and pageColumn() joins the frames and
 * the button column into one layout.
 */
#include "moments_feed_page.h"

#include "avatar_box.h"
#include "file_drop.h"
#include "moments_feed.h"
#include "page_form.h"
#include "picking.h"
#include "window_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pictavo {

MomentsFeedPage::MomentsFeedPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("moments-feed"), context, parent) {
    QGroupBox* info = form::frame(this, QStringLiteral("Frame1"), form::infoCaption());
    // The attachment line reaches further right than the other rows.
    constexpr int kRight = 4;
    // Room the other rows leave at their ends, up to where a 16 pixel margin would start.
    constexpr int kRowSpare = 16 - kRight;
    form::FrameRows rows(info, 24, 16, kRight, 14);

    // Avatar with its hint, and the cover choice beside it.
    AvatarBox* avatar = form::avatarBox(info, QStringLiteral("Image1"), 65);
    bindAvatar(QStringLiteral("avatar"), avatar, DefaultRestore::BeforeAndAfter);
    QLabel* avatarHint = form::hint(info, form::avatarHint());
    avatarHint->setFixedHeight(36);
    QPushButton* pickCoverButton =
        form::button(info, QStringLiteral("Command5"),
                     QT_TRANSLATE_NOOP("Window", "选择朋友圈背景图"), QSize(150, 27));
    QCheckBox* useDefaultCover = form::checkBox(info, QStringLiteral("Check2"),
                                                QT_TRANSLATE_NOOP("Window", "使用默认背景图"));
    // Ticking the box disables the pick button, unticking enables it again. toggled() fires only
    // on a change, which suits the start: a new check box is unticked and a new button enabled.
    connect(useDefaultCover, &QCheckBox::toggled, pickCoverButton, &QPushButton::setDisabled);
    const QString cover = QStringLiteral("cover");
    fields_.bindPicture(cover);
    // The composer decides what the box means, here and on the command line alike. A tab saved
    // without the setting: a cover given is a cover drawn, as on the command line.
    fields_.bind(moments_feed::kUseDefaultCoverField, useDefaultCover,
                 [cover](const Composition& state) { return !state.pictures.contains(cover); });
    // The captures are copies because the lambda outlives the constructor's locals. The picture
    // field is looked up by name at each click, which relies on the bindPicture() call above.
    connect(pickCoverButton, &QPushButton::clicked, this, [this, cover, useDefaultCover] {
        pickCover(context_, window(), fields_.pictureField(cover), useDefaultCover);
    });
    // Of several files dropped together only the first is used, since the tab has a single cover.
    FileDrop::accept(pickCoverButton, [this, cover, useDefaultCover](const QStringList& paths) {
        useCoverFile(context_, window(), fields_.pictureField(cover), useDefaultCover,
                     paths.first());
    });
    // The stretch at the foot keeps both lines at the top: hint 36, gap 4 and button 27 make 67
    // pixels, within the row's least height of 80.
    auto* beside = new QVBoxLayout;
    beside->setContentsMargins(0, 0, 0, 0);
    beside->setSpacing(4);
    beside->addLayout(form::row({avatarHint, form::Spare{kRowSpare}}));
    beside->addLayout(form::row({pickCoverButton, 12, useDefaultCover}));
    beside->addStretch(1);
    auto* avatarColumn = new QVBoxLayout;
    avatarColumn->setContentsMargins(0, 0, 0, 0);
    avatarColumn->addSpacing(4);
    avatarColumn->addWidget(avatar);
    avatarColumn->addStretch(1);
    // Neither item is a widget, so row() finds nothing that grows and ends with a stretch: a wider
    // window leaves the avatar and the cover controls in place.
    rows.addWide(form::row({avatarColumn, 11, beside}), 80);

    QLineEdit* name = form::edit(info, QStringLiteral("Text1"), 160);
    QLabel* sizeLabel = form::label(info, QT_TRANSLATE_NOOP("Window", "字号："));
    sizeLabel->setMinimumWidth(48);
    QLineEdit* nameSize = form::numberBox(info, QStringLiteral("Text28"), 85);
    // The least widths add up to 160 + 16 + 48 + 85 = 309, the same as the text box further down,
    // so the rows end together. In a wider window `name` takes the gain, as nameSize is fixed.
    rows.add(QT_TRANSLATE_NOOP("Window", "畅聊名："),
             form::row({name, 16, sizeLabel, nameSize, form::Spare{kRowSpare}}));
    fields_.bind(QStringLiteral("name"), name);
    fields_.bind(QStringLiteral("name_size"), nameSize);

    const form::AttachmentRow attachment =
        form::attachmentRow(info, {"Command3", "Text14", "Text17", "Check1"},
                            QT_TRANSLATE_NOOP("Window", "建议高度:4500"));
    // The start of the grid's second line stays empty here, because the time has a row of its own.
    rows.addWide(attachment.grid, 62);
    fields_.bind(QStringLiteral("attachment_width"), attachment.width);
    fields_.bind(QStringLiteral("attachment_height"), attachment.height);
    // Has to exist before bindAttachment(), which is handed the object.
    size_ = new SizeFields(attachment.width, attachment.height, attachment.lock,
                           moments_feed::kAttachmentSideTwips, this);
    bindAttachment(QStringLiteral("attachment"), attachment.pick, size_);

    QPlainTextEdit* text = form::multiLineEdit(info, QStringLiteral("Text2"), QSize(309, 60));
    rows.add(QT_TRANSLATE_NOOP("Window", "内   容："), form::row({text, form::Spare{kRowSpare}}),
             68);
    fields_.bind(QStringLiteral("text"), text);
    // The box's 200 plus 109 makes the 309 of its neighbours, and kRowSpare adds their end room:
    // 109 + 12 = 121. The box starts shorter than they do and widens by as much.
    fields_.bind(QStringLiteral("time"),
                 rows.addEdit(QT_TRANSLATE_NOOP("Window", "时   间："), QStringLiteral("Text11"),
                              200, 109 + kRowSpare));
    // 270 + 8 + 31 = 309 again. The likers are one line of text here, not a list of entries; the
    // button tells the format, and nothing in this constructor checks it.
    QLineEdit* likers = form::edit(info, QStringLiteral("Text3"), 270);
    auto* likersHelp =
        form::button(info, QStringLiteral("Command6"), "?", QSize(31, form::kEditHeight));
    // button() sets only a least width; this stops a style with a wider size hint from taking room
    // from the likers box.
    likersHelp->setFixedWidth(31);
    rows.add(QT_TRANSLATE_NOOP("Window", "点赞人："),
             form::row({likers, 8, likersHelp, form::Spare{kRowSpare}}), form::kEditHeight);
    fields_.bind(QStringLiteral("likers"), likers);
    connect(likersHelp, &QPushButton::clicked, this, [this] {
        context_.dialogs->information(
            window(), context_.messageTitle(),
            ui::text(QT_TRANSLATE_NOOP("Window", "点赞人填写格式：人名+“,”+“空格”")));
    });

    // coordinateFrame() binds the boxes to fields_ itself, so no bind() calls follow. Each entry
    // is a caption, then box name and field for x, then the same for y. Apart from the caption
    // these are plain strings: a swapped pair would compile and tie a box to the wrong field.
    QGroupBox* coordinates = coordinateFrame(
        this, QStringLiteral("Frame2"), 280,
        {{QT_TRANSLATE_NOOP("Window", "畅聊名："), QStringLiteral("Text4"),
          QStringLiteral("name_x"), QStringLiteral("Text7"), QStringLiteral("name_y")},
         {QT_TRANSLATE_NOOP("Window", "内   容："), QStringLiteral("Text5"),
          QStringLiteral("text_x"), QStringLiteral("Text8"), QStringLiteral("text_y")},
         {QT_TRANSLATE_NOOP("Window", "附   件："), QStringLiteral("Text15"),
          QStringLiteral("attachment_x"), QStringLiteral("Text16"), QStringLiteral("attachment_y")},
         {QT_TRANSLATE_NOOP("Window", "点赞人："), QStringLiteral("Text6"),
          QStringLiteral("likers_x"), QStringLiteral("Text9"), QStringLiteral("likers_y")}},
        fields_);
    makeButtons(QStringLiteral("Command1"), QSize(form::kButtonWidth, form::kButtonHeight),
                QStringLiteral("Command4"), QSize(form::kButtonWidth, form::kButtonHeight));
    makePreview(QStringLiteral("Image3"));
    layOutPage(form::pageColumn(info, coordinates, buttonColumn(makeStatusBar()), 16),
               QPoint(16, 8), 417);
}

} // namespace pictavo
