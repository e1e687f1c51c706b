#pragma once

#include "composition.h"
#include "saving.h"

#include <QByteArray>
#include <QString>

namespace pictavo {

// A composition file (".pictavo") keeps one tab's state: a small JSON document naming its format
// and version, the screen, every field text, the tab's settings, and each picture with its path
// and its file's bytes in Base64, so that it opens after the pictures are gone. The format is
// described in docs/composition-format.md.

inline constexpr char kCompositionFormat[] = "pictavo-composition";
/// Version 3 files name their placement ("flow" when missing); earlier ones were made for the fixed
/// places. Version 2 keeps the tab's settings among its fields; version 1 kept them apart, as
/// "options".
inline constexpr int kCompositionVersion = 3;
inline constexpr char kCompositionSuffix[] = "pictavo";
/// Larger files are neither written nor read: a tab's pictures are photos and avatars, and a
/// file that size is no composition but a mistake or an attack on memory.
inline constexpr qint64 kMaxCompositionBytes = 64LL * 1024 * 1024;

/// A composition as it was read, or why it could not be.
struct CompositionRead {
    Composition state;
    /// Empty when `state` holds the file; otherwise the reason, for the user.
    QString error;
    /// The file is whole, but a picture in it does not decode now (or its pixels are too many):
    /// the bytes may be fine, and the memory short.
    bool pictureUnreadable = false;
    bool ok() const { return error.isEmpty(); }
};

/// Reads a composition from its bytes, checking everything: the format, the version, the screen,
/// that every field, picture and setting belongs to that screen, and that every picture decodes.
CompositionRead parseComposition(const QByteArray& bytes);
/// Reads the file at `path` (at most kMaxCompositionBytes) with parseComposition.
CompositionRead readComposition(const QString& path);

/// The file's bytes for `state`.
QByteArray compositionBytes(const Composition& state);
/// Writes `state` to `path` through the file-output layer: the whole new file or the old one.
SaveOutcome writeComposition(const Composition& state, const QString& path,
                             Durability durability = Durability::Synced);

} // namespace pictavo
