/*
 * Tests cRijndael from single blocks up through byte arrays, hex texts and files. Expected values
 * come from the FIPS-197 vectors, from OpenSSL, or from a lower layer of the class itself, as when
 * a file is compared with ArrayEncrypt of its bytes. The block tests run once for each BlockPath
 * the processor offers; the others leave the path as the object chose it. A key has to be set
 * before any block work, and it stays in the object until it is replaced. Warnings reach the tests
 * through a message callback that the fixture installs and removes around each test.
 */
#include "codec_error.h"
#include "codepage.h"
#include "messages.h"
#include "rijndael.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using pictavo::codec::CodecError;
using pictavo::codec::cRijndael;
using Bytes = cRijndael::ByteArray;
namespace fs = std::filesystem;

// Reads two digits per byte; an odd last digit is dropped, so "abc" gives the single byte 0xAB.
Bytes fromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string toHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Counts upwards from first and wraps after 255: sequence(3, 254) is FE FF 00. Long sequences
// therefore repeat every 256 bytes.
Bytes sequence(std::size_t n, std::uint8_t first = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(first + i);
    return out;
}

Bytes randomBytes(std::mt19937& rng, std::size_t n) {
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(rng());
    return out;
}

/// Collects what the class shows to the user.
class RijndaelTest : public ::testing::Test {
protected:
    // The callback captures this, so TearDown has to clear it before the fixture is destroyed;
    // otherwise a later message would write into a dead object.
    void SetUp() override {
        pictavo::codec::setMessageCallback(
            [this](const std::u16string& message) { messages.push_back(message); });
    }
    void TearDown() override { pictavo::codec::setMessageCallback({}); }

    std::vector<std::u16string> messages;
};

using Path = cRijndael::BlockPath;

/// Runs a test on each way the block work can run: tables, AES instructions one block at a
/// time, and the vector instructions on 256- and 512-bit registers.
class RijndaelPathTest : public RijndaelTest, public ::testing::WithParamInterface<Path> {
protected:
    // GTEST_SKIP returns from SetUp and the test body is not run, so an unavailable path shows as
    // skipped, not as passed. The base SetUp comes first because TearDown still runs after a skip.
    void SetUp() override {
        RijndaelTest::SetUp();
        if (!cRijndael::pathAvailable(GetParam()))
            GTEST_SKIP() << "this processor lacks the instructions of this path";
        ASSERT_TRUE(cipher.setBlockPath(GetParam()));
        ASSERT_EQ(cipher.blockPath(), GetParam());
    }

    cRijndael cipher;
};

const char* pathLabel(Path path) {
    // Indexed by the value of the enum, so the order here has to follow the order of BlockPath. A
    // new path needs its name added, or the index runs past the array.
    static const char* const names[] = {"Tables", "AesNi", "Vaes256", "Vaes512"};
    return names[static_cast<int>(path)];
}

std::string pathName(const ::testing::TestParamInfo<Path>& info) {
    return pathLabel(info.param);
}

} // namespace

// Found by argument-dependent lookup, so it lives beside the enum.
namespace pictavo::codec {
void PrintTo(cRijndael::BlockPath path, std::ostream* out) {
    *out << pathLabel(path);
}
} // namespace pictavo::codec

namespace {

INSTANTIATE_TEST_SUITE_P(Paths, RijndaelPathTest,
                         ::testing::Values(Path::Tables, Path::AesNi, Path::Vaes256, Path::Vaes512),
                         pathName);

// FIPS-197 Appendix C.
TEST_P(RijndaelPathTest, MatchesFips197ExampleVectors) {
    struct Vector {
        int keyBits;
        const char* expected;
    };
    const Vector vectors[] = {
        {128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {256, "8ea2b7ca516745bfeafc49904b496089"},
    };
    // The key in these vectors is the bytes 00, 01, 02 and so on, which is why sequence() can
    // supply it: 16, 24 or 32 bytes for the three sizes.
    const Bytes plain = fromHex("00112233445566778899aabbccddeeff");
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.keyBits);
        EXPECT_EQ(cipher.SetCipherKey(sequence(static_cast<std::size_t>(v.keyBits / 8)), v.keyBits),
                  0);
        Bytes enc(16);
        cipher.BlockEncrypt(plain, enc, 0, 0);
        EXPECT_EQ(toHex(enc), v.expected);
        Bytes dec(16);
        // Both block calls take the plaintext array first and the ciphertext array second, with
        // the two offsets in the same order. For decryption the first argument is therefore the
        // output.
        cipher.BlockDecrypt(dec, enc, 0, 0);
        EXPECT_EQ(dec, plain);
    }
}

