#pragma once

#include "screen.h"

namespace pictavo::chat_transfer {

/// The checks in order; empty when the fields can be drawn, else the status-line prompt.
QString checkFields(const Composition& input);

/// The text drawn on both cards for an amount that passed the checks, e.g. "100" -> "￥100.00".
QString amountText(const QString& fieldText);

ComposeResult compose(const Composition& input, Canvas& canvas);

} // namespace pictavo::chat_transfer
