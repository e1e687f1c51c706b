#pragma once

#include <QByteArray>
#include <QImage>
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

} // namespace pictavo