// Reference cipher without padding, so the data must be whole blocks. A key that is neither 16 nor
// 24 bytes long is taken as a 256-bit one.
Bytes opensslEcb(bool encrypt, const Bytes& key, const Bytes& data) {
    const EVP_CIPHER* type = key.size() == 16   ? EVP_aes_128_ecb()
                             : key.size() == 24 ? EVP_aes_192_ecb()
                                                : EVP_aes_256_ecb();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, type, nullptr, key.data(), nullptr, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // OpenSSL may ask for up to one block more than the input while updating; the final resize
    // cuts the buffer back to what was written.
    Bytes out(data.size() + 16);
    int len = 0;
    int tail = 0;
    EVP_CipherUpdate(ctx, out.data(), &len, data.data(), static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx, out.data() + len, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

// Random keys and data against OpenSSL's AES-ECB; lengths cover the single block, the groups
// the hardware paths keep in flight (8, 16 and 32 blocks), the 2- and 4-block registers and
// every kind of remainder.
TEST_P(RijndaelPathTest, AgreesWithOpenSslOnRandomKeysAndData) {
    std::mt19937 rng(20240611);
    for (int keyBits : {128, 192, 256}) {
        for (std::size_t blocks :
             {1u, 2u, 3u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 35u, 64u, 99u}) {
            SCOPED_TRACE(testing::Message() << keyBits << " bits, " << blocks << " blocks");
            const Bytes key = randomBytes(rng, static_cast<std::size_t>(keyBits / 8));
            const Bytes plain = randomBytes(rng, 16 * blocks);
            cipher.SetCipherKey(key, keyBits);

            const Bytes expected = opensslEcb(true, key, plain);
            Bytes enc;
            cipher.ArrayEncrypt(plain, enc, 0);
            EXPECT_EQ(enc, expected);
            Bytes block(16);
            // The offsets count bytes, not blocks: for 3 blocks the last one starts at 32. ECB
            // enciphers each block by itself, so this block alone must equal the end of the whole
            // result.
            cipher.BlockEncrypt(plain, block, 16 * (blocks - 1), 0);
            EXPECT_TRUE(std::equal(block.begin(), block.end(), expected.end() - 16));

            Bytes dec;
            EXPECT_EQ(cipher.ArrayDecrypt(dec, expected, 0), 0);
            EXPECT_EQ(dec, plain);
            // Deciphers the random plaintext itself, so the inverse is checked on data that did
            // not come from this class's own encryption.
            EXPECT_EQ(opensslEcb(false, key, plain), [&] {
                Bytes out(plain.size());
                cipher.decryptBlocks(plain.data(), out.data(), blocks);
                return out;
            }());

            // In place, as the file operations work, from an odd address.
            Bytes shifted(plain.size() + 1);
            std::copy(plain.begin(), plain.end(), shifted.begin() + 1);
            // Source and destination are the same memory, so each group of blocks must be read
            // before its results are stored over it. The decryption then has to restore the
            // buffer.
            cipher.encryptBlocks(shifted.data() + 1, shifted.data() + 1, blocks);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), shifted.begin() + 1));
            cipher.decryptBlocks(shifted.data() + 1, shifted.data() + 1, blocks);
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), shifted.begin() + 1));
        }
    }
}

TEST_P(RijndaelPathTest, BlockInPlaceEqualsSeparateArrays) {
    cipher.SetCipherKeyString("in place", 256);
    Bytes data = sequence(48, 7);
    Bytes separate(48, 0);
    // Reads bytes 16 to 31 of data and writes to bytes 32 to 47 of separate, so the two offsets
    // are shown to be independent.
    cipher.BlockEncrypt(data, separate, 16, 32);
    cipher.BlockEncrypt(data, data, 16, 16);
    EXPECT_TRUE(std::equal(data.begin() + 16, data.begin() + 32, separate.begin() + 32));
    cipher.BlockDecrypt(data, data, 16, 16);
    // Comparing all 48 bytes also shows that the blocks on either side were left alone.
    EXPECT_EQ(data, sequence(48, 7));
}

