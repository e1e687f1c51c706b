#pragma once

#include "artwork.h"
#include "page_state.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace pictavo {

struct AppContext;
class AvatarBox;

/// Slots of the picture path table, one per picker that records a path.
namespace slot {
inline constexpr int FeedAttachment = 1;   ///< Command3
inline constexpr int FeedCover = 2;        ///< Command5
inline constexpr int TransferSelf = 4;     ///< Image2
inline constexpr int DetailAvatar = 5;     ///< Image7
inline constexpr int DetailAttachment = 7; ///< Command11
inline constexpr int RedPacketAvatar = 8;  ///< Image11
inline constexpr int PayAvatar = 9;        ///< Image13
inline constexpr int TransferPartner = 11; ///< Image14
inline constexpr int FeedAvatar = 20;      ///< Image1
} // namespace slot

/// An open-file dialog of the window: its title and the name chosen in it last, which it opens
/// with the next time. Its folder and filter are remembered between runs under `settingsGroup`.
struct PickDialog {
    const char* title; ///< a window text's source
    QString lastName;
    QString settingsGroup;
};

/// What the pickers leave for the composers: the paths of the picked pictures, one slot per
/// picker (empty: nothing valid picked), and the dialogs' memories.
///
/// A slot also keeps the bytes its file held when it was picked, for saving the tab. A slot
/// restored from a saved tab draws those bytes: its file may be gone. A picked one reads its
/// file again whenever it is drawn.
class PictureTable {
public:
    static constexpr int kSlotCount = 51;

    const QString& path(int slotNumber) const { return slotAt(slotNumber).source.path; }
    /// A path alone: the bytes are read when the picture is drawn.
    void setPath(int slotNumber, const QString& value);
    /// A valid pick: its path and the bytes read from it.
    void setPicked(int slotNumber, const QString& value, const QByteArray& bytes);
    /// A picture restored from a saved tab; a source without bytes is a path alone.
    void restore(int slotNumber, const PictureSource& source);
    /// What the slot holds, for saving the tab; nothing when the slot is empty. A picked file
    /// that changed since its pick is read again, and one that is gone gives no bytes: the state
    /// draws what generate would draw now.
    std::optional<PictureSource> source(int slotNumber) const;
    /// Gives the slot's picture to `field`: its path, and for a restored slot the picture too.
    void giveTo(ScreenInput& input, const QString& field, int slotNumber) const;

    PickDialog avatarDialog{
        QT_TRANSLATE_NOOP("Window", "请选择头像"), {}, QStringLiteral("pick-avatar")};
    PickDialog attachmentDialog{
        QT_TRANSLATE_NOOP("Window", "请选择图片附件"), {}, QStringLiteral("pick-attachment")};
    PickDialog coverDialog{
        QT_TRANSLATE_NOOP("Window", "请选择朋友圈背景图"), {}, QStringLiteral("pick-cover")};
    /// The last attachment picked on either Moments tab, and the last cover; readable or not.
    QImage lastAttachment;
    QImage lastCover;

private:
    struct Slot {
        PictureSource source;
        /// Restored slots only: the bytes decoded once.
        QImage restored;
        /// Picked slots: the file as it was when its bytes were read.
        QDateTime modified;
        qint64 size = -1;
    };
    const Slot& slotAt(int slotNumber) const { return slots_.at(static_cast<size_t>(slotNumber)); }
    Slot& slotAt(int slotNumber) { return slots_.at(static_cast<size_t>(slotNumber)); }

    std::array<Slot, kSlotCount> slots_;
};

/// The open dialogs' filter list: "JPG图片文件 (*.jpg)" first, then all pictures at once, then
/// one entry for every other format the picture loader reads.
QString pictureDialogFilters();
/// The entry of pictureDialogFilters() whose pattern is `pattern` ("*.png"); the all-pictures
/// entry when none is, so that a first pick sees every picture. Filters are remembered by their
/// patterns, which read the same in every language.
QString pictureDialogFilter(const QString& pattern);

/// A picture's size as the size fields show it: hundredths of a millimetre at 96 dpi, rounded to
/// a whole number (450 px -> 11906).
int himetricFromPixels(int pixels);

/// When an avatar box gets the default avatar back after an unreadable pick: before the message
/// box opens, after it closes, or both.
enum class DefaultRestore { Before, After, BeforeAndAfter };

/// Avatar pick through the avatar dialog: the box shows the picture and `slotNumber` (or none,
/// -1) holds its path; an unreadable file gives the message, the default avatar and an empty
/// slot. Cancelling changes nothing.
void pickAvatar(AppContext& context, AvatarBox& box, int slotNumber, DefaultRestore restore);
/// The avatar pick after its dialog: `path` as if chosen there (or dropped on the box), with the
/// same checks and messages.
void useAvatarFile(AppContext& context, AvatarBox& box, int slotNumber, DefaultRestore restore,
                   const QString& path);

/// The message of an avatar box that cannot be changed.
void refuseAvatarChange(AppContext& context, QWidget* parent);

/// The attachment's drawing size: a width and a height field, their lock-ratio box, and the
/// reference pair that a lock keeps the ratio of.
///
/// A click on either field captures the reference (the fields as they stand) when there is none;
/// leaving a field with the lock ticked sets the other field from the reference ratio, truncated
/// to a whole number. A fresh attachment pick empties the reference.
class SizeFields : public QObject {
    Q_OBJECT
public:
    SizeFields(QLineEdit* width, QLineEdit* height, QCheckBox* lock, QObject* parent = nullptr);

    QLineEdit* widthField() const { return width_; }
    QLineEdit* heightField() const { return height_; }
    QCheckBox* lockBox() const { return lock_; }

    const QString& referenceWidth() const { return referenceWidth_; }
    const QString& referenceHeight() const { return referenceHeight_; }
    void clearReference();

    /// Takes the fields as the reference when none is held.
    void capture();
    /// The other field of the pair, after `edited` (the width or the height field) changed.
    void updateFrom(QLineEdit* edited);

    /// Empty fields, no reference, lock ticked.
    void reset();

    /// The lock box and the reference as fields of the tab, and back.
    void saveTo(QMap<QString, QString>& fields) const;
    void restoreFrom(const QMap<QString, QString>& fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* width_;
    QLineEdit* height_;
    QCheckBox* lock_;
    QString referenceWidth_;
    QString referenceHeight_;
};

/// Attachment pick through the attachment dialog into `slotNumber`: fills the size fields with
/// the picture's size and empties their reference; an unreadable file gives the message, 0 and 0
/// in the fields and an empty slot.
void pickAttachment(AppContext& context, QWidget* parent, int slotNumber, SizeFields& size);
/// The same for a file chosen another way (dropped on the button).
void useAttachmentFile(AppContext& context, QWidget* parent, int slotNumber, SizeFields& size,
                       const QString& path);

/// Cover pick: the size advice, then the cover dialog into the cover slot. A readable cover
/// unticks `useDefaultCover`.
void pickCover(AppContext& context, QWidget* parent, QCheckBox* useDefaultCover);
/// A cover chosen another way (dropped on the button): the pick after the advice.
void useCoverFile(AppContext& context, QWidget* parent, QCheckBox* useDefaultCover,
                  const QString& path);

} // namespace pictavo
