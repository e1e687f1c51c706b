#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace pictavo {

/// Rows per band: encodePng compresses each band of this many rows on its own.
inline constexpr int kPngBandRows = 16;
inline constexpr int pngBandCount(int height) {
    return (height + kPngBandRows - 1) / kPngBandRows;
}

/// The texts a PNG carries ahead of its pixels; empty ones are left out.
struct PngTexts {
    QString software; ///< the standard "Software" text chunk (Latin-1)
    QByteArray xmp;   ///< an XMP packet, in an uncompressed iTXt chunk "XML:com.adobe.xmp"
};

/// Encodes a picture as an 8-bit RGB PNG, tuned for screen pictures: each row is filtered
/// against the row above, and each band of kPngBandRows rows is compressed on its own at
/// zlib's fastest level. `texts` come after the header. With `unchangedFrom` (the picture's
/// template, same size), bands that equal the template's are not compressed again: their
/// blocks are made once and reused, which is what makes batches of one screen fast. The bytes
/// are the same with or without it.
QByteArray encodePng(const QImage& picture, const PngTexts& texts = {},
                     const QImage* unchangedFrom = nullptr);

/// A template's bands as encodePng compresses them: per band, a byte-aligned raw deflate
/// block sequence and the Adler-32 of the filtered rows.
struct PngTemplateRows {
    QList<QByteArray> blocks;
    QList<quint32> adlers;
};

/// Compresses the bands of a 32-bit template picture (empty for other formats).
PngTemplateRows compressPngTemplateRows(const QImage& templatePicture);
/// Hands encodePng bands made earlier, for example read back from disk, for this very image
/// (QImage::cacheKey), so that it need not compress them again. Bands that don't fit are
/// ignored.
void adoptPngTemplateRows(const QImage& templatePicture, PngTemplateRows rows);
/// How many threads encodePng may share a large picture's bands among (1 to 4; 4 at start). The
/// file is the same whatever the number. A batch that keeps every core busy with pictures of its
/// own sets 1.
void setPngBandThreads(int threads);
/// Whether encodePng already has the rows of this template.
bool hasPngTemplateRows(const QImage& templatePicture);

} // namespace pictavo
