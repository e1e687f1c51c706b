#pragma once

#include "moments_text.h"
#include "screen.h"

namespace pictavo::moments_feed {

/// Which cover the page draws: the built-in street photo (the "使用默认背景图" box ticked) or the
/// picture in the `cover` field.
enum class Cover { BuiltIn, Picked };

/// The cover choice of a run from the command line: an empty `cover` field means the built-in one.
Cover coverFor(const ScreenInput& input);

/// The checks in order; empty when the page can be drawn, else the status-line prompt.
QString checkFields(const ScreenInput& input, Cover cover);

/// Checks the fields and draws the page. The tab passes its box's state as `cover`, so that an
/// unticked box without a picked cover asks for one.
ComposeResult compose(const ScreenInput& input, Canvas& canvas, Cover cover);

/// The registered composer: compose() with coverFor(input).
ComposeResult compose(const ScreenInput& input, Canvas& canvas);

} // namespace pictavo::moments_feed
