/*
 * Checks the conversions of UTF-16 text to and from UTF-8 and the bytes of the current ANSI code
 * page. The code page is a setting shared by the calls, so a test that switches it holds a guard
 * that puts the old one back. The plain conversions replace what they cannot represent, while the
 * byte-keeping pair must return every input unchanged.
 */
#include "codec_error.h"
#include "codepage.h"

#include <gtest/gtest.h>

using namespace pictavo::codec;

namespace {

/// Restores the code page that a test changes.
class CodePageGuard {
public:
    CodePageGuard() : saved_(ansiCodePage()) {}
    ~CodePageGuard() { setAnsiCodePage(saved_); }

private:
    // An own copy of the name, which stays valid while the setting changes.
    std::string saved_;
};

} // namespace

TEST(CodePage, GbkByDefaultBothWays) {
    EXPECT_EQ(ansiCodePage(), "GBK");
    EXPECT_EQ(toAnsi(u"红包 ab"), "\xBA\xEC\xB0\xFC ab");
    EXPECT_EQ(fromAnsi("\xBA\xEC\xB0\xFC ab"), u"红包 ab");
    EXPECT_EQ(toAnsi(u""), "");
    EXPECT_EQ(fromAnsi(""), u"");
}

TEST(CodePage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    // The literal is split because "b" is a hex digit and would otherwise join the escape.
    EXPECT_EQ(toAnsi(u"a\x0E01"
                     u"b"),
              "a?b"); // Thai: not in GBK
    EXPECT_EQ(toAnsi(u"a\xD800"
                     u"b"),
              "a?b"); // lone surrogate
    EXPECT_EQ(fromAnsi("a\xFF"
                       "b"),
              u"a?b");                   // not a GBK byte
    EXPECT_EQ(fromAnsi("a\xBA"), u"a?"); // lead byte at the end
    // The explicit length keeps the zero byte, where a plain literal would end.
    EXPECT_EQ(fromAnsi(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(CodePage, OtherCodePagesAndUnknownNames) {
    CodePageGuard guard;
    setAnsiCodePage("CP1252");
    EXPECT_EQ(toAnsi(u"é€"), "\xE9\x80");
    EXPECT_EQ(fromAnsi("\xE9\x80"), u"é€");
    // A refused name must leave the setting as it was, here CP1252.
    EXPECT_THROW(setAnsiCodePage("NO-SUCH-PAGE"), CodecError);
    EXPECT_EQ(ansiCodePage(), "CP1252");
}

TEST(CodePage, Utf8) {
    EXPECT_EQ(fromUtf8("红包 ab"), u"红包 ab");
    EXPECT_EQ(toUtf8(u"红包 ab"), "红包 ab");
    EXPECT_EQ(fromUtf8("a\xFF"
                       "b"),
              u"a\xFFFD"
              u"b");
    EXPECT_EQ(toUtf8(u"a\xDC00"
                     u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(toUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80"); // a surrogate pair
}

TEST(CodePage, KeepingBytesGivesEveryByteBack) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    bytes += "\xBA\xEC\xB0\xFC\xBA"; // "红包" and a lead byte at the end
    const std::u16string text = fromAnsiKeepingBytes(bytes);
    EXPECT_EQ(toAnsiKeepingBytes(text), bytes);
    EXPECT_NE(text.find(u"红包"), std::u16string::npos);
    // A byte that cannot be read becomes 0xDC00 plus its value, so BA gives DCBA, a lone surrogate
    // that well-formed text never contains.
    EXPECT_EQ(text.back(), u'\xDCBA');
    // Readable text reads as fromAnsi reads it.
    EXPECT_EQ(fromAnsiKeepingBytes("\xBA\xEC\xB0\xFC ab"), u"红包 ab");
    EXPECT_EQ(toAnsiKeepingBytes(u"红包 ab"), "\xBA\xEC\xB0\xFC ab");
}
