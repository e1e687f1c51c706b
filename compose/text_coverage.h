#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRect>

#include "two_run_store.h"

namespace pictavo {

/// How much of each pixel a filled text outline covers, 0 to 255, inside `box`.
///
/// Filling glyph outlines is most of a redraw's work, and an edit changes one text while the
/// rest are drawn again where they were. Their coverage is the same each time, so a canvas keeps
/// it and blends it again, with the arithmetic the raster engine uses for an anti-aliased solid
/// fill: the picture comes out exactly as if the outline had been filled.
struct TextCoverage {
    QRect box;
    QByteArray alpha; ///< box.width() * box.height() bytes, row by row
};

/// The coverage of `outline` (picture pixels) filled anti-aliased on a picture of `size`.
TextCoverage coverageOf(const QPainterPath& outline, QSize size);

/// Fills the covered pixels of an RGB32 or premultiplied ARGB32 `picture` with the opaque
/// `color`, as an anti-aliased fill of the outline would.
void blendCoverage(QImage& picture, const TextCoverage& coverage, QColor color);

/// The coverage of the texts one canvas drew in its last run and is drawing in this one.
///
/// A redraw keeps what it draws again and forgets the rest, so it holds at most two runs' texts
/// whatever a long session or a batch draws.
class TextCoverageStore {
public:
    /// The coverage drawn under `key` in the last run or this one; null box when none was.
    TextCoverage find(const QByteArray& key);
    void keep(const QByteArray& key, const TextCoverage& coverage);
    /// A new run begins: what the last one drew and this one did not is forgotten.
    void beginRun();

private:
    TwoRunStore<TextCoverage> runs_;
};

} // namespace pictavo
