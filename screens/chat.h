#pragma once

#include "screen.h"

namespace pictavo::chat {

/// The conversation drawn on the chat screen: the newest message just above the input bar,
/// earlier ones scrolled out under the title bar; with the long-screenshot choice the page grows
/// to hold them all.
ComposeResult compose(const Composition& input, Canvas& canvas);

} // namespace pictavo::chat
