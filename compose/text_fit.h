#pragma once

#include "canvas.h"

#include <QPointF>
#include <QString>
#include <QStringList>

// Fitting texts into boxes the way a phone draws them: lines broken where the Unicode
// line-breaking rules allow, one-line texts shortened with "…", sizes that shrink to fit. Every
// width is measured the way the canvas draws the text (Canvas::textWidth), in twips.
namespace pictavo::text_fit {

/// The ellipsis that ends a shortened text.
inline const QString kEllipsis = QStringLiteral("…");

/// The lines of `text` in `style` no wider than `widthTwips`. Lines break only where the line
/// breaking rules allow (QTextBoundaryFinder): between CJK characters, after a Latin word and the
/// spaces after it, never before closing punctuation (，。！？、）」 …) nor after opening
/// punctuation (（「 …), never inside an emoji. A word wider than a line is split between its
/// characters. Typed breaks ("\n", "\r\n", "\r") end a line and are kept, so an empty line stays;
/// spaces where a line breaks are not drawn. An empty text gives one empty line.
QStringList wrapText(const Canvas& canvas, const QString& text, const TextStyle& style,
                     double widthTwips);

/// `text` as it fits `widthTwips` on one line in `style`: itself when it fits, else as many of its
/// characters (whole emoji) as fit before "…", less the spaces and opening brackets or quotes
/// they would end with. A box too narrow for anything gives "…" alone.
QString elideText(const Canvas& canvas, const QString& text, const TextStyle& style,
                  double widthTwips);

/// `style` at the largest size, from its own size down to `minimumPoints` in half points, at which
/// `text` fits `widthTwips`; at `minimumPoints` when none does.
TextStyle shrinkToFit(const Canvas& canvas, const QString& text, const TextStyle& style,
                      double widthTwips, double minimumPoints);

/// The height in twips of one line in `style` as print() advances it.
double lineHeight(const Canvas& canvas, const TextStyle& style);

/// How lines sit in the width they are given.
enum class Align { Left, Centre, Right };

/// Draws `lines` in `style` one below the other, the first with its top at `at.y()`, each placed
/// in the width from `at.x()` as `align` says. Gives the y below the last line.
double printLines(Canvas& canvas, const QStringList& lines, QPointF at, const TextStyle& style,
                  double widthTwips = 0, Align align = Align::Left);

} // namespace pictavo::text_fit