TEST_F(RijndaelTest, RefusedKeysLeaveThePreviousKey) {
    cRijndael cipher;
    cipher.SetCipherKey(sequence(16), 128);
    const Bytes plain = fromHex("00112233445566778899aabbccddeeff");
    // Two attempts have an illegal KeyBits and two have too few bytes: 192 bits need 24 bytes but
    // get 23, and 128 bits need 16 but get none.
    for (auto attempt : {std::pair<Bytes, int>{sequence(32), 160},
                         {sequence(32), 0},
                         {sequence(23), 192},
                         {Bytes{}, 128}}) {
        try {
            cipher.SetCipherKey(attempt.first, attempt.second);
            ADD_FAILURE() << "accepted KeyBits " << attempt.second;
        } catch (const CodecError& e) {
            EXPECT_EQ(e.number(), 1);
            if (attempt.second == 160 || attempt.second == 0)
                EXPECT_EQ(e.description(), "cRijndael.SetCipherKey - Illegal KeyBits Value");
            else
                EXPECT_NE(e.description().find("cRijndael.SetCipherKey - key array"),
                          std::string::npos);
        }
        Bytes enc(16);
        cipher.BlockEncrypt(plain, enc, 0, 0);
        // The FIPS-197 result for the first key must still come out after each refusal, so the
        // arguments have to be checked before the stored key schedule is touched.
        EXPECT_EQ(toHex(enc), "69c4e0d86a7b0430d8cdb78070b4c55a");
    }
}

TEST_F(RijndaelTest, OperationsWithoutKeyRaise) {
    const cRijndael cipher;
    Bytes a(16), b(16);
    // Searching backwards from position 0 can match at the very start alone, so rfind here means
    // "begins with".
    const auto expectNoKey = [](auto&& call, const std::string& operation) {
        try {
            call();
            ADD_FAILURE() << operation << " ran without a key";
        } catch (const CodecError& e) {
            EXPECT_EQ(e.number(), 1);
            EXPECT_EQ(e.description().rfind("cRijndael." + operation + " - no cipher key set", 0),
                      0u)
                << e.description();
        }
    };
    expectNoKey([&] { cipher.BlockEncrypt(a, b, 0, 0); }, "BlockEncrypt");
    expectNoKey([&] { cipher.BlockDecrypt(a, b, 0, 0); }, "BlockDecrypt");
    expectNoKey([&] { cipher.ArrayEncrypt(a, b, 1); }, "ArrayEncrypt");
    expectNoKey([&] { cipher.ArrayDecrypt(a, b, 1); }, "ArrayDecrypt");
    // Neither path exists, yet the error must be the one about the key and not file-not-found: the
    // key is checked before any file is opened.
    expectNoKey([&] { cipher.FileEncrypt("/nonexistent-in", "/nonexistent-out"); }, "FileEncrypt");
    expectNoKey([&] { cipher.FileDecrypt("/nonexistent-in", "/nonexistent-out"); }, "FileDecrypt");
}

TEST_F(RijndaelTest, BlockIndexOutsideTheArrayRaises) {
    cRijndael cipher;
    cipher.SetCipherKey(sequence(16), 128);
    Bytes plain(20), enc(16);
    // A block needs 16 bytes from its offset: 5 + 16 exceeds the 20 bytes of plain, and 1 + 16
    // exceeds the 16 of enc. The largest size_t matters because adding 16 to it wraps round to 15,
    // which would pass a check written as a sum.
    for (auto [pi, ci] : {std::pair<std::size_t, std::size_t>{5, 0},
                          {0, 1},
                          {21, 0},
                          {static_cast<std::size_t>(-1), 0}}) {
        EXPECT_THROW(cipher.BlockEncrypt(plain, enc, pi, ci), CodecError);
        EXPECT_THROW(cipher.BlockDecrypt(plain, enc, pi, ci), CodecError);
    }
    EXPECT_EQ(plain.size(), 20u);
    EXPECT_EQ(enc.size(), 16u);
    // The last offset that fits: 4 + 16 is exactly 20.
    EXPECT_NO_THROW(cipher.BlockEncrypt(plain, enc, 4, 0));
}

