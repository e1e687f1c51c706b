#pragma once

#include "screen.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace pictavo {

/// A picture given to a field: the file it came from with that file's bytes as they were read,
/// so that it draws the same after the file has moved, changed or gone. Or the built-in default
/// avatar, which an avatar box holds after an unreadable pick.
struct PictureSource {
    QString path;     ///< where the picture was picked
    QByteArray bytes; ///< the file's content; empty when the file could not be read
    bool defaultAvatar = false;

    bool operator==(const PictureSource&) const = default;
};

/// Everything a screen's tab holds, for saving, restoring and undoing: the text of every field
/// (yes/no fields as "true"/"false") and the pictures given to picture fields.
struct PageState {
    QString screenId;
    /// Texts of the text, number and yes/no fields, by field name.
    QMap<QString, QString> fields;
    /// Picture fields that hold a picture, by field name.
    QMap<QString, PictureSource> pictures;

    bool operator==(const PageState&) const = default;
};

/// The attachment's lock-ratio box, and the size pair that a lock keeps the ratio of: fields of
/// both Moments screens that only the window uses.
inline constexpr char kAttachmentLock[] = "attachment_lock";
inline constexpr char kAttachmentReferenceWidth[] = "attachment_reference_width";
inline constexpr char kAttachmentReferenceHeight[] = "attachment_reference_height";

/// The input that a composer gets for `state`, as the window gives it: texts as they are,
/// pictures decoded from their bytes as the loader decodes a file, a picture without bytes by its
/// path (read when drawing).
struct StateInput {
    ScreenInput input;
    /// Why the state can't be drawn; empty when `input` is ready.
    QString problem;
};
StateInput composerInput(const PageState& state);

/// The picture that `source` gives a field: its bytes decoded, or the default avatar; null for
/// bytes that do not decode and for a source without bytes.
QImage sourcePicture(const PictureSource& source);

} // namespace pictavo
