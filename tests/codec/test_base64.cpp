#include "base64.h"
#include "codepage.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

using pictavo::codec::CBase64EnDeCode;
namespace base64 = pictavo::codec::base64;

namespace {

std::string opensslEncode(const std::string& bytes) {
    std::string out(base64::encodedLength(bytes.size()) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string randomBytes(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

std::u16string widen(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

class Base64Files : public pictavo::test::ScratchDir {
protected:
    /// Files left in the folder, so that stray temporary files show.
    std::size_t fileCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                                      std::filesystem::directory_iterator()));
    }

    CBase64EnDeCode codec_;
};

} // namespace

TEST(Base64, Rfc4648VectorsBothWays) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"", u""},
        {u"f", u"Zg=="},
        {u"fo", u"Zm8="},
        {u"foo", u"Zm9v"},
        {u"foob", u"Zm9vYg=="},
        {u"fooba", u"Zm9vYmE="},
        {u"foobar", u"Zm9vYmFy"},
    };
    CBase64EnDeCode codec;
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(codec.Base64StringEncode(std::u16string_view(plain)), encoded);
        EXPECT_EQ(codec.Base64StringDecode(std::u16string_view(encoded)), plain);
    }
}

TEST(Base64, BytesMatchOpenSslAtEveryLengthAndAtRandomLengths) {
    std::mt19937 rng(4648);
    for (std::size_t n = 0; n < 300; ++n) {
        std::string bytes = randomBytes(rng, n);
        std::string encoded = base64::encode(bytes);
        ASSERT_EQ(encoded, opensslEncode(bytes)) << "length " << n;
        ASSERT_EQ(base64::decode(encoded), bytes) << "length " << n;
    }
    for (int i = 0; i < 20; ++i) {
        std::string bytes = randomBytes(rng, rng() % 200000);
        std::string encoded = base64::encode(bytes);
        ASSERT_EQ(encoded, opensslEncode(bytes)) << "length " << bytes.size();
        ASSERT_EQ(base64::decode(encoded), bytes) << "length " << bytes.size();
    }
}

TEST(Base64, DecodingReadsGroupsOfFour) {
    CBase64EnDeCode codec;
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        // One character more than a multiple of four is left out.
        {u"QUJD", u"ABC"},
        {u"QUJDR", u"ABC"},
        {u"Q", u""},
        // Two or three more is a format error: empty.
        {u"QUJDRE", u""},
        {u"QUJDREV", u""},
        {u"QQ", u""},
        // A zero byte ends the text, also in the middle.
        {u"QQBC", u"A"},
        {u"AAAA", u""},
        // Characters outside the alphabet count as 0; "=" inside too.
        {u"QU=D", u"A@\x03"},
        // A line end is a character like any other and shifts the groups after it.
        {u"QUJD\r\nREVG", u""},
    };
    for (const auto& [encoded, plain] : cases)
        EXPECT_EQ(codec.Base64StringDecode(std::u16string_view(encoded)), plain) << "case";
    // "QUJD\nREVGRw==" has 13 characters: the last "=" is left out and "\n" shifts the rest.
    std::u16string wrapped = codec.Base64StringDecode(std::u16string_view(u"QUJD\nREVGRw=="));
    EXPECT_EQ(wrapped.substr(0, 3), u"ABC");
    EXPECT_NE(wrapped, u"ABCDEFG");
}

TEST(Base64, TextsAreEncodedAsTheirAnsiBytes) {
    CBase64EnDeCode codec;
    // "中文" is D6 D0 CE C4 in GBK.
    EXPECT_EQ(codec.Base64StringEncode(std::u16string_view(u"中文")), u"1tDOxA==");
    EXPECT_EQ(codec.Base64StringDecode(std::u16string_view(u"1tDOxA==")), u"中文");
    const std::u16string mixed = u"付款成功 ￥12.00 to 张三, 谢谢!";
    EXPECT_EQ(codec.Base64StringDecode(codec.Base64StringEncode(std::u16string_view(mixed))),
              mixed);
    // UTF-8 conveniences.
    EXPECT_EQ(codec.Base64StringEncode(std::string_view("中文")), "1tDOxA==");
    EXPECT_EQ(codec.Base64StringDecode(std::string_view("1tDOxA==")), "中文");
}

TEST(Base64, LongTextsRoundTrip) {
    // Well past the 32766 bytes that 16-bit counts would allow.
    std::u16string text;
    for (int i = 0; text.size() < 70000; ++i)
        text += (i % 3 == 0) ? u"红包" : u"abc";
    CBase64EnDeCode codec;
    std::u16string encoded = codec.Base64StringEncode(std::u16string_view(text));
    EXPECT_EQ(encoded.size(), base64::encodedLength(pictavo::codec::toAnsi(text).size()));
    EXPECT_EQ(codec.Base64StringDecode(std::u16string_view(encoded)), text);
}