TEST_F(RijndaelTest, PassPhraseKeyIsItsAnsiBytesCutOrZeroPadded) {
    // "密码" in GBK is C3 DC C2 EB.
    struct Case {
        std::u16string phrase;
        Bytes bytes;
    };
    const Case cases[] = {
        {u"", {}},
        {u"密码key", {0xC3, 0xDC, 0xC2, 0xEB, 'k', 'e', 'y'}},
        {u"0123456789abcdefghijklmnopqrstuvwxyz", sequence(0)},
    };
    for (const auto& c : cases) {
        Bytes key = c.bytes;
        // The 36-character phrase has an empty byte list in the table; its key is filled in here
        // from the first 32 characters, which are ASCII and so one byte each.
        if (c.phrase.size() > 32)
            key.assign(c.phrase.begin(), c.phrase.begin() + 32);
        key.resize(32, 0);
        const auto made = cRijndael::GetKeyBytes(c.phrase);
        EXPECT_TRUE(std::equal(made.begin(), made.end(), key.begin()));
        for (int bits : {128, 192, 256}) {
            cRijndael byPhrase, byHand;
            byPhrase.SetCipherKeyString(c.phrase, bits);
            // The array always has 32 bytes, more than the two shorter key sizes need; the surplus
            // must be accepted and ignored.
            byHand.SetCipherKey(key, bits);
            Bytes a, b;
            byPhrase.ArrayEncrypt(sequence(40), a, 1);
            byHand.ArrayEncrypt(sequence(40), b, 1);
            EXPECT_EQ(a, b);
        }
    }
}

