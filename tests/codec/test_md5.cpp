/*
 * Checks CMD5Encrypt against fixed digests and against OpenSSL's EVP_Digest run over the same
 * bytes. Some tests drive the Init, Update, Final sequence by hand and read the result with
 * GetValues, others use the one-call methods for text and files. The object keeps its registers
 * between calls, so the tests also look at what remains after Init, after Final and after a
 * refused call. Digests are compared as upper-case hex, with UTF-16 results turned into UTF-8
 * first. Random input comes from generators with fixed seeds, so a failure can be repeated.
 */
#include "codec_error.h"
#include "codepage.h"
#include "md5.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using pictavo::codec::CMD5Encrypt;
using pictavo::codec::CodecError;

namespace {

// Reference digest for the comparisons. If EVP_Digest fails, the expectation is recorded but the
// function goes on, and len stays 0 unless OpenSSL has set it.
std::string opensslMd5Hex(const std::vector<std::uint8_t>& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr), 1);
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned i = 0; i < len; ++i) {
        // High half first: the byte 0xD4 becomes "D4".
        hex += digits[md[i] >> 4];
        hex += digits[md[i] & 15];
    }
    return hex;
}

std::vector<std::uint8_t> randomBytes(std::mt19937& rng, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

std::string utf8(const std::u16string& s) {
    return pictavo::codec::toUtf8(s);
}

std::string upper(std::string s) {
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class Md5File : public pictavo::test::ScratchDir {
protected:
    // This overload hides the base class's write, so the call inside must name ScratchDir
    // explicitly. The view carries its own length, which keeps zero bytes in the data.
    std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return ScratchDir::write(
            name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};

} // namespace

TEST(Md5, Rfc1321TestSuite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // One object serves all the cases, so each digest must start afresh and owe nothing to the
    // text before.
    CMD5Encrypt md5;
    for (const auto& [text, digest] : cases) {
        std::u16string wide(text, text + std::char_traits<char>::length(text));
        EXPECT_EQ(utf8(md5.DigestStrToHexStr(wide)), upper(digest)) << text;
        // The object keeps the digest it computed.
        EXPECT_EQ(utf8(md5.GetValues()), upper(digest));
    }
}

TEST(Md5, MatchesOpenSslAroundBlockBoundariesAndAtRandomLengths) {
    std::mt19937 rng(1321);
    // The padding needs one marker byte and an eight-byte length. With 55 bytes that fills a
    // 64-byte block exactly (55 + 1 + 8), while 56 bytes spill into a second block; 119 and 120
    // repeat this one block later.
    std::vector<std::size_t> lengths = {0,   1,   55,    56,    57,    63,    64,
                                        65,  119, 120,   121,   127,   128,   129,
                                        191, 192, 32767, 32768, 32769, 65536, 1 << 20};
    for (int i = 0; i < 40; ++i)
        lengths.push_back(rng() % (1 << 20));
    CMD5Encrypt md5;
    for (std::size_t n : lengths) {
        auto bytes = randomBytes(rng, n);
        md5.MD5Init();
        md5.MD5Update(static_cast<std::int64_t>(n), bytes);
        md5.MD5Final();
        EXPECT_EQ(utf8(md5.GetValues()), opensslMd5Hex(bytes)) << "length " << n;
    }
}

TEST(Md5, PiecesInAnyOrderOfSizesGiveTheSameDigest) {
    std::mt19937 rng(7);
    auto bytes = randomBytes(rng, 5000);
    const std::string expected = opensslMd5Hex(bytes);
    const std::vector<std::vector<std::size_t>> patterns = {
        {1}, {63}, {64}, {100}, {1, 63, 64, 100}, {100, 64, 63, 1}, {64, 1, 100, 63}, {4999, 1}};
    CMD5Encrypt md5;
    for (const auto& pattern : patterns) {
        md5.MD5Init();
        std::size_t pos = 0;
        for (std::size_t i = 0; pos < bytes.size(); ++i) {
            // The pattern repeats until the 5000 bytes are used up, and the last piece is cut to
            // what is left. Pieces of 100, for instance, leave 36 bytes waiting after the first
            // block, which the next call must complete.
            std::size_t piece = std::min(pattern[i % pattern.size()], bytes.size() - pos);
            md5.MD5Update(std::span(bytes).subspan(pos, piece));
            pos += piece;
        }
        md5.MD5Final();
        EXPECT_EQ(utf8(md5.GetValues()), expected) << "first piece " << pattern[0];
    }
}

TEST(Md5, UpdateTakesOnlyTheGivenLengthOfTheArray) {
    const std::vector<std::uint8_t> bytes = {'a', 'b', 'c', 'x', 'y'};
    CMD5Encrypt md5;
    // No MD5Init comes first: a newly built object is ready for data. The expected value is the
    // digest of "abc", so 'x' and 'y' must not be read.
    md5.MD5Update(3, bytes);
    md5.MD5Final();
    EXPECT_EQ(utf8(md5.GetValues()), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Md5, RegistersAfterInitAndAfterFinal) {
    CMD5Encrypt md5;
    md5.MD5Init();
    // The registers are shown as signed decimals: 0x67452301 is 1732584193, but 0xEFCDAB89 has its
    // top bit set and reads as -271733879.
    EXPECT_EQ(utf8(md5.RegisterA()), "1732584193");
    EXPECT_EQ(utf8(md5.RegisterB()), "-271733879");
    EXPECT_EQ(utf8(md5.RegisterC()), "-1732584194");
    EXPECT_EQ(utf8(md5.RegisterD()), "271733878");
    // GetValues writes each register from its lowest byte up, so 0x67452301 gives "01234567".
    EXPECT_EQ(utf8(md5.GetValues()), "0123456789ABCDEFFEDCBA9876543210");
    // Digest of "": D41D8CD9 8F00B204 E9800998 ECF8427E, each register least significant byte
    // first.
    md5.DigestStrToHexStr(std::u16string_view());
    EXPECT_EQ(utf8(md5.RegisterA()), std::to_string(static_cast<std::int32_t>(0xD98C1DD4u)));
    EXPECT_EQ(utf8(md5.RegisterD()), std::to_string(static_cast<std::int32_t>(0x7E42F8ECu)));
}

TEST(Md5, LongLeftRotate) {
    // Both end bits are set, so a plain shift would show: rotating by 1 moves the top bit round to
    // the bottom and the bottom bit up, giving 2 + 1 = 3.
    const std::int32_t topAndBottom = static_cast<std::int32_t>(0x80000001u);
    struct Case {
        std::int32_t value, bits, expected;
    } cases[] = {
        {topAndBottom, 1, 3},
        {topAndBottom, 33, 3},            // 33 mod 32 = 1
        {topAndBottom, 0, topAndBottom},  // count below 1: unchanged
        {topAndBottom, -1, topAndBottom}, // the remainder keeps the sign
        {topAndBottom, -32, topAndBottom},
        {topAndBottom, 32, topAndBottom},
        {1, 31, static_cast<std::int32_t>(0x80000000u)},
        {0x12345678, 8, 0x34567812},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMD5Encrypt::LongLeftRotate(c.value, c.bits), c.expected)
            << c.value << " by " << c.bits;
}

TEST(Md5, TextIsDigestedAsItsAnsiBytes) {
    CMD5Encrypt md5;
    // "中文" in GBK is D6 D0 CE C4.
    std::vector<std::uint8_t> gbk = {0xD6, 0xD0, 0xCE, 0xC4};
    EXPECT_EQ(utf8(md5.DigestStrToHexStr(u"中文")), opensslMd5Hex(gbk));
    // The narrow overload returns narrow text, and it too must convert to the code page before
    // digesting, since the expected digest is that of the GBK bytes.
    EXPECT_EQ(md5.DigestStrToHexStr(std::string_view("中文")), opensslMd5Hex(gbk));
}

TEST(Md5, MisuseIsReported) {
    CMD5Encrypt md5;
    std::vector<std::uint8_t> three = {1, 2, 3};
    // Turns a call into its error number, with 0 meaning that nothing was thrown, so that each
    // misuse fits on one line.
    auto number = [](auto&& call) {
        try {
            call();
        } catch (const CodecError& e) {
            return e.number();
        }
        return 0;
    };
    // A length beyond the array gives 9, while a negative length gives 1, the same number as a
    // call made in the wrong state.
    EXPECT_EQ(number([&] { md5.MD5Update(4, three); }), 9);
    EXPECT_EQ(number([&] { md5.MD5Update(-1, three); }), 1);
    md5.MD5Init();
    md5.MD5Final();
    // A finished message must be started again.
    EXPECT_EQ(number([&] { md5.MD5Update(1, three); }), 1);
    EXPECT_EQ(number([&] { md5.MD5Final(); }), 1);
    md5.MD5Init();
    EXPECT_EQ(number([&] { md5.MD5Update(3, three); }), 0);
}

TEST_F(Md5File, DigestOfAllBytesOfTheFile) {
    std::mt19937 rng(99);
    CMD5Encrypt md5;
    // The sizes run from an empty file over block boundaries to files of more than 1 and 3 MiB
    // that end in a partial block.
    for (std::size_t n : {0u, 1u, 63u, 64u, 128u, 1000u, (1u << 20) + 17u, (3u << 20) + 5u}) {
        auto bytes = randomBytes(rng, n);
        // Zero bytes and line ends are bytes like any other.
        if (n > 10)
            bytes[5] = 0, bytes[6] = '\r', bytes[7] = '\n';
        auto path = write("f" + std::to_string(n), bytes);
        EXPECT_EQ(utf8(md5.DigestFileToHexStr(path)), opensslMd5Hex(bytes)) << n;
    }
}

TEST_F(Md5File, MissingFileRaisesFileNotFound) {
    CMD5Encrypt md5;
    try {
        md5.DigestFileToHexStr(dir_ / "missing");
        FAIL() << "no error";
    } catch (const CodecError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    try {
        // An existing directory must be told apart from a missing path: 75 here, 53 above.
        md5.DigestFileToHexStr(dir_);
        FAIL() << "no error for a directory";
    } catch (const CodecError& e) {
        EXPECT_EQ(e.number(), 75);
    }
}
