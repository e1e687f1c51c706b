#pragma once

#include <QByteArray>
#include <QString>

namespace pictavo {

/// Most elements an SVG drawing may draw, each <use> counted as the elements it repeats: a few
/// kilobytes of nested <use> would otherwise draw billions of shapes.
inline constexpr qint64 kMaxSvgDrawnElements = 200000;
/// How deep SVG drawings may hold SVG drawings (as data: pictures) inside them.
inline constexpr int kMaxSvgNesting = 3;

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

} // namespace pictavo
