#pragma once

#include <QImage>
#include <QString>

namespace pictavo {

/// Largest picture the loader decodes, in pixels; bigger ones count as unreadable so that a
/// crafted header cannot make the program allocate without bound.
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;
/// Largest picture file the loader reads.
inline constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;

/// A picture read from a file, or why it could not be read.
struct LoadedPicture {
    QImage image;
    /// Empty when the picture was read; otherwise the reason, for the user.
    QString problem;
};

/// Decodes a picture file's content exactly as loadPicture decodes the file: the same checks,
/// the same image. For pictures kept in memory after their file was read.
LoadedPicture decodePicture(const QByteArray& bytes);

/// A picture file's content as it was read, with what it decodes to. `bytes` is empty when the
/// file could not be read.
struct PictureFile {
    QByteArray bytes;
    LoadedPicture loaded;
};
PictureFile readPictureFile(const QString& path);

/// Reads a picture file, deciding its format from the content, not the name. Refuses at once
/// what is not a regular file, and refuses pictures that end early, exceed the size limits, or
/// are SVG drawings that refer to other files. Never throws.
LoadedPicture loadPicture(const QString& path);

/// The picture alone; a null image for a file that cannot be read.
QImage LoadPictureFile(const QString& path);

} // namespace pictavo