// Sizes and layout of the padded data: deciphering the array block by block shows the
// plaintext, the zero padding and the length byte.
TEST_F(RijndaelTest, ArrayEncryptPadsWithZerosAndLengthByte) {
    struct Case {
        std::size_t n;
        int flag;
        std::size_t size;
    };
    // Without the flag the size is rounded up to whole blocks, so 16 stays 16 and 0 stays 0. With
    // it one byte is needed for the length, so 16 grows to 32 and even empty input fills a block.
    const Case cases[] = {{0, 0, 0},   {0, 1, 16},  {1, 0, 16},  {15, 1, 16},
                          {16, 0, 16}, {16, 1, 32}, {17, 0, 32}, {17, 1, 32}};
    cRijndael cipher;
    cipher.SetCipherKeyString(u"pad", 128);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " bytes, flag " << c.flag);
        const Bytes plain = sequence(c.n, 1);
        // Starts with leftover content, to show that the output is replaced and not appended to.
        Bytes enc{9, 9, 9};
        EXPECT_EQ(cipher.ArrayEncrypt(plain, enc, c.flag), 0);
        ASSERT_EQ(enc.size(), c.size);

        Bytes raw(c.size);
        cipher.decryptBlocks(enc.data(), raw.data(), c.size / 16);
        Bytes expected = plain;
        expected.resize(c.size, 0);
        // The last byte holds the number of data bytes in the last block: 15 for 15 bytes, 1 for
        // 17, and 0 for 16, where the whole last block is padding.
        if (c.flag)
            expected.back() = static_cast<std::uint8_t>(c.n % 16);
        EXPECT_EQ(raw, expected);

        Bytes dec{7};
        if (c.flag || c.size > 0) {
            EXPECT_EQ(cipher.ArrayDecrypt(dec, enc, c.flag), 0);
            // Without the flag nothing records the original length, so the padding zeros stay in
            // the result.
            EXPECT_EQ(dec, c.flag ? plain : expected);
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(RijndaelTest, ArrayEncryptMayWriteOverItsInput) {
    cRijndael cipher;
    cipher.SetCipherKeyString(u"alias", 192);
    Bytes expected;
    cipher.ArrayEncrypt(sequence(21), expected, 1);
    Bytes data = sequence(21);
    // The 21 bytes grow to 32 in the very array they are read from, so the input must not be lost
    // when the output is resized. The decryption below shrinks the same array back to 21.
    cipher.ArrayEncrypt(data, data, 1);
    EXPECT_EQ(data, expected);
    cipher.ArrayDecrypt(data, data, 1);
    EXPECT_EQ(data, sequence(21));
}

TEST_F(RijndaelTest, ArrayDecryptRefusesBrokenBlocks) {
    cRijndael cipher;
    cipher.SetCipherKeyString(u"size", 128);
    const Bytes untouched = sequence(5);
    // 20 bytes are no whole number of blocks with either flag. Empty data is refused when a length
    // byte is expected, because padded data has at least one block. Each refusal returns -1,
    // leaves the output as it was and sends one message.
    for (auto [size, flag] : {std::pair<std::size_t, int>{20, 0}, {20, 1}, {0, 1}}) {
        Bytes plain = untouched;
        EXPECT_EQ(cipher.ArrayDecrypt(plain, Bytes(size, 0xAB), flag), -1);
        EXPECT_EQ(plain, untouched);
    }
    EXPECT_EQ(messages,
              std::vector<std::u16string>(3, u"ciphertext size not a multiple of block size"));
}

TEST_F(RijndaelTest, ArrayDecryptWithWrongKeyReportsTheLengthField) {
    cRijndael right, wrong;
    right.SetCipherKeyString(u"right", 128);
    const Bytes plain = sequence(40);
    Bytes enc;
    right.ArrayEncrypt(plain, enc, 1);
    int flagged = 0;
    for (int i = 0; i < 64; ++i) {
        wrong.SetCipherKeyString(u"wrong" + std::u16string(1, static_cast<char16_t>('A' + i)), 128);
        Bytes dec;
        const int result = wrong.ArrayDecrypt(dec, enc, 1);
        // A wrong key makes the last byte practically random, and just the 16 values from 0 to 15
        // of 256 are possible lengths. About 60 of the 64 keys should therefore be noticed; the
        // rest return 0 with wrong data, so a result of 0 does not prove the key right.
        if (result == 1) {
            ++flagged;
            EXPECT_EQ(dec.size(), enc.size()); // every deciphered byte is kept
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_NE(dec, plain);
        }
    }
    EXPECT_GT(flagged, 40); // 15 in 16 on average
    EXPECT_EQ(messages.size(), static_cast<std::size_t>(flagged));
    EXPECT_EQ(messages.front(), u"warning - incorrect length field");
}

// ---- Hex texts ----------------------------------------------------------------------------

TEST_F(RijndaelTest, StringEncryptGroupsHexDigits) {
    cRijndael cipher;
    // Three bytes are padded to one block of 16, which makes 32 digits. A group of 128 bits holds
    // that whole block, so no separator appears.
    const std::u16string whole = cipher.StringEncrypt(u"abc", u"pass", 128, 128);
    ASSERT_EQ(whole.size(), 32u);
    EXPECT_EQ(whole.find_first_not_of(u"0123456789ABCDEF"), std::u16string::npos);

    // 32 bits are 4 bytes or 8 digits per group: four groups with three double spaces between
    // them, 32 + 6 = 38 characters.
    const std::u16string grouped = cipher.StringEncrypt(u"abc", u"pass", 32, 128);
    ASSERT_EQ(grouped.size(), 38u);
    EXPECT_EQ(grouped, whole.substr(0, 8) + u"  " + whole.substr(8, 8) + u"  " +
                           whole.substr(16, 8) + u"  " + whole.substr(24, 8));
    EXPECT_EQ(cipher.StringEncrypt(u"abc", u"pass", 39, 128), grouped); // fractions dropped

    // No whole byte fits a group below 8 bits: no separators.
    EXPECT_EQ(cipher.StringEncrypt(u"abc", u"pass", 7, 128), whole);
    EXPECT_EQ(cipher.StringEncrypt(u"abc", u"pass", -64, 128), whole);
    EXPECT_EQ(cipher.StringEncrypt(u"", u"pass", 128, 128), u"");

    // 33 bytes in groups of 8: 2n + 2*floor((n-1)/G) characters.
    EXPECT_EQ(cRijndael::BytesToHexString(sequence(33), 8).size(), 66u + 8u);
    EXPECT_EQ(cRijndael::BytesToHexString(Bytes{0x0A, 0xF1}, 1), u"0A  F1");
}

TEST_F(RijndaelTest, StringDecryptReadsBackWithPaddingAsNul) {
    cRijndael cipher;
    for (int keyBits : {128, 192, 256}) {
        const std::u16string hex = cipher.StringEncrypt(u"abc", u"pass", 32, keyBits);
        // StringEncrypt stores no length, so the 13 padding zeros of the block come back as NUL
        // characters, and a caller who wants the bare text has to strip them.
        const std::u16string expected = u"abc" + std::u16string(13, u'\0');
        // The group size has no effect on reading: the text was grouped by 32 bits, yet 0 and 128
        // give the same result.
        for (int groupBits : {0, 32, 128})
            EXPECT_EQ(cipher.StringDecrypt(hex, u"pass", groupBits, keyBits), expected);

        // Lower case, line breaks and any other non-hex characters between the digits.
        std::u16string messy;
        for (char16_t c : hex) {
            if (c == u' ')
                continue;
            // Adding 32 turns 'A' to 'F' into lower case. The 'g' added after each digit is the
            // first letter past the hex range, so it must be skipped like the line breaks.
            messy += static_cast<char16_t>(c >= u'A' ? c + 32 : c);
            messy += u"\r\n-g";
        }
        EXPECT_EQ(cipher.StringDecrypt(messy, u"pass", 0, keyBits), expected);
    }
    const std::u16string chinese = cipher.StringEncrypt(u"转账 ￥100", u"密码", 128, 256);
    // The text is 7 characters but 10 bytes in GBK; substr drops the NULs that come from the 6
    // padding bytes.
    EXPECT_EQ(cipher.StringDecrypt(chinese, u"密码", 128, 256).substr(0, 7), u"转账 ￥100");
    EXPECT_TRUE(messages.empty());
}

TEST_F(RijndaelTest, StringDecryptRejectsTextsThatAreNotWholeBlocks) {
    cRijndael cipher;
    cipher.SetCipherKey(sequence(16), 128);
    // The key size 999 is illegal too, yet the call returns an empty text instead of throwing: a
    // text without digits is turned away before the key is set.
    EXPECT_EQ(cipher.StringDecrypt(u"xyz", u"pass", 128, 999), u"");
    // 30 digits make 15 bytes, one short of a block. The 32 digits further down pass this check,
    // so there the bad key size does raise.
    EXPECT_EQ(cipher.StringDecrypt(std::u16string(30, u'7'), u"pass", 128, 128), u"");
    EXPECT_EQ(messages,
              (std::vector<std::u16string>{u"错误：非十六进制数据！",
                                           u"ciphertext size not a multiple of block size"}));
    EXPECT_THROW(cipher.StringDecrypt(std::u16string(32, u'7'), u"pass", 128, 160), CodecError);
    EXPECT_THROW(cipher.StringEncrypt(u"abc", u"pass", 128, 64), CodecError);
}

TEST_F(RijndaelTest, HexDigitsAreJudgedByTheLowByteOfEachCodeUnit) {
    // U+0141 and U+0F66 end in 0x41 ('A') and 0x66 ('f'); an unpaired last digit is dropped.
    EXPECT_EQ(cRijndael::HexStringToBytes(u"\u01410 zz 1\u0F66 9"), (Bytes{0xA0, 0x1F}));
    EXPECT_TRUE(cRijndael::HexStringToBytes(u"g h 5").empty());
}

// ---- Files --------------------------------------------------------------------------------

class RijndaelFileTest : public RijndaelTest {
protected:
    void SetUp() override {
        RijndaelTest::SetUp();
        // The test name keeps tests of this fixture apart when they run at the same time. Removing
        // the directory first clears what an aborted run may have left.
        dir = fs::temp_directory_path() /
              ("pictavo_aes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        cipher.SetCipherKeyString(u"file key", 128);
    }
    void TearDown() override {
        fs::remove_all(dir);
        RijndaelTest::TearDown();
    }

    std::string path(const char* name) const { return (dir / name).string(); }

    static void write(const std::string& file, const Bytes& data) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when write returns.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
    }
    static Bytes read(const std::string& file) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        // The stream opens at its end, so tellg gives the size. For a file that cannot be opened
        // it gives -1, which is raised to 0, and the caller gets an empty array instead of an
        // error.
        Bytes data(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return data;
    }
    // Names of everything in the directory, used to show that no temporary or half-written output
    // remains. They are sorted because directory_iterator promises no order.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    cRijndael cipher;
};

// The files are worked through in chunks of this size, several at once past the first.
constexpr std::size_t kFileChunk = 1 << 20;

// The chunked file work gives the same bytes as the array operation on the whole file: a
// single chunk, a padding block alone in the last chunk, and chunks read ahead on a thread.
TEST_F(RijndaelFileTest, FileEncryptEqualsArrayEncryptAndDecryptsBack) {
    std::mt19937 rng(4);
    const Bytes data = randomBytes(rng, 5 * kFileChunk + 17);
    // With kFileChunk - 16 and kFileChunk - 1 bytes the padded data fills exactly one chunk; with
    // kFileChunk bytes the padding block falls alone into a second one.
    const std::size_t sizes[] = {
        0, 15, 16, 17, kFileChunk - 16, kFileChunk - 1, kFileChunk, 5 * kFileChunk + 17};
    for (std::size_t n : sizes) {
        SCOPED_TRACE(n);
        const Bytes plain(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
        write(path("plain"), plain);
        EXPECT_EQ(cipher.FileEncrypt(path("plain"), path("cipher")), 0);
        Bytes expected;
        cipher.ArrayEncrypt(plain, expected, 1);
        const Bytes enc = read(path("cipher"));
        // The length byte always needs room, so 15 bytes give 16 but 16 bytes give 32.
        EXPECT_EQ(enc.size(), (n + 16) / 16 * 16);
        EXPECT_TRUE(enc == expected);

        EXPECT_EQ(cipher.FileDecrypt(path("back"), path("cipher")), 0);
        EXPECT_TRUE(read(path("back")) == plain);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"back", "cipher", "plain"}));
}

