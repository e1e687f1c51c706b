#include "codepage.h"
#include "messages.h"
#include "rnd_xor_hash.h"
#include "rnd_xor_hash_rng.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

using pictavo::codec::CRndXorHash;
using pictavo::codec::RndXorGenerator;
using pictavo::codec::RndXorResult;

namespace {

const std::u16string kWrongPassword = u"密码不正确！";
const std::u16string kModified = u"密文被修改，完整性不正确！";
const std::u16string kTime = u"2024-05-0113:45:07";

/// Collects the messages shown while it lives.
class MessageLog {
public:
    MessageLog() {
        pictavo::codec::setMessageCallback(
            [this](const std::u16string& m) { messages.push_back(m); });
    }
    ~MessageLog() { pictavo::codec::setMessageCallback({}); }
    std::vector<std::u16string> messages;
};

bool onlyHexDigitsAndSpaces(const std::u16string& s) {
    for (char16_t c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || c == u' '))
            return false;
    return true;
}

/// Replaces the hex digit at `pos` by another one.
std::u16string withDigitChanged(std::u16string hex, std::size_t pos) {
    hex[pos] = hex[pos] == u'0' ? u'1' : u'0';
    return hex;
}

} // namespace

TEST(RndXorGenerator, DrawRestartAndReseed) {
    RndXorGenerator g; // a private generator: the shared one is the cipher's
    float first = g.draw(-3.5f);
    float second = g.draw();
    g.draw();
    g.reseed(17);
    // A negative number restarts from a state that depends on it alone.
    EXPECT_EQ(g.draw(-3.5f), first);
    EXPECT_EQ(g.draw(), second);
    // Zero of either sign repeats the last value without advancing.
    EXPECT_EQ(g.draw(0.0f), second);
    EXPECT_EQ(g.draw(-0.0f), second);
    float third = g.draw();
    EXPECT_NE(third, second);
    // A positive number draws as usual.
    g.draw(-3.5f);
    g.draw();
    EXPECT_EQ(g.draw(2.0f), third);
    // Reseeding makes later values depend on the number mixed in.
    g.draw(-3.5f);
    g.reseed(0);
    float afterZero = g.draw();
    g.draw(-3.5f);
    g.reseed(1);
    EXPECT_NE(g.draw(), afterZero);
    // Values lie in [0, 1) on a 2^-24 grid, and spread over it.
    float low = 1, high = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = g.draw();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        ASSERT_EQ(v * 16777216.0f, static_cast<float>(static_cast<long>(v * 16777216.0f)));
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}

TEST(RndXor, RoundTripsTextsAtSeveralKeySizes) {
    const std::u16string texts[] = {
        u"",
        u"a",
        u"abc",
        u"Hello, world",
        u"付款成功 ￥12.00 张三",
        u"\x0000\xFFFF\x8000\x7FFF",
        std::u16string(1000, u'红'),
    };
    for (int k : {0 /* fresh object */, 1, 8, 100}) {
        CRndXorHash cipher;
        if (k > 0)
            cipher.keySize(static_cast<std::int16_t>(k));
        for (const auto& text : texts) {
            for (const std::u16string password : {u"", u"secret", u"口令 1"}) {
                MessageLog log;
                std::u16string hex = cipher.StringEncrypt(text, password);
                ASSERT_EQ(hex.size(), 6 * (3 * cipher.keySize() + text.size()));
                ASSERT_TRUE(onlyHexDigitsAndSpaces(hex));
                EXPECT_EQ(cipher.StringDecrypt(hex, password), text) << "key size " << k;
                EXPECT_TRUE(log.messages.empty());
            }
        }
    }
}

TEST(RndXor, LengthsOfCipherTexts) {
    CRndXorHash cipher;
    EXPECT_EQ(cipher.StringEncrypt(u"abc", u"pw").size(), 162u); // 6 * (3 * 8 + 3)
    std::u16string empty = cipher.StringEncrypt(u"", u"pw");
    EXPECT_EQ(empty.size(), 18u * 8);
    EXPECT_EQ(empty.back(), u' ');
    MessageLog log;
    std::u16string plain = u"not cleared";
    EXPECT_EQ(cipher.decrypt(empty, u"pw", plain), RndXorResult::Ok);
    EXPECT_EQ(plain, u"");
    EXPECT_TRUE(log.messages.empty());
}

TEST(RndXor, SameSecondSameTextOtherSecondOtherText) {
    CRndXorHash cipher;
    EXPECT_EQ(cipher.encryptAt(u"text", u"pw", kTime), cipher.encryptAt(u"text", u"pw", kTime));
    std::u16string other = cipher.encryptAt(u"text", u"pw", u"2024-05-0113:45:08");
    std::u16string first = cipher.encryptAt(u"text", u"pw", kTime);
    // The salt changes, and with it the check and the body; the digest stays.
    EXPECT_NE(other.substr(0, 48), first.substr(0, 48));
    EXPECT_NE(other.substr(48, 48), first.substr(48, 48));
    EXPECT_EQ(other.substr(96, 48), first.substr(96, 48));
    EXPECT_NE(other.substr(144), first.substr(144));
    // The clock's own texts: two calls in one second agree.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::time_t before = std::time(nullptr);
        std::u16string a = cipher.StringEncrypt(u"text", u"pw");
        std::u16string b = cipher.StringEncrypt(u"text", u"pw");
        if (std::time(nullptr) == before) {
            EXPECT_EQ(a, b);
            break;
        }
    }
}

