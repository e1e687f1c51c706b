/*
 * Makes test images and files, and measures where colours ended up in an image. Pictures go to a
 * temporary folder or into memory as encoded bytes, while the two box functions scan row by row
 * and grow a rectangle around matching pixels. Both scans use RGB32 copies, so a row can be read
 * as an array of QRgb.
 */
#include "test_pictures.h"

#include <QBuffer>
#include <QFile>
#include <cstdlib>

namespace pictavo::test {

QImage solidPicture(QColor color, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QString writePicture(const QTemporaryDir& dir, const QString& name, const QImage& picture) {
    const QString path = dir.filePath(name);
    picture.save(path);
    return path;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file extension to choose the format from, so it is passed in.
    image.save(&buffer, format);
    return bytes;
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QRect changedBox(const QImage& before, const QImage& after) {
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    // Starts null, so the first hit becomes the box: hits at (2,3) and (5,4) give x 2, y 3, width
    // 4, height 2.
    QRect box;
    for (int y = 0; y < a.height() && y < b.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            if (ra[x] != rb[x])
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

QRect colorBox(const QImage& image, QColor color, int tolerance, QRect within) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    if (within.isNull())
        within = img.rect();
    // Keeps the row reads inside the image; a `within` wholly outside it leaves nothing to scan.
    within &= img.rect();
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb p = row[x];
            // With red 200 and tolerance 8, red may be 192 to 208; all three channels must pass.
            if (std::abs(qRed(p) - color.red()) <= tolerance &&
                std::abs(qGreen(p) - color.green()) <= tolerance &&
                std::abs(qBlue(p) - color.blue()) <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace pictavo::test
