#pragma once

#include <string>
#include <string_view>

namespace pictavo::codec {

/// Every character as its low byte and then its high byte, each as two upper-case hexadecimal
/// digits followed by a space: u"A" gives u"41 00 ".
std::u16string HexEncodeText(std::u16string_view text);

/// The inverse of HexEncodeText, lenient: every space is removed, the rest is read four
/// characters at a time (low byte, high byte). A pair is read from its leading hexadecimal
/// digits; a pair that is missing or starts with anything else reads as 0.
std::u16string HexDecodeText(std::u16string_view hex);

} // namespace pictavo::codec
