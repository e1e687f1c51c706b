#pragma once

#include "screen.h"

namespace pictavo::redpacket_card {

/// The checks in order; empty when the fields can be drawn, else the status-line prompt.
QString checkFields(const Composition& input);

ComposeResult compose(const Composition& input, Canvas& canvas);

} // namespace pictavo::redpacket_card
