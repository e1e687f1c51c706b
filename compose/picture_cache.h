#pragma once

#include "picture_loader.h"

#include <QString>

namespace pictavo {

/// Picture files as the loader reads them, decoded once while the file stays the same.
///
/// A redraw of the same screen reads the same picked files again; decoding them is most of its
/// work. A file counts as the same while its path, size and modification time are; a file
/// changed since is read afresh, so a composer still draws the file as it is now. A file
/// modified in the last few seconds is not kept, nor is a failed read, so that its message
/// follows the file. Safe to use from several threads.
namespace picture_cache {

/// What loadPicture(path, admit) gives, decoded at most once per version of the file. A picture
/// decoded already is given as it is: `admit` is asked only before decoding.
LoadedPicture load(const QString& path, const PixelAdmission& admit = {});

/// Forgets every decoded picture.
void clear();

/// How many decoded pictures are kept, and their bytes.
struct Usage {
    int pictures = 0;
    qint64 bytes = 0;
};
Usage usage();

/// The most decoded bytes kept; the least recently used pictures go first beyond it.
inline constexpr qint64 kBudgetBytes = 256LL * 1024 * 1024;
/// How long a file must have been left alone to be kept.
inline constexpr qint64 kSettledMilliseconds = 3000;

} // namespace picture_cache
} // namespace pictavo
