#include "encrypt_decrypt.h"

#include <gtest/gtest.h>

#include <random>

using pictavo::codec::HexDecodeText;
using pictavo::codec::HexEncodeText;

TEST(HexText, EncodesLowByteThenHighByteEachFollowedByASpace) {
    EXPECT_EQ(HexEncodeText(u"A"), u"41 00 ");
    EXPECT_EQ(HexEncodeText(u"红\x0001\xFFFF"), u"A2 7E 01 00 FF FF ");
    EXPECT_EQ(HexEncodeText(u""), u"");
}

TEST(HexText, RandomTextsRoundTrip) {
    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i) {
        std::u16string text(rng() % 40, u'\0');
        for (char16_t& c : text)
            c = static_cast<char16_t>(rng());
        ASSERT_EQ(HexDecodeText(HexEncodeText(text)), text);
    }
}

TEST(HexText, DecodingIsLenient) {
    const std::pair<const char16_t*, std::u16string> cases[] = {
        {u"41 00 42 00 ", u"AB"},
        {u"41004200", u"AB"},         // spaces removed
        {u"  41  00   42 00", u"AB"}, // spaces doubled, no final space
        {u"4 10 04 200", u"AB"},      // spaces anywhere
        {u"a2 7e", u"红"},            // lower-case digits
        {u"7ea2", u"\xA27E"},
        {u"G1 00", std::u16string(1, u'\0')}, // a pair starting with another character reads as 0
        {u"4G 00", u"\x04"},                  // a pair is read from its leading digits
        {u"41 0", u"A"},                      // a short last group: the missing digits read as 0
        {u"41", u"A"},
        {u"4", u"\x04"},
        {u"", u""},
        {u"   ", u""},
    };
    for (const auto& [hex, text] : cases)
        EXPECT_EQ(HexDecodeText(hex), std::u16string(text)) << std::u16string(hex).size();
}
