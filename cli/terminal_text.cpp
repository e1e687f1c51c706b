/*
 * Copies a UTF-8 text one sequence at a time, replacing what a terminal could act on with visible
 * escapes. Each step decodes a sequence, then either copies its original bytes or appends an
 * escape for its code point. A decoded length of 0 marks a malformed byte, which is escaped by
 * itself.
 */
#include "terminal_text.h"

#include <cstdio>

namespace pictavo::cli {

namespace {

/// The length of the UTF-8 sequence at `at` and its code point, or 0 when it is not one.
std::size_t decode(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // is never read past it.
    if (length == 0 || at + length > text.size())
        return 0;
    // The mask keeps the lead byte's payload bits. For E4 B8 AD the length is 3 and the mask 0x0F,
    // leaving 4; the loop then makes 0x138 and finally 0x4E2D.
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
        codePoint > 0x10FFFF)
        return 0;
    return length;
}

bool shownEscaped(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void append(std::string& out, const char* format, unsigned value) {
    char escaped[12];
    std::snprintf(escaped, sizeof escaped, format, value);
    out += escaped;
}

} // namespace

std::string terminalText(std::string_view text, LineBreaks lineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = decode(text, at, c);
        if (length == 0) {
            append(out, "\\x%02X", static_cast<unsigned char>(text[at]));
            // Advancing a single byte lets decoding pick up again right away: E4 followed by "A"
            // gives \xE4 and then a normal A.
            ++at;
            continue;
        }
        // Kept exempts the newline alone; tabs and carriage returns are escaped in both modes.
        if (!shownEscaped(c) || (c == '\n' && lineBreaks == LineBreaks::Kept))
            out.append(text.substr(at, length));
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x80)
            append(out, "\\x%02X", unsigned(c));
        else
            append(out, "\\u%04X", unsigned(c));
        at += length;
    }
    return out;
}

} // namespace pictavo::cli
