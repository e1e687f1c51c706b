#include "moments_detail_page.h"

#include "avatar_box.h"
#include "list_editor.h"
#include "moments_detail.h"
#include "page_form.h"
#include "picking.h"
#include "window_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace pictavo {

namespace {

constexpr int kSmallBox = 33; // 495 twips: liker and commenter boxes

/// A row of `editor` alone, as wide as the row's room.
QHBoxLayout* wholeWidth(QWidget* editor) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(editor, 1);
    return line;
}

} // namespace

MomentsDetailPage::MomentsDetailPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("moments-detail"), context, parent) {
    QGroupBox* info = form::frame(this, QStringLiteral("Frame5"), form::infoCaption());
    // The attachment line reaches further right than the other rows.
    constexpr int kRight = 4;
    // Room the other rows leave at their ends, up to where a 16 pixel margin would start.
    constexpr int kRowSpare = 16 - kRight;
    form::FrameRows rows(info, 22, 16, kRight, 10);

    // The author: avatar under its hint, the name and its size beside it.
    QLabel* avatarHint = form::hint(info, form::avatarHint());
    avatarHint->setFixedHeight(18);
    rows.addWide(form::row({avatarHint}), 22);
    AvatarBox* avatar = form::avatarBox(info, QStringLiteral("Image7"), 41);
    bindAvatar(QStringLiteral("avatar"), avatar, DefaultRestore::Before);
    QLabel* nameLabel = form::label(info, QT_TRANSLATE_NOOP("Window", "畅聊名："));
    nameLabel->setMinimumWidth(60);
    QLineEdit* name = form::edit(info, QStringLiteral("Text25"), 130);
    QLabel* sizeLabel = form::label(info, QT_TRANSLATE_NOOP("Window", "字号："));
    sizeLabel->setMinimumWidth(48);
    QLineEdit* nameSize = form::numberBox(info, QStringLiteral("Text29"), 81);
    rows.addWide(
        form::row({avatar, 11, nameLabel, name, 14, sizeLabel, nameSize, form::Spare{kRowSpare}}),
        48);
    fields_.bind(QStringLiteral("name"), name);
    fields_.bind(QStringLiteral("name_size"), nameSize);

    QPlainTextEdit* text = form::multiLineEdit(info, QStringLiteral("Text24"), QSize(309, 46));
    rows.add(QT_TRANSLATE_NOOP("Window", "内   容："), form::row({text, form::Spare{kRowSpare}}),
             52);
    fields_.bind(QStringLiteral("text"), text);

    const form::AttachmentRow attachment =
        form::attachmentRow(info, {"Command11", "Text21", "Text19", "Check3"},
                            QT_TRANSLATE_NOOP("Window", "建议高度:2600"));
    fields_.bind(QStringLiteral("attachment_width"), attachment.width);
    fields_.bind(QStringLiteral("attachment_height"), attachment.height);
    size_ = new SizeFields(attachment.width, attachment.height, attachment.lock,
                           moments_detail::kAttachmentSideTwips, this);
    bindAttachment(QStringLiteral("attachment"), attachment.pick, size_);

    // The time shares its line with the height hint, which sits under the height box.
    QLineEdit* time = form::edit(info, QStringLiteral("Text22"), 130);
    QLabel* timeLabel = form::label(info, QT_TRANSLATE_NOOP("Window", "时   间："));
    timeLabel->setMinimumWidth(form::kLabelWidth);
    attachment.grid->addLayout(form::row({timeLabel, time, form::Spare{6}}), 1, 0, 1,
                               form::kAttachmentHintColumn);
    rows.addWide(attachment.grid, 62);
    fields_.bind(QStringLiteral("time"), time);

    const auto listOf = [this](const char* listName) -> const FieldDef& {
        return *std::find_if(screen().fields.cbegin(), screen().fields.cend(),
                             [listName](const FieldDef& field) { return field.name == listName; });
    };
    ListEditor::Look likersLook;
    likersLook.name = QStringLiteral("Likers");
    likersLook.arrangement = ListEditor::Arrangement::Strip;
    likersLook.controlNames = {{QStringLiteral("avatar"), QStringLiteral("dz%1")}};
    likersLook.pictureSide = kSmallBox;
    likersLook.visibleEntries = 5;
    likersLook.emptyHint = QT_TRANSLATE_NOOP("Window", "点“添加”选择头像，或把头像拖到这里");
    likers_ = new ListEditor(listOf("likers"), likersLook, info);
    bindList(QStringLiteral("likers"), likers_,
             [this](AvatarBox* box, const QStringList& paths) { dropLikers(box, paths); });
    rows.add(QT_TRANSLATE_NOOP("Window", "点赞人："), wholeWidth(likers_),
             likers_->sizeHint().height() + 4, kSmallBox + 6);

    // One row per comment: the commenter's avatar, name, time and text.
    ListEditor::Look commentsLook;
    commentsLook.name = QStringLiteral("Comments");
    commentsLook.controlNames = {{QStringLiteral("avatar"), QStringLiteral("pl%1")},
                                 {QStringLiteral("name"), QStringLiteral("plname%1")},
                                 {QStringLiteral("time"), QStringLiteral("plsj%1")},
                                 {QStringLiteral("text"), QStringLiteral("plnr%1")}};
    commentsLook.editWidths = {
        {QStringLiteral("name"), 40}, {QStringLiteral("time"), 98}, {QStringLiteral("text"), 70}};
    commentsLook.pictureSide = kSmallBox;
    commentsLook.visibleEntries = 2.5;
    comments_ = new ListEditor(listOf("comments"), commentsLook, info);
    bindList(QStringLiteral("comments"), comments_);
    rows.addWide(wholeWidth(comments_), comments_->sizeHint().height());

    QGroupBox* coordinates = coordinateFrame(
        this, QStringLiteral("Frame6"), 280,
        {{QT_TRANSLATE_NOOP("Window", "畅聊名："), QStringLiteral("Text30"),
          QStringLiteral("name_x"), QStringLiteral("Text33"), QStringLiteral("name_y")},
         {QT_TRANSLATE_NOOP("Window", "内   容："), QStringLiteral("Text31"),
          QStringLiteral("text_x"), QStringLiteral("Text34"), QStringLiteral("text_y")},
         {QT_TRANSLATE_NOOP("Window", "附   件："), QStringLiteral("Text27"),
          QStringLiteral("attachment_x"), QStringLiteral("Text26"),
          QStringLiteral("attachment_y")}},
        fields_);

    makeButtons(QStringLiteral("Command10"), QSize(form::kButtonWidth, form::kButtonHeight),
                QStringLiteral("Command12"), QSize(form::kButtonWidth, form::kButtonHeight));
    makePreview(QStringLiteral("Image6"));
    // The comment rows leave only one line's height below the buttons: the status bar's boxes
    // stand side by side there, under the buttons and as wide as the room beside the frame.
    layOutPage(form::pageColumn(info, coordinates,
                                buttonColumn(makeStatusBar(StatusBarRows::One), 12, 1), 4),
               QPoint(16, 8), 417);
}

void MomentsDetailPage::dropLikers(AvatarBox* onBox, const QStringList& paths) {
    // One file goes where it was dropped; several, or any beside the boxes, are new likers.
    if (onBox && paths.size() == 1) {
        useAvatarFile(context_, *onBox, {}, DefaultRestore::Before, paths.first());
        return;
    }
    for (const QString& path : paths) {
        const int index = likers_->appendEntry();
        auto* box = qobject_cast<AvatarBox*>(likers_->control(index, QStringLiteral("avatar")));
        useAvatarFile(context_, *box, {}, DefaultRestore::Before, path);
    }
}

} // namespace pictavo
