#pragma once

#include "canvas.h"
#include "composition.h"
#include "screen.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRegularExpression>
#include <QString>

// What the two Moments pages share while they flow: the shift a coordinate pair adds to the place
// the flow gives, pieces of the template drawn where the flow puts them, panels, and the entries
// of a list however many there are.
namespace pictavo::moments_flow {

/// The shift that a coordinate pair holds in flow, in twips; a field that does not read as a
/// number shifts nothing.
QPointF shiftOf(const Composition& input, const QString& xField, const QString& yField);

/// Opens the item `name` that the coordinate pair `xField`, `yField` shifts from `flowed`, so that
/// the window maps its box back to the pair through the flowed place; gives where to draw it.
QPointF beginShifted(Canvas& canvas, const Composition& input, const QString& name,
                     const QStringList& fields, const QString& xField, const QString& yField,
                     QPointF flowed);

/// Draws a post's body in the column from `at` (x and the top), `width` wide: every line of the
/// "text" field wrapped in `style`, then the "attachment" picture (when given with a size that
/// reads) below it, drawn smaller in its own proportion when wider than the column. Each part
/// starts below where the one before ended, its own shift included. Gives the y below the body.
double printPostBody(Canvas& canvas, const Composition& input, ComposeResult& result, QPointF at,
                     double width, const TextStyle& style);

/// Gives every coordinate field of `fields` (a name ending in "_x" or "_y") the flow's default:
/// no shift.
void shiftFromFlow(QList<FieldDef>& fields);

/// `twips` moved down to a whole pixel, so that pieces of the template land on the pixel grid.
double onPixel(double twips);

/// Draws the part `piece` (1x pixels) of the canvas's template with its corner at `at` (twips),
/// one template pixel to one canvas pixel.
void paintPiece(Canvas& canvas, const QRect& piece, QPointF at);

/// A panel of `color` filling `box` (twips, on whole pixels), its corners rounded like the
/// template's panel `templatePanel` (1x pixels) of the same colour. The fill belongs to the item
/// open before; the item ends after it.
void paintPanel(Canvas& canvas, const QRectF& box, const QColor& color, const QRect& templatePanel);

/// The entries of a list that `input` holds fields for, in order: the numbers that `entryField`
/// (a pattern with one "(\d+)" group, e.g. "^liker(\d+)$") finds among its texts and pictures.
QList<int> entryNumbers(const Composition& input, const QRegularExpression& entryField);

} // namespace pictavo::moments_flow
