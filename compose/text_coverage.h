#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRect>

namespace pictavo {

/// How much of each pixel a filled text outline covers, 0 to 255, inside `box`.
///
/// Filling glyph outlines is most of a redraw's work, and an edit changes one text while the
/// rest are drawn again where they were. Their coverage is the same each time, so it is kept
/// and blended again, with the arithmetic the raster engine uses for an anti-aliased solid fill:
/// the picture comes out exactly as if the outline had been filled.
struct TextCoverage {
    QRect box;
    QByteArray alpha; ///< box.width() * box.height() bytes, row by row

    qint64 bytes() const { return alpha.size() + static_cast<qint64>(sizeof(TextCoverage)); }
};

/// The coverage of `outline` (picture pixels) filled anti-aliased on a picture of `size`.
TextCoverage coverageOf(const QPainterPath& outline, QSize size);

/// Fills the covered pixels of an RGB32 or premultiplied ARGB32 `picture` with the opaque
/// `color`, as an anti-aliased fill of the outline would.
void blendCoverage(QImage& picture, const TextCoverage& coverage, QColor color);

namespace text_coverage_cache {

/// The coverage kept under `key`, or an empty one (null box) when none is.
TextCoverage find(const QByteArray& key);
void keep(const QByteArray& key, const TextCoverage& coverage);
void clear();

inline constexpr qint64 kBudgetBytes = 32LL * 1024 * 1024;

} // namespace text_coverage_cache
} // namespace pictavo
