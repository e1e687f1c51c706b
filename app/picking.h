#pragma once

#include "field_binding.h"

#include <QImage>
#include <QObject>
#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace pictavo {

struct AppContext;
class AvatarBox;

/// An open-file dialog of the window: its title and the name chosen in it last, which it opens
/// with the next time. Its folder and filter are remembered between runs under `settingsGroup`.
struct PickDialog {
    const char* title; ///< a window text's source
    QString lastName;
    QString settingsGroup;
};

/// What the pickers keep for the whole run: the dialogs' memories, and the last attachment
/// picked on either Moments tab and the last cover, readable or not. The picked pictures
/// themselves belong to the pages' fields.
struct PickMemory {
    PickDialog avatarDialog{
        QT_TRANSLATE_NOOP("Window", "请选择头像"), {}, QStringLiteral("pick-avatar")};
    PickDialog attachmentDialog{
        QT_TRANSLATE_NOOP("Window", "请选择图片附件"), {}, QStringLiteral("pick-attachment")};
    PickDialog coverDialog{
        QT_TRANSLATE_NOOP("Window", "请选择朋友圈背景图"), {}, QStringLiteral("pick-cover")};
    PickDialog pictureDialog{
        QT_TRANSLATE_NOOP("Window", "请选择图片"), {}, QStringLiteral("pick-picture")};
    QImage lastAttachment;
    QImage lastCover;
};

/// The open dialogs' filter list: "JPG图片文件 (*.jpg)" first, then all pictures at once, then
/// one entry for every other format the picture loader reads.
QString pictureDialogFilters();
/// The entry of pictureDialogFilters() whose pattern is `pattern` ("*.png"); the all-pictures
/// entry when none is, so that a first pick sees every picture. Filters are remembered by their
/// patterns, which read the same in every language.
QString pictureDialogFilter(const QString& pattern);

/// The drawing size in twips that a picked attachment of `pixels` gets: its larger side
/// `largestSideTwips`, its proportion kept, each side rounded to a whole twip and at least 1.
/// 0 x 0 for an empty picture.
QSize fittedAttachmentSize(QSize pixels, int largestSideTwips);

/// When an avatar box gets the default avatar back after an unreadable pick: before the message
/// box opens, after it closes, or both.
enum class DefaultRestore { Before, After, BeforeAndAfter };

/// Avatar pick through the avatar dialog: the box shows the picture and `target` (if it has
/// pictures) holds it; an unreadable file gives the message, the default avatar and an empty
/// field. Cancelling changes nothing.
void pickAvatar(AppContext& context, AvatarBox& box, const PictureField& target,
                DefaultRestore restore);
/// A picture (a chat's photo) picked through `dialog` into `box`, checked as an avatar is.
void pickPicture(AppContext& context, AvatarBox& box, PickDialog& dialog);
/// The avatar pick after its dialog: `path` as if chosen there (or dropped on the box), with the
/// same checks and messages.
void useAvatarFile(AppContext& context, AvatarBox& box, const PictureField& target,
                   DefaultRestore restore, const QString& path);

/// The attachment's drawing size: a width and a height field, their lock-ratio box, and the
/// reference pair that a lock keeps the ratio of.
///
/// A click on either field, or the focus coming to it, captures the reference (the fields as they
/// stand) when there is none; typing in a field or leaving it with the lock ticked sets the other
/// field from the reference ratio, truncated to a whole number. A fresh attachment pick fills the
/// fields with a size whose larger side is `largestSideTwips` and empties the reference.
class SizeFields : public QObject {
    Q_OBJECT
public:
    SizeFields(QLineEdit* width, QLineEdit* height, QCheckBox* lock, int largestSideTwips,
               QObject* parent = nullptr);

    QLineEdit* widthField() const { return width_; }
    QLineEdit* heightField() const { return height_; }
    QCheckBox* lockBox() const { return lock_; }
    int largestSideTwips() const { return largestSide_; }

    const QString& referenceWidth() const { return referenceWidth_; }
    const QString& referenceHeight() const { return referenceHeight_; }
    void clearReference();

    /// Takes the fields as the reference when none is held.
    void capture();
    /// The other field of the pair, after `edited` (the width or the height field) changed.
    void updateFrom(QLineEdit* edited);

    void setReferenceWidth(const QString& width) { referenceWidth_ = width; }
    void setReferenceHeight(const QString& height) { referenceHeight_ = height; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* width_;
    QLineEdit* height_;
    QCheckBox* lock_;
    int largestSide_;
    QString referenceWidth_;
    QString referenceHeight_;
};

/// Attachment pick through the attachment dialog into `target`: fills the size fields with the
/// picture's fitted size (fittedAttachmentSize) and empties their reference; an unreadable file
/// gives the message, 0 and 0 in the fields and an empty field.
void pickAttachment(AppContext& context, QWidget* parent, const PictureField& target,
                    SizeFields& size);
/// The same for a file chosen another way (dropped on the button).
void useAttachmentFile(AppContext& context, QWidget* parent, const PictureField& target,
                       SizeFields& size, const QString& path);

/// Cover pick: the size advice, then the cover dialog into `target`. A readable cover unticks
/// `useDefaultCover`.
void pickCover(AppContext& context, QWidget* parent, const PictureField& target,
               QCheckBox* useDefaultCover);
/// A cover chosen another way (dropped on the button): the pick after the advice.
void useCoverFile(AppContext& context, QWidget* parent, const PictureField& target,
                  QCheckBox* useDefaultCover, const QString& path);

} // namespace pictavo
