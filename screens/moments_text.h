#pragma once

#include "canvas.h"
#include "screen.h"

#include <QStringList>
#include <optional>

// What the two Moments pages share: the post text's line breaking and the way their coordinate
// and size fields are read.
namespace pictavo::moments {

/// A post line ends with the character at which its width reaches this many twips: the canvas's
/// outer width less a 2000-twip margin.
inline constexpr double kPostLineWidthTwips = kCanvasOuterWidthTwips - 2000;

/// Splits a post text into the lines drawn, measured in the canvas's current font.
///
/// Characters are taken one at a time and added to the pending line; the line ends with the
/// character at which its width reaches kPostLineWidthTwips, with no regard for words. A surrogate
/// pair counts as one character, and so does a whole emoji (a flag, a ZWJ sequence, a
/// skin tone), so an emoji is never split. A typed break ("\n", "\r\n" or "\r")
/// ends the pending line, except right after a line that ended by its width, so that a break
/// typed where the line was full anyway adds no blank line. The last element is what remains
/// after the last character, possibly empty; an empty text gives one empty line.
///
/// A line's width is built up as it grows: each character adds its advance and its kerning with
/// the character before, measured once per distinct pair, so the cost grows linearly with the
/// text however long its lines are.
QStringList wrapPostText(const QString& text, const Canvas& canvas);

/// Draws the lines of wrapPostText() in `style`, the first with its top at `y` (without one, at
/// the current y), each one line below the one before. Every line starts at `x`; without one,
/// the first starts at the current x and each later one where the line before left x (the left
/// edge).
void printPostText(Canvas& canvas, const QString& text, std::optional<double> x,
                   std::optional<double> y, const TextStyle& style);

/// A field's text as a number the way the window converts it (blanks around it, digit-group
/// commas, a fraction, a sign, an exponent); nothing when it does not read as one, e.g. "",
/// "abc", "nan" or "1e309".
std::optional<double> numberText(const Composition& input, const QString& field);

/// The position of the coordinates that were given; a missing one stays where the previous step
/// left it.
QPointF placeAt(const Canvas& canvas, std::optional<double> x, std::optional<double> y);

/// Whether a picture field names a file or carries a picture from the window.
bool pictureGiven(const Composition& input, const QString& field);

/// The attachment's lock-ratio box "锁定比例" and the size pair that a lock keeps the ratio of.
/// The window alone uses them; they are kept with the tab so that the lock goes on as it was.
FieldDef attachmentLockField();
FieldDef attachmentReferenceWidthField();
FieldDef attachmentReferenceHeightField();

/// Draws `picture` stretched to the box when every part of the box reads as a number; a picture
/// whose box does not read is left out.
void paintPictureInBox(Canvas& canvas, const QImage& picture, std::optional<double> x,
                       std::optional<double> y, std::optional<double> width,
                       std::optional<double> height);

} // namespace pictavo::moments