TEST_F(RijndaelFileTest, OutputReplacesALongerFileWhole) {
    write(path("plain"), sequence(5));
    write(path("cipher"), Bytes(100, 0xEE));
    cipher.FileEncrypt(path("plain"), path("cipher"));
    EXPECT_EQ(read(path("cipher")).size(), 16u);
    write(path("back"), Bytes(100, 0xEE));
    cipher.FileDecrypt(path("back"), path("cipher"));
    EXPECT_EQ(read(path("back")), sequence(5));
}

TEST_F(RijndaelFileTest, OutputReplacesLinksAndWritesIntoDevices) {
    write(path("plain"), sequence(5));
    write(path("target"), Bytes(100, 0xEE));
    fs::create_symlink(path("target"), path("link"));
    cipher.FileEncrypt(path("plain"), path("link"));
    // The link itself is replaced by a regular file and its target keeps the old 100 bytes. A
    // device, by contrast, must stay a device and be written into.
    EXPECT_FALSE(fs::is_symlink(path("link")));
    EXPECT_EQ(read(path("link")).size(), 16u);
    EXPECT_EQ(read(path("target")), Bytes(100, 0xEE));

    cipher.FileEncrypt(path("plain"), "/dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"link", "plain", "target"}));
}

TEST_F(RijndaelFileTest, FileDecryptRefusesWrongSizesWithoutWriting) {
    write(path("c20"), Bytes(20, 1));
    write(path("c0"), Bytes{});
    // The output path comes first and the input second, as in the array calls. An empty ciphertext
    // is refused like an uneven one, and neither call may create its output.
    EXPECT_EQ(cipher.FileDecrypt(path("p20"), path("c20")), 1);
    EXPECT_EQ(cipher.FileDecrypt(path("p0"), path("c0")), 1);
    EXPECT_EQ(messages, std::vector<std::u16string>(
                            2, u"File Size Error - ciphertext file not a multiple of block size"));
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"c0", "c20"}));
}

