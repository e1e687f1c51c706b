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

/// Everything a screen's tab holds, for saving, restoring and undoing: the text of every field,
/// the pictures given to picture fields, and the tab's own settings that are no field.
struct PageState {
    QString screenId;
    /// Texts of the text and number fields, by field name.
    QMap<QString, QString> fields;
    /// Picture fields that hold a picture, by field name.
    QMap<QString, PictureSource> pictures;
    /// The tab's own settings by name (see pageOptionNames): "true"/"false" for a check box,
    /// else a text.
    QMap<QString, QString> options;

    bool operator==(const PageState&) const = default;
};

// The tab settings that a state may carry.
/// Ticked: the picture field named after the prefix is not drawn ("use_default_cover").
inline constexpr char kUseDefaultPrefix[] = "use_default_";
/// The attachment's lock-ratio box, and the size pair that a lock keeps the ratio of.
inline constexpr char kAttachmentLock[] = "attachment_lock";
inline constexpr char kAttachmentReferenceWidth[] = "attachment_reference_width";
inline constexpr char kAttachmentReferenceHeight[] = "attachment_reference_height";

/// The settings that the tab of `screenId` keeps beside its fields.
QStringList pageOptionNames(const QString& screenId);

QString optionText(bool value);
bool optionIsTrue(const QString& text);

/// The input that a composer gets for `state`, as the window gives it: texts as they are,
/// pictures decoded from their bytes as the loader decodes a file, a picture without bytes by its
/// path (read when drawing). A picture that a ticked "use_default_…" setting turns off is left
/// out.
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
