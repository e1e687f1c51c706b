/*
 * Turns text into spaced hexadecimal digits and back, four digits to a UTF-16 code unit, low byte
 * before high byte. HexDecodeText takes the whole text at once. HexTextPieceDecoder gathers digits
 * in group_ across decode() calls, so finish() must follow the last of them to turn an incomplete
 * group into a character. Both read their digits through pairValue.
 */
#include "encrypt_decrypt.h"

namespace pictavo::codec {

namespace {

int hexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

/// Up to two characters read as a hexadecimal number from their leading digits.
unsigned pairValue(const char16_t* pair, std::size_t available) {
    unsigned value = 0;
    for (std::size_t i = 0; i < available && i < 2; ++i) {
        int digit = hexDigitValue(pair[i]);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

} // namespace

std::u16string HexEncodeText(std::u16string_view text) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // Prefilled with spaces, so the loop writes only digits and leaves places 2 and 5 of each
    // group of six alone.
    std::u16string hex(text.size() * 6, u' ');
    char16_t* out = hex.data();
    for (char16_t c : text) {
        out[0] = digits[(c >> 4) & 15];
        out[1] = digits[c & 15];
        out[3] = digits[(c >> 12) & 15];
        out[4] = digits[(c >> 8) & 15];
        out += 6;
    }
    return hex;
}

std::u16string HexDecodeText(std::u16string_view hex) {
    std::u16string digits;
    digits.reserve(hex.size());
    for (char16_t c : hex)
        if (c != u' ')
            digits.push_back(c);

    std::u16string text;
    text.reserve((digits.size() + 3) / 4);
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        std::size_t left = digits.size() - i;
        unsigned low = pairValue(digits.data() + i, left);
        // A short last group still gives a character: "412" has low 0x41 and high 2, which makes
        // U+0241.
        unsigned high = left > 2 ? pairValue(digits.data() + i + 2, left - 2) : 0;
        text.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return text;
}

void HexTextPieceDecoder::decode(std::u16string_view hex, std::u16string& text) {
    for (char16_t c : hex) {
        if (c == u' ')
            continue;
        group_[filled_++] = c;
        if (filled_ == 4) {
            text.push_back(
                static_cast<char16_t>(pairValue(group_, 2) | (pairValue(group_ + 2, 2) << 8)));
            filled_ = 0;
        }
    }
}

void HexTextPieceDecoder::finish(std::u16string& text) {
    if (filled_ == 0)
        return;
    unsigned low = pairValue(group_, filled_);
    unsigned high = filled_ > 2 ? pairValue(group_ + 2, filled_ - 2) : 0;
    text.push_back(static_cast<char16_t>(low | (high << 8)));
    filled_ = 0;
}

} // namespace pictavo::codec
