#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

namespace pictavo {

/// Largest picture the loader decodes, in pixels; bigger ones count as unreadable so that a
/// crafted header cannot make the program allocate without bound.
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;
/// Most decoded pixels of all pictures of one document (so of one render, and of one batch line):
/// two of the largest pictures.
inline constexpr qint64 kMaxDocumentPixels = 2 * kMaxPicturePixels;
/// Why a document's pictures, `pixels` together, can't all be decoded; empty when they can.
QString documentPixelsProblem(qint64 pixels);

/// The decoded pixels of one document's pictures, each picture counted once however many fields
/// draw it.
class DocumentPixels {
public:
    /// Counts `image` in; the problem when the pictures now come to more than the limit.
    QString add(const QImage& image);
    /// The problem that a picture of `pixels` more would bring, before it is decoded.
    QString wouldExceed(qint64 pixels) const;

private:
    qint64 pixels_ = 0;
    QList<qint64> counted_; // cache keys: copies of one picture share them
};

/// `picture` ready to be scaled: a palette picture (of two colours, or 256) in full colour, since
/// Qt scales one within its palette and a flat two-colour avatar comes out as black-and-white
/// noise; any other picture as it is.
QImage scalablePicture(const QImage& picture);

/// Largest picture file the loader reads.
inline constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;

/// A picture read from a file, or why it could not be read.
struct LoadedPicture {
    QImage image;
    /// Empty when the picture was read; otherwise the reason, for the user.
    QString problem;
};

/// What a picture's content is and would cost to decode, found before any pixel is decoded.
struct PictureExamination {
    QByteArray format;
    /// As the header gives it; invalid when it gives none.
    QSize size;
    /// Pixels the decoded picture has, with those of the pictures an SVG embeds.
    qint64 pixels = 0;
    /// Empty when it may be decoded; otherwise the reason, for the user.
    QString problem;
};

/// Asked once a picture's header is read, before a pixel is decoded, with the pixels it would
/// take (those an SVG embeds too): empty to go on, otherwise why it is not decoded.
using PixelAdmission = std::function<QString(qint64 pixels)>;

/// The checks decodePicture makes before decoding. `nesting` counts the SVG drawings that hold
/// this content as an embedded picture.
PictureExamination examinePicture(const QByteArray& bytes, int nesting = 0);

/// Decodes a picture file's content exactly as loadPicture decodes the file: the same checks,
/// the same image. For pictures kept in memory after their file was read.
LoadedPicture decodePicture(const QByteArray& bytes, const PixelAdmission& admit = {});

/// A picture file's content as it was read, with what it decodes to. `bytes` is empty when the
/// file could not be read.
struct PictureFile {
    QByteArray bytes;
    LoadedPicture loaded;
};
PictureFile readPictureFile(const QString& path, const PixelAdmission& admit = {});

/// Reads a picture file, deciding its format from the content, not the name. Refuses at once
/// what is not a regular file, and refuses pictures that end early, exceed the size limits, or
/// are SVG drawings that refer to other files, repeat too many elements or embed pictures that
/// fail these checks, and those that `admit` turns away. Never throws.
LoadedPicture loadPicture(const QString& path, const PixelAdmission& admit = {});

/// The picture alone; a null image for a file that cannot be read.
QImage LoadPictureFile(const QString& path);

} // namespace pictavo
