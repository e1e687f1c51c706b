#pragma once

#include "screen.h"

namespace pictavo::redpacket_detail {

/// The checks in order; empty when the fields can be drawn, else the status-line prompt.
QString checkFields(const Composition& input);

/// The amount drawn in large digits, before its unit "元": "10000" -> "10,000.00", "1" -> "1".
QString amountText(const QString& fieldText);

ComposeResult compose(const Composition& input, Canvas& canvas);

} // namespace pictavo::redpacket_detail