TEST(RndXor, KnownCipherTextStaysReadable) {
    // Made once with the built-in salt and the constants of this cipher: a change to the
    // generator or the constants would make earlier cipher texts unreadable.
    const std::u16string known = u"50 74 77 58 FF 5B B5 43 9D 6E 85 5E DE 3D FA 5A B4 34 1E 7E AE "
                                 u"75 4A 35 A7 0C 62 7D 9F 00 BC 1A C0 57 24 06 AE 16 93 26 21 0B "
                                 u"3F 69 43 2C BA 4F 37 02 33 0A D2 35 2D 26 22 2F D8 50 ";
    CRndXorHash cipher;
    EXPECT_EQ(cipher.encryptAt(u"红包 abc", u"pw", kTime), known);
    EXPECT_EQ(cipher.StringDecrypt(known, u"pw"), u"红包 abc");
}

TEST(RndXor, WrongPasswordAndModifiedCipherTextAreReported) {
    CRndXorHash cipher;
    const std::u16string hex = cipher.encryptAt(u"abc", u"right", kTime);
    const std::size_t k = 8, body = 6 * 3 * k;
    {
        MessageLog log;
        std::u16string plain;
        EXPECT_EQ(cipher.decrypt(hex, u"wrong", plain), RndXorResult::WrongPassword);
        EXPECT_EQ(plain, u"");
        EXPECT_EQ(log.messages, std::vector<std::u16string>{kWrongPassword});
    }
    // Every hex digit of the body and of the digest.
    for (std::size_t pos = 6 * 2 * k; pos < hex.size(); ++pos) {
        if (hex[pos] == u' ')
            continue;
        MessageLog log;
        EXPECT_EQ(cipher.StringDecrypt(withDigitChanged(hex, pos), u"right"), u"") << pos;
        EXPECT_EQ(log.messages, std::vector<std::u16string>{kModified}) << pos;
    }
    // A changed salt or check fails the password check.
    for (std::size_t pos : {std::size_t{0}, std::size_t{6 * k + 3}}) {
        MessageLog log;
        EXPECT_EQ(cipher.StringDecrypt(withDigitChanged(hex, pos), u"right"), u"");
        EXPECT_EQ(log.messages, std::vector<std::u16string>{kWrongPassword});
    }
    // Cut short: inside the body, and inside the header.
    {
        MessageLog log;
        EXPECT_EQ(cipher.StringDecrypt(hex.substr(0, body + 6), u"right"), u"");
        EXPECT_EQ(log.messages, std::vector<std::u16string>{kModified});
    }
    {
        MessageLog log;
        EXPECT_EQ(cipher.StringDecrypt(hex.substr(0, 6 * k), u"right"), u"");
        EXPECT_EQ(log.messages, std::vector<std::u16string>{kWrongPassword});
    }
}

TEST(RndXor, SpacesInTheCipherTextDoNotMatter) {
    CRndXorHash cipher;
    const std::u16string hex = cipher.StringEncrypt(u"spaced", u"pw");
    std::u16string without, doubled;
    for (char16_t c : hex) {
        if (c != u' ')
            without += c;
        doubled += c;
        if (c == u' ')
            doubled += c;
    }
    EXPECT_EQ(cipher.StringDecrypt(without, u"pw"), u"spaced");
    EXPECT_EQ(cipher.StringDecrypt(doubled, u"pw"), u"spaced");
}

TEST(RndXor, KeySizeSettingRebuildsTheSalt) {
    CRndXorHash fresh, eight, zero, negative, nine;
    eight.keySize(8);
    zero.keySize(0);
    negative.keySize(-5);
    nine.keySize(9);
    EXPECT_EQ(zero.keySize(), 8);
    EXPECT_EQ(negative.keySize(), 8);
    EXPECT_EQ(zero.saltText(), eight.saltText());
    EXPECT_EQ(negative.saltText(), eight.saltText());
    EXPECT_NE(fresh.saltText(), eight.saltText());
    EXPECT_EQ(eight.saltText().size(), 8u);
    // The salt of one size is the beginning of the next one's.
    EXPECT_EQ(nine.saltText().substr(0, 8), eight.saltText());
    for (char16_t c : nine.saltText()) {
        EXPECT_GE(c, u'!');
        EXPECT_LE(c, u'~');
    }
    // A fresh object and one set to 8 cannot read each other's texts.
    MessageLog log;
    EXPECT_EQ(eight.StringDecrypt(fresh.StringEncrypt(u"x", u"pw"), u"pw"), u"");
    EXPECT_EQ(fresh.StringDecrypt(eight.StringEncrypt(u"x", u"pw"), u"pw"), u"");
    EXPECT_EQ(log.messages, (std::vector<std::u16string>{kWrongPassword, kWrongPassword}));
}