// In one chunk and in many, where the check fails only once the chunks before are written.
TEST_F(RijndaelFileTest, FileDecryptWithWrongKeyKeepsTheWholeLastChunk) {
    // 21 bytes fit in one chunk; the other size makes four, so the bad length byte turns up after
    // three chunks have already gone out.
    for (std::size_t n : {std::size_t{21}, 3 * kFileChunk + 5}) {
        SCOPED_TRACE(n);
        write(path("plain"), sequence(n));
        cipher.FileEncrypt(path("plain"), path("cipher"));

        // Find a wrong key whose last byte comes out 16 or more (15 keys in 16 do).
        cRijndael wrong;
        Bytes last;
        int i = 0;
        do {
            wrong.SetCipherKeyString(
                u"wrong " + std::u16string(1, static_cast<char16_t>('a' + i++)), 128);
            // Decrypting with flag 0 keeps all bytes and checks no length, so the last byte can be
            // examined here. The array left by the loop is also the expected content of the file
            // written below.
            wrong.ArrayDecrypt(last, read(path("cipher")), 0);
        } while (last.back() < 16);
        // The messages of the previous size are still in the list, and the count below must cover
        // this round alone.
        messages.clear();

        write(path("kept"), sequence(3));
        // With false as the last argument a bad length field leaves the existing file untouched
        // and is told by the outcome. FileDecrypt instead writes all the deciphered bytes and
        // returns 0, so its callers learn of the problem from the message alone.
        EXPECT_EQ(wrong.FileDecryptDetailed(path("kept"), path("cipher"), false),
                  cRijndael::FileDecryptOutcome::LengthFieldError);
        EXPECT_EQ(read(path("kept")), sequence(3));

        EXPECT_EQ(wrong.FileDecrypt(path("back"), path("cipher")), 0);
        EXPECT_TRUE(read(path("back")) == last);
        EXPECT_EQ(messages,
                  std::vector<std::u16string>(2, u"warning - incorrect length field in decrypted "
                                                 u"file.\r\nWrong key or keysize?"));
        EXPECT_EQ(leftovers(), (std::vector<std::string>{"back", "cipher", "kept", "plain"}));
        fs::remove(path("kept"));
        fs::remove(path("back"));
    }
}

