#pragma once

#include <string>
#include <string_view>

namespace pictavo::cli {

/// Whether a text's line breaks are its own (a message of several lines) or may come from a
/// name in it, and so are shown escaped too.
enum class LineBreaks { Escaped, Kept };

/// `text` (UTF-8) as it may reach a terminal: control characters (C0, DEL and C1), the
/// characters that reorder text on screen (bidirectional embeddings, overrides and isolates)
/// and bytes that are not UTF-8 shown as \t, \n, \r, \xNN or \uNNNN, so that a file name or a
/// text from a file can't move the cursor, recolour, retitle or rewrite the terminal.
std::string terminalText(std::string_view text, LineBreaks lineBreaks = LineBreaks::Escaped);

} // namespace pictavo::cli
