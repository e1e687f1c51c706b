#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>

#include "two_run_store.h"

namespace pictavo {

/// What one stretched picture did to the canvas: the pixels of `box` before and after it.
struct DrawnPicture {
    QImage source; ///< held so that its cache key stays its own
    QRect box;
    QImage before;
    QImage after;
};

/// The pictures one canvas stretched in its last run and is stretching in this one.
///
/// Stretching a picture with smoothing is most of a redraw once the texts are kept, and an edit
/// usually leaves every picture where it was, over the same pixels. Drawing is a function of the
/// source, the boxes and the pixels under it, so where all of these are as last time the pixels
/// it left are copied back instead: the picture comes out exactly as if drawn again.
///
/// Like the texts' store it holds at most two runs' pictures, and none larger than
/// kMaxKeptBytes a copy.
class DrawnPictureStore {
public:
    static constexpr qsizetype kMaxKeptBytes = 4 * 1024 * 1024;

    /// The key of `source` stretched from `sourceRect` onto `target` of a picture of `canvasSize`.
    static QByteArray keyOf(const QImage& source, bool mirroredX, bool mirroredY,
                            const QRectF& target, const QRectF& sourceRect, QSize canvasSize);

    /// Whether what a picture does to `box` is small enough to keep.
    static bool fits(const QRect& box) {
        return qsizetype(box.width()) * box.height() * 4 <= kMaxKeptBytes;
    }

    /// Puts back what the picture under `key` left on `canvas`, when it was drawn in the last
    /// run or this one over the very pixels `canvas` now has in `box`. False when it was not.
    bool redraw(const QByteArray& key, const QRect& box, QImage& canvas);
    /// Keeps what a picture just drawn did, given the pixels of `box` before it (null when the
    /// box does not fit).
    void keep(const QByteArray& key, const QImage& source, const QRect& box, QImage before,
              const QImage& canvas);
    /// A new run begins: what the last one drew and this one did not is forgotten.
    void beginRun();

private:
    TwoRunStore<DrawnPicture> runs_;
};

} // namespace pictavo
