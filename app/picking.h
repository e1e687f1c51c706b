#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <array>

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
/// with the next time.
struct PickDialog {
    QString title;
    QString lastName;
};

/// What the pickers leave for the composers: the paths of the picked pictures, one slot per
/// picker (empty: nothing valid picked), and the dialogs' memories.
struct PictureTable {
    static constexpr int kSlotCount = 51;

    const QString& path(int slotNumber) const { return paths.at(static_cast<size_t>(slotNumber)); }
    void setPath(int slotNumber, const QString& value) {
        paths.at(static_cast<size_t>(slotNumber)) = value;
    }

    std::array<QString, kSlotCount> paths;
    PickDialog avatarDialog{QStringLiteral("请选择头像"), {}};
    PickDialog attachmentDialog{QStringLiteral("请选择图片附件"), {}};
    PickDialog coverDialog{QStringLiteral("请选择朋友圈背景图"), {}};
    /// The last attachment picked on either Moments tab, and the last cover; readable or not.
    QImage lastAttachment;
    QImage lastCover;
};

/// The 85 x 85 default avatar that avatar boxes show at start and after an unreadable pick.
const QImage& defaultAvatar();

/// The open dialogs' filter list: "JPG图片文件 (*.jpg)" first, then one entry for every other
/// format the picture loader reads.
QString pictureDialogFilters();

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
/// The same for a file chosen another way (dropped on the box): same checks and messages.
void pickAvatarFile(AppContext& context, AvatarBox& box, int slotNumber, DefaultRestore restore,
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
void pickAttachmentFile(AppContext& context, QWidget* parent, int slotNumber, SizeFields& size,
                        const QString& path);

/// Cover pick: the size advice, then the cover dialog into the cover slot. A readable cover
/// unticks `useDefaultCover`.
void pickCover(AppContext& context, QWidget* parent, QCheckBox* useDefaultCover);
/// A cover chosen another way (dropped on the button): the pick after the advice.
void pickCoverFile(AppContext& context, QWidget* parent, QCheckBox* useDefaultCover,
                   const QString& path);

} // namespace pictavo
