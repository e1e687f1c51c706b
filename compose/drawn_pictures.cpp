/*
 * Saves stretching a picture again by copying back the pixels it left on the canvas earlier. The
 * key finds a kept drawing, but redraw() succeeds only if the box now holds the pixels that
 * drawing started from. On false the canvas is unchanged: the caller draws, then gives keep() the
 * box's earlier pixels and the finished canvas.
 */
#include "drawn_pictures.h"

#include <cstring>

namespace pictavo {

namespace {

/// Whether `canvas` holds exactly `region`'s pixels in `box`.
bool holds(const QImage& canvas, const QRect& box, const QImage& region) {
    if (region.size() != box.size() || region.format() != canvas.format())
        return false;
    const auto rowBytes = static_cast<size_t>(box.width()) * 4;
    for (int y = 0; y < box.height(); ++y) {
        // The box must lie inside the canvas, since these row pointers are not clipped.
        const uchar* have = canvas.constScanLine(box.top() + y) + box.left() * 4;
        if (std::memcmp(have, region.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

void copyInto(QImage& canvas, const QRect& box, const QImage& region) {
    const auto rowBytes = static_cast<size_t>(box.width()) * 4;
    for (int y = 0; y < box.height(); ++y)
        std::memcpy(canvas.scanLine(box.top() + y) + box.left() * 4, region.constScanLine(y),
                    rowBytes);
}

bool isThirtyTwoBit(const QImage& image) {
    return image.depth() == 32;
}

} // namespace

QByteArray DrawnPictureStore::keyOf(const QImage& source, bool mirroredX, bool mirroredY,
                                    const QRectF& target, const QRectF& sourceRect,
                                    QSize canvasSize) {
    struct {
        qint64 sourceKey;
        qint32 mirrors, width, height;
        double boxes[8];
    } key{source.cacheKey(),
          (mirroredX ? 1 : 0) | (mirroredY ? 2 : 0),
          canvasSize.width(),
          canvasSize.height(),
          {target.x(), target.y(), target.width(), target.height(), sourceRect.x(), sourceRect.y(),
           sourceRect.width(), sourceRect.height()}};
    return QByteArray(reinterpret_cast<const char*>(&key), sizeof key);
}

bool DrawnPictureStore::redraw(const QByteArray& key, const QRect& box, QImage& canvas) {
    const DrawnPicture* kept = runs_.find(key);
    // The depth test has to precede holds(), which counts four bytes a pixel.
    if (!kept || kept->box != box || !isThirtyTwoBit(canvas) || !holds(canvas, box, kept->before))
        return false;
    copyInto(canvas, box, kept->after);
    return true;
}

void DrawnPictureStore::keep(const QByteArray& key, const QImage& source, const QRect& box,
                             QImage before, const QImage& canvas) {
    // A box covering the whole picture fits at scale 1 (450 * 800 * 4 = 1,440,000 bytes) but not
    // at scale 2 (5,760,000, above 4,194,304); any entry already under the key is then dropped.
    if (box.isEmpty() || before.isNull() || !fits(box) || !isThirtyTwoBit(canvas)) {
        runs_.forget(key);
        return;
    }
    // copy() makes a deep copy, so later drawing on the canvas leaves the kept pixels alone.
    runs_.keep(key, DrawnPicture{source, box, std::move(before), canvas.copy(box)});
}

void DrawnPictureStore::beginRun() {
    runs_.beginRun();
}

} // namespace pictavo
