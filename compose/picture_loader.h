#pragma once

#include <QImage>
#include <QString>

namespace pictavo {

/// Largest picture the loader decodes, in pixels; bigger ones count as unreadable so that a
/// crafted header cannot make the program allocate without bound.
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

/// Reads a picture file, deciding its format from the content, not the name. Returns a null
/// image for a file that cannot be read, never throws.
QImage LoadPictureFile(const QString& path);

} // namespace pictavo
