#pragma once

#include "canvas.h"

#include <QString>
#include <optional>

namespace pictavo {

// The status bar along the top of every template (18 px high): clock at the left, signal,
// Wi-Fi and battery at the right. The templates draw a default clock (where they show one,
// as the text element "clock"), full signal bars (the rects "signal-bar-1" to "-4") and a
// battery level (the rect "battery-level", drawn at its full width for a full battery); these
// redraw those parts of the template's own artwork with other values, at the canvas's scale.

/// Battery levels at or below this draw in red.
inline constexpr double kLowBatteryPercent = 20;

/// The signal bars the icon has; the templates show them all.
inline constexpr int kSignalBars = 4;

/// Redraws the clock area of template `templateName` showing `clock`.
void drawStatusBarClock(Canvas& canvas, const QString& templateName, const QString& clock);

/// Redraws the battery of template `templateName` filled to `percent` (0 to 100).
void drawStatusBarBattery(Canvas& canvas, const QString& templateName, double percent);

/// Redraws the signal icon of template `templateName` with `bars` (0 to kSignalBars) filled and
/// the bars above them as outlines.
void drawStatusBarSignal(Canvas& canvas, const QString& templateName, int bars);

/// The signal level as typed: a whole number from 0 to kSignalBars, or nothing.
std::optional<int> signalBars(const QString& text);

/// The battery level as typed: a number from 0 to 100, or nothing.
std::optional<double> batteryPercent(const QString& text);

} // namespace pictavo
