#pragma once

#include <cstddef>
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

/// HexDecodeText of a hex text that arrives in pieces, with the same result as decoding all
/// pieces at once.
class HexTextPieceDecoder {
public:
    /// Appends the characters that `hex` completes to `text`.
    void decode(std::u16string_view hex, std::u16string& text);
    /// Appends the character of digits left over at the end, if any.
    void finish(std::u16string& text);

private:
    char16_t group_[4] = {};
    std::size_t filled_ = 0;
};

} // namespace pictavo::codec
