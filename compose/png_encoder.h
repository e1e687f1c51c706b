#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pictavo {

/// Encodes a picture as an 8-bit RGB PNG, tuned for screen pictures: each row is filtered
/// against the row above and compressed with run-length matching, which is several times
/// faster than a general-purpose encoder on flat UI art and still small. `software`, when not
/// empty, goes into the standard "Software" text chunk.
QByteArray encodePng(const QImage& picture, const QString& software = {});

} // namespace pictavo