TEST_F(RijndaelFileTest, MissingFilesRaiseAndLeaveNothingBehind) {
    try {
        cipher.FileEncrypt(path("absent"), path("cipher"));
        ADD_FAILURE() << "no error for a missing input";
    } catch (const CodecError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_NE(e.description().find("cRijndael.FileEncrypt"), std::string::npos);
    }
    EXPECT_THROW(cipher.FileDecrypt(path("plain"), path("absent")), CodecError);
    write(path("plain"), sequence(3));
    // The input is fine here, but the output directory does not exist. This too must raise, and
    // leave nothing beside the input.
    EXPECT_THROW(cipher.FileEncrypt(path("plain"), path("no-dir/cipher")), CodecError);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"plain"});
}

TEST_F(RijndaelFileTest, SimpleFileOperationsSetTheKeyFromThePassPhrase) {
    write(path("plain"), sequence(33));
    cipher.FileEncryptSimple(u"" + pictavo::codec::fromUtf8(path("plain")),
                             pictavo::codec::fromUtf8(path("cipher")), u"口令", 128, 192);
    cRijndael check;
    check.SetCipherKeyString(u"口令", 192);
    Bytes expected;
    check.ArrayEncrypt(sequence(33), expected, 1);
    EXPECT_EQ(read(path("cipher")), expected);

    cRijndael other;
    // A different group size from the one used for encryption, 0 against 128, makes no difference:
    // files hold raw bytes, not grouped digits.
    other.FileDecryptSimple(pictavo::codec::fromUtf8(path("back")),
                            pictavo::codec::fromUtf8(path("cipher")), u"口令", 0, 192);
    EXPECT_EQ(read(path("back")), sequence(33));
    Bytes again; // the key stays set afterwards
    other.ArrayEncrypt(sequence(33), again, 1);
    EXPECT_EQ(again, expected);
}

// The encrypted file is plain AES-ECB of the data, zero padding and length byte.
TEST_F(RijndaelFileTest, OpenSslCommandDecryptsOurFiles) {
    std::mt19937 rng(9);
    for (int keyBits : {128, 256}) {
        const Bytes key = randomBytes(rng, static_cast<std::size_t>(keyBits / 8));
        cipher.SetCipherKey(key, keyBits);
        const Bytes plain = randomBytes(rng, 1000);
        write(path("plain"), plain);
        cipher.FileEncrypt(path("plain"), path("cipher"));
        // The command needs openssl on the search path. Its -nopad option keeps the zeros and the
        // length byte in the output, since they do not follow the padding openssl would otherwise
        // check and remove.
        const std::string command = "openssl enc -d -aes-" + std::to_string(keyBits) +
                                    "-ecb -nopad -K " + toHex(key) + " -in '" + path("cipher") +
                                    "' -out '" + path("openssl") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Bytes expected = plain;
        expected.resize(1008, 0);
        // 1000 bytes are 62 whole blocks and 8 bytes, so the padded size is 63 * 16 = 1008 and the
        // last byte is 8.
        expected.back() = 1000 % 16;
        EXPECT_EQ(read(path("openssl")), expected);
    }
}

} // namespace
