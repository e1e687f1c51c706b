#pragma once

class QWidget;

namespace pictavo {

/// Chains the focusable controls inside `container` so that Tab visits them as the eye reads
/// the form: row by row from the top, left to right within a row. A frame or an inner tab
/// control is visited as one piece at its own place, its controls in the same order.
void orderTabsVisually(QWidget* container);

} // namespace pictavo