TEST(RndXor, NoLimitOfSixteenBitCounts) {
    // 32767 - k characters was the most that 16-bit counts allowed; 3k over 32767 likewise.
    CRndXorHash cipher;
    std::u16string text(40000, u'x');
    for (std::size_t i = 0; i < text.size(); i += 7)
        text[i] = u'红';
    EXPECT_EQ(cipher.StringDecrypt(cipher.StringEncrypt(text, u"pw"), u"pw"), text);
    CRndXorHash wide;
    wide.keySize(12000);
    EXPECT_EQ(wide.StringDecrypt(wide.StringEncrypt(u"short", u"pw"), u"pw"), u"short");
}

TEST(RndXor, ConcurrentUsesDoNotDisturbEachOther) {
    auto work = [](std::u16string text, int rounds, bool* ok) {
        CRndXorHash cipher;
        for (int i = 0; i < rounds; ++i)
            if (cipher.StringDecrypt(cipher.StringEncrypt(text, u"pw"), u"pw") != text)
                *ok = false;
    };
    bool ok1 = true, ok2 = true;
    std::thread t1(work, u"first thread's text", 40, &ok1);
    std::thread t2(work, u"第二个线程", 40, &ok2);
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

TEST(RndXor, Utf8Conveniences) {
    CRndXorHash cipher;
    EXPECT_EQ(cipher.StringDecrypt(cipher.StringEncrypt(std::string_view("红包"), "口令"), "口令"),
              "红包");
}

namespace {

class RndXorFiles : public pictavo::test::ScratchDir {
protected:
    CRndXorHash cipher_;
};

} // namespace

TEST_F(RndXorFiles, TextFileRoundTrip) {
    const std::string gbk = "\xBA\xEC\xB0\xFC abc\r\nsecond line\n"; // "红包 abc..." in GBK
    auto plain = write("plain.txt", gbk);
    ASSERT_EQ(cipher_.FileEncrypt(plain, dir_ / "cipher", u"pw"), RndXorResult::Ok);
    std::string hex = read(dir_ / "cipher");
    // Hex digits and spaces only, no line end: 6 characters per character.
    EXPECT_EQ(hex.size(), 6 * (3 * 8 + pictavo::codec::fromAnsi(gbk).size()));
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF "), std::string::npos);
    auto out = write("out.txt", std::string(500, 'z')); // longer: replaced whole
    ASSERT_EQ(cipher_.FileDecrypt(out, dir_ / "cipher", u"pw"), RndXorResult::Ok);
    EXPECT_EQ(read(out), gbk);
}

TEST_F(RndXorFiles, AnyFileRoundTripsByteForByte) {
    // Zero bytes, bytes that GBK cannot read, a lead byte at the very end.
    std::string bytes;
    for (int i = 0; i < 512; ++i)
        bytes += static_cast<char>(i * 37);
    bytes += "\xBA\xEC ok \xFF\x80\xBA";
    auto plain = write("binary", bytes);
    ASSERT_EQ(cipher_.FileEncrypt(plain, dir_ / "cipher", u"pw"), RndXorResult::Ok);
    ASSERT_EQ(cipher_.FileDecrypt(dir_ / "back", dir_ / "cipher", u"pw"), RndXorResult::Ok);
    EXPECT_EQ(read(dir_ / "back"), bytes);
}

TEST_F(RndXorFiles, FailedChecksWriteNothing) {
    auto cipherFile = dir_ / "cipher";
    ASSERT_EQ(cipher_.FileEncrypt(write("plain", "text"), cipherFile, u"pw"), RndXorResult::Ok);
    MessageLog log;
    EXPECT_EQ(cipher_.FileDecrypt(dir_ / "out", cipherFile, u"bad"), RndXorResult::WrongPassword);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
    std::string hex = read(cipherFile);
    hex[hex.size() - 2] = hex[hex.size() - 2] == '0' ? '1' : '0';
    auto changed = write("changed", hex);
    auto existing = write("existing", "keep me");
    EXPECT_EQ(cipher_.FileDecrypt(existing, changed, u"pw"), RndXorResult::Modified);
    EXPECT_EQ(read(existing), "keep me");
    EXPECT_EQ(log.messages, (std::vector<std::u16string>{kWrongPassword, kModified}));
    EXPECT_EQ(cipher_.FileEncrypt(dir_ / "missing", existing, u"pw"), RndXorResult::Failed);
    EXPECT_EQ(cipher_.FileDecrypt(existing, dir_ / "missing", u"pw"), RndXorResult::Failed);
    EXPECT_EQ(read(existing), "keep me");
}
