#pragma once

#include "screen.h"

#include <optional>

namespace pictavo {

// Field readings that the payment and red-packet composers share.

/// Whether a picture field holds something to draw: a picture of the composition or a path. A path
/// names what the user picked; whether the file still reads is found out only when drawing.
bool hasPictureField(const Composition& input, const QString& field);

/// The amount checks in their fixed order: empty text, a leading number below 0.01, more than
/// `maxChars` characters. Empty when the amount passes, else the status-line prompt.
QString checkAmountField(const QString& text, const QString& emptyPrompt, int maxChars);

/// The amount as a card draws it: a text that reads as a number above `formatAbove` is written
/// with digit groups and two decimals ("12345.678" -> "12,345.68"); anything else stays as
/// typed. A text whose only point is trailing ("1.") loses its points.
QString cardAmountText(const QString& text, double formatAbove);

/// A coordinate field as a number, or nothing when its text does not read as one.
std::optional<double> coordinateValue(const Composition& input, const QString& field);

/// A coordinate field's value; a text that does not read as a number leaves `current`, the
/// position that the previous drawing step left.
double coordinateOr(const Composition& input, const QString& field, double current);

} // namespace pictavo
