#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace pictavo {

/// Most elements an SVG drawing may draw, each <use> counted as the elements it repeats: a few
/// kilobytes of nested <use> would otherwise draw billions of shapes.
inline constexpr qint64 kMaxSvgDrawnElements = 200000;
/// How deep SVG drawings may hold SVG drawings (as data: pictures) inside them.
inline constexpr int kMaxSvgNesting = 3;
/// Most pixels an SVG drawing may paint, each shape counted by the part of the picture it
/// covers: some thousand translucent shapes each over a large picture would otherwise keep the
/// painter busy for minutes. Sixty-four layers over the largest picture, a second or two of
/// painting, are more than a drawing a person makes.
inline constexpr qint64 kMaxSvgPaintedPixels = 64LL * 64 * 1024 * 1024;
/// How long walking a drawing's shapes for their cost may take, in milliseconds.
inline constexpr qint64 kMaxSvgWalkMilliseconds = 2000;

/// What drawing an SVG would read and cost, found from its text without drawing it.
struct SvgExamination {
    /// Empty when it may be drawn; otherwise the reason, for the user.
    QString problem;
    /// Pixels of the pictures it embeds (data: links), those of drawings inside it included.
    qint64 embeddedPixels = 0;
};

/// Checks an SVG drawing's text (inflated, if it was compressed) before it is drawn: it refers
/// to no file, repeats no more than kMaxSvgDrawnElements elements, and every picture it embeds
/// passes the loader's checks as a file of its own would (at `nesting` + 1).
SvgExamination examineSvg(const QByteArray& svg, int nesting);

/// Why drawing the SVG `svg` (its text, or compressed) at `size` pixels would cost too much:
/// every shape is walked as the renderer would paint it, without painting, and counted by the
/// pixels it covers against kMaxSvgPaintedPixels, the walk itself bounded by
/// kMaxSvgWalkMilliseconds. Empty when it may be drawn. For drawings that examineSvg passed.
QString svgPaintingProblem(const QByteArray& svg, QSize size);

} // namespace pictavo
