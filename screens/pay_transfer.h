#pragma once

#include "screen.h"

namespace pictavo::pay_transfer {

/// The checks in order; empty when the fields can be drawn, else the status-line prompt.
QString checkFields(const Composition& input);

/// The amount drawn on the card, before its unit "元": "500" -> "500.00", "0.5" -> "0.5".
QString amountText(const QString& fieldText);

ComposeResult compose(const Composition& input, Canvas& canvas);

} // namespace pictavo::pay_transfer
