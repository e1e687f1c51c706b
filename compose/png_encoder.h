#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace pictavo {

/// Encodes a picture as an 8-bit RGB PNG, tuned for screen pictures: each row is filtered
/// against the row above and compressed with run-length matching, which is several times
/// faster than a general-purpose encoder on flat UI art and still small. `software`, when not
/// empty, goes into the standard "Software" text chunk. With `unchangedFrom` (the picture's
/// template, same size), rows that equal the template's are not compressed again: their blocks
/// are made once and reused, which is what makes batches of one screen fast.
QByteArray encodePng(const QImage& picture, const QString& software = {},
                     const QImage* unchangedFrom = nullptr);

/// A template's rows as encodePng compresses them against it: per row, a byte-aligned raw
/// deflate block and the Adler-32 of the filtered row.
struct PngTemplateRows {
    QList<QByteArray> blocks;
    QList<quint32> adlers;
};

/// Compresses the rows of a 32-bit template picture (empty for other formats).
PngTemplateRows compressPngTemplateRows(const QImage& templatePicture);
/// Hands encodePng rows made earlier, for example read back from disk, for this very image
/// (QImage::cacheKey), so that it need not compress them again. Rows that don't fit are ignored.
void adoptPngTemplateRows(const QImage& templatePicture, PngTemplateRows rows);
/// Whether encodePng already has the rows of this template.
bool hasPngTemplateRows(const QImage& templatePicture);

} // namespace pictavo
