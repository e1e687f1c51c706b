#pragma once

#include "qt_print.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

namespace pictavo::test {

/// A picture of one colour, for checking where a composer paints it.
QImage solidPicture(QColor color, int width = 60, int height = 60);

/// Writes `picture` into `dir` as `name` (format from the extension) and returns the path.
QString writePicture(const QTemporaryDir& dir, const QString& name, const QImage& picture);

/// `image` encoded in `format` ("PNG", "JPEG", …), as a file of that format would hold it.
QByteArray encoded(const QImage& image, const char* format);

/// A whole PNG (its header's checksum right) that claims `width` x `height` but holds only a
/// tiny picture's data: the loader's limits see the claim before any pixel is decoded.
QByteArray pngClaiming(quint32 width, quint32 height);

/// Writes raw bytes into `dir` as `name` and returns the path.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

/// The bounding box of the pixels in which `after` differs from `before` (same size);
/// an empty rectangle when none differ.
QRect changedBox(const QImage& before, const QImage& after);

/// The bounding box of pixels close to `color` (each channel within `tolerance`).
QRect colorBox(const QImage& image, QColor color, int tolerance = 8, QRect within = {});

} // namespace pictavo::test