TEST_F(Base64Files, BinaryFilesRoundTripByteForByte) {
    std::mt19937 rng(12);
    // At and around multiples of the pieces the files are read in (192 KiB for encoding,
    // 256 Ki characters for decoding: the encoded form of 3 MiB fills whole pieces).
    const std::size_t mib = std::size_t{1} << 20;
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{256},
                          3 * mib - 1, 3 * mib, 3 * mib + 1, 7 * mib + 2}) {
        std::string bytes = randomBytes(rng, n);
        if (n >= 256)
            for (std::size_t i = 0; i < 256; ++i)
                bytes[i] = static_cast<char>(i); // zero bytes and bytes no code page reads
        auto plain = write("plain", bytes);
        ASSERT_TRUE(codec_.Base64FileEncode(plain, dir_ / "encoded")) << n;
        ASSERT_EQ(read(dir_ / "encoded"), opensslEncode(bytes)) << n;
        ASSERT_TRUE(codec_.Base64FileDecode(dir_ / "back", dir_ / "encoded")) << n;
        ASSERT_EQ(read(dir_ / "back"), bytes) << n;
    }
    EXPECT_EQ(fileCount(), 3u);
}

TEST_F(Base64Files, TextFileGivesWhatTheStringOperationGives) {
    const std::string gbkText = "\xBA\xEC\xB0\xFC abc\r\nline 2\n"; // "红包 abc..." in GBK
    auto plain = write("plain.txt", gbkText);
    ASSERT_TRUE(codec_.Base64FileEncode(plain, dir_ / "enc"));
    std::u16string viaString =
        codec_.Base64StringEncode(std::u16string_view(pictavo::codec::fromAnsi(gbkText)));
    EXPECT_EQ(widen(read(dir_ / "enc")), viaString);
}

TEST_F(Base64Files, DecodingDropsPaddingAndKeepsTheLengthRule) {
    struct Case {
        const char* encoded;
        std::string plain;
    } cases[] = {
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"AA==", std::string(1, '\0')}, // a zero byte is data, not padding
        {"QQBC", std::string("A\0B", 3)},
        {"QUJD\n", "ABC"}, // one character more than a multiple of four is left out
        {"", ""},
    };
    for (const auto& c : cases) {
        auto encoded = write("enc", c.encoded);
        ASSERT_TRUE(codec_.Base64FileDecode(dir_ / "out", encoded)) << c.encoded;
        EXPECT_EQ(read(dir_ / "out"), c.plain) << c.encoded;
    }
}

TEST_F(Base64Files, LineEndAfterWholePiecesOfPaddedText) {
    // The last piece of the encoded file holds only the line end; the padded group before it
    // is still the final one.
    std::mt19937 rng(3);
    const std::string bytes = randomBytes(rng, (std::size_t{3} << 20) - 1);
    const std::string encoded = opensslEncode(bytes);
    ASSERT_EQ(encoded.back(), '=');
    ASSERT_TRUE(codec_.Base64FileDecode(dir_ / "out", write("lf", encoded + "\n")));
    EXPECT_EQ(read(dir_ / "out"), bytes);
    EXPECT_FALSE(codec_.Base64FileDecode(dir_ / "out2", write("crlf", encoded + "\r\n")));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out2"));
}

TEST_F(Base64Files, FailureLeavesTheOutputAsItWas) {
    auto out = write("out", "old content that must stay");
    // Length 6: two more than a multiple of four.
    auto bad = write("bad", "QUJD\r\n");
    EXPECT_FALSE(codec_.Base64FileDecode(out, bad));
    EXPECT_EQ(read(out), "old content that must stay");
    EXPECT_FALSE(codec_.Base64FileEncode(dir_ / "missing", out));
    EXPECT_FALSE(codec_.Base64FileDecode(out, dir_ / "missing"));
    EXPECT_EQ(read(out), "old content that must stay");
    EXPECT_FALSE(codec_.Base64FileDecode(dir_ / "no_such_dir" / "out", write("ok", "QUJD")));
    EXPECT_EQ(fileCount(), 3u); // out, bad, ok: no temporary file left behind
}

TEST_F(Base64Files, LongerOutputFileIsReplacedWhole) {
    auto out = write("out", std::string(1000, 'x'));
    ASSERT_TRUE(codec_.Base64FileEncode(write("plain", "foob"), out));
    EXPECT_EQ(read(out), "Zm9vYg==");
    ASSERT_TRUE(codec_.Base64FileDecode(out, write("enc", "Zm8=")));
    EXPECT_EQ(read(out), "fo");
}
