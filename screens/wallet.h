#pragma once

#include "screen.h"

namespace pictavo::wallet {

/// Whether the amount field may hold `text`; the field empties itself otherwise.
bool acceptsAmountText(const QString& text);

/// The text drawn for an amount field's text that passed the checks, e.g. "1000" -> "￥1,000.00".
QString amountText(const QString& fieldText);

/// The checks in order; empty when the amount can be drawn, else the status-line prompt.
QString checkAmount(const QString& fieldText);

ComposeResult compose(const Composition& input, Canvas& canvas);

} // namespace pictavo::wallet
