// The random-XOR file operations read their files in pieces; whatever the piece size, they must
// give the bytes that encrypting or decrypting the whole text at once gives.
#include "codepage.h"
#include "md5.h"
#include "messages.h"
#include "rnd_xor_hash.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <thread>
#include <unistd.h>

using pictavo::codec::CRndXorHash;
using pictavo::codec::RndXorResult;

namespace {

// The test fixes the time instead of reading the clock, so the same input yields the same cipher
// text, which the pinned digests depend on. Date and time run together with no space between them.
const std::u16string kTime = u"2024-05-0113:45:07";
const std::u16string kPassword = u"口令 pw";

/// GBK-like text: letters, spaces, line ends, two-byte characters and bytes GBK cannot read.
std::string textLike(std::size_t n, unsigned seed) {
    // The standard fixes the numbers mt19937 gives for a seed, and they are reduced with % because
    // library distributions may differ between implementations. The pinned digests need the same
    // text everywhere, so adding, removing or reordering a draw changes them.
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) {
        // Out of 16 picks, 8 give a letter, 3 a two-byte character, and one each a space, a line
        // end, 0x80, 0xFF and an arbitrary byte.
        unsigned pick = rng() % 16;
        if (pick < 8) {
            s += static_cast<char>('a' + rng() % 26);
        } else if (pick == 8) {
            s += ' ';
        } else if (pick == 9) {
            s += "\r\n";
        } else if (pick < 13) {
            // The lead byte runs from 0xB0 to 0xF7 and the trail byte from 0xA1 to 0xFE. Two
            // statements keep the order of the two draws fixed.
            s += static_cast<char>(0xB0 + rng() % 0x48);
            s += static_cast<char>(0xA1 + rng() % 0x5E);
        } else if (pick == 13) {
            s += '\x80';
        } else if (pick == 14) {
            s += '\xFF';
        } else {
            s += static_cast<char>(rng() & 0xFF);
        }
    }
    // The last step may append two bytes at n - 1 and overshoot by one; the cut then leaves a lone
    // lead byte or a lone carriage return at the end.
    s.resize(n);
    return s;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

// The span only views the string's bytes, so embedded zero bytes count too. The expected digests
// are in upper case and the comparison is case-sensitive.
std::string md5Hex(const std::string& bytes) {
    return pictavo::codec::CMD5Encrypt::hexDigest(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

/// Silences the messages of failed checks while it lives.
struct QuietMessages {
    QuietMessages() {
        pictavo::codec::setMessageCallback([](const std::u16string&) {});
    }
    // Restoring the code page matters as much as the callback: the last encryption case leaves it
    // at UTF-8, and later tests that set none rely on GBK.
    ~QuietMessages() {
        pictavo::codec::setMessageCallback({});
        pictavo::codec::setAnsiCodePage("GBK");
    }
};

class RndXorPieces : public pictavo::test::ScratchDir {
protected:
    // As a member it is destroyed even when a failed ASSERT leaves the test body early.
    QuietMessages quiet_;
};

/// Writes `bytes` into a pipe from a second thread; the read end is named by path().
class PipeSource {
public:
    // The writing needs its own thread because a pipe holds a limited amount: a text of 600000
    // bytes would block the writer before the test got to read. The thread uses this object's
    // members, which is sound because the class can be neither copied nor moved.
    explicit PipeSource(std::string bytes) : bytes_(std::move(bytes)) {
        EXPECT_EQ(::pipe(fds_), 0);
        writer_ = std::thread([this] {
            std::string_view rest = bytes_;
            while (!rest.empty()) {
                // A write may take only part of the data, so the rest is offered again until
                // nothing is left. Closing the write end afterwards is what lets the reader see
                // the end of the file.
                ssize_t n = ::write(fds_[1], rest.data(), rest.size());
                if (n <= 0)
                    break;
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
            ::close(fds_[1]);
        });
    }
    ~PipeSource() {
        // The join waits for the writer, so the pipe must have been read far enough for the last
        // write to finish. The read end stays open until then.
        writer_.join();
        ::close(fds_[0]);
    }
    // On Linux this path opens the pipe's read end again, so code that takes a file name can be
    // given something without a size or a way to seek.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fds_[0]); }

private:
    std::string bytes_;
    int fds_[2] = {-1, -1};
    std::thread writer_;
};

} // namespace

// The digests were taken from the whole-text implementation before files were read in pieces.
TEST_F(RndXorPieces, EncryptedFilesKeepTheirBytesWhateverThePieceSize) {
    struct Case {
        const char* name;
        std::string bytes;
        int keySize; // 0: the built-in salt
        const char* codePage;
        std::size_t cipherSize;
        const char* cipherMd5;
        std::size_t smallPiece;
    };
    // The small pieces are odd, so their boundaries drift through the two-byte characters instead
    // of always falling between them; a piece of 1 splits at each byte. In the third case the
    // closing 0xB0 is a lead byte whose partner never comes.
    const Case cases[] = {
        {"empty", "", 0, "GBK", 144, "7DCD899550E681FEDDD6A3DCBB4566A8", 1},
        {"abc", "abc", 0, "GBK", 162, "F29364075A6246B9685A032E587FEDDE", 1},
        {"lead byte at the end", textLike(70001, 1) + "\xB0", 0, "GBK", 349440,
         "4D8543369E6063125E9BA4240DBE1EB7", 61},
        {"key size 20", textLike(300000, 2), 20, "GBK", 1501218, "5128B909D9C0B2D1FE6B455F93AED40E",
         4097},
        {"over 3 MiB of any bytes", randomBytes(3 * 1024 * 1024 + 5, 3), 0, "GBK", 14528688,
         "8E1BCB52A7C1D3B50E520DAB2AA9006F", 65537},
        {"UTF-8 split between pieces", randomBytes(200000, 4), 1, "UTF-8", 1155486,
         "18B4962C709D01C165D1919CCDD81DD2", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictavo::codec::setAnsiCodePage(c.codePage);
        CRndXorHash cipher;
        if (c.keySize)
            cipher.keySize(static_cast<std::int16_t>(c.keySize));
        const auto plain = write("plain", c.bytes);
        // Both piece sizes are held to the same size and digest, so a difference between them
        // shows as a failure of one round.
        for (std::size_t piece : {c.smallPiece, CRndXorHash::kFilePieceSize}) {
            SCOPED_TRACE(piece);
            ASSERT_EQ(cipher.encryptFileAt(plain, dir_ / "cipher", kPassword, kTime, piece),
                      RndXorResult::Ok);
            const std::string hex = read(dir_ / "cipher");
            EXPECT_EQ(hex.size(), c.cipherSize);
            EXPECT_EQ(md5Hex(hex), c.cipherMd5);

            // Decrypting gives what decrypting the whole text gives (for UTF-8 the bytes of
            // some four-byte characters do not come back, in both ways alike).
            std::u16string whole;
            // Decrypting in one call gives the reference for the decryption in pieces that
            // follows.
            ASSERT_EQ(cipher.decrypt(pictavo::codec::fromAnsi(hex), kPassword, whole),
                      RndXorResult::Ok);
            ASSERT_EQ(cipher.decryptFile(dir_ / "back", dir_ / "cipher", kPassword, piece),
                      RndXorResult::Ok);
            EXPECT_EQ(read(dir_ / "back"), pictavo::codec::toAnsiKeepingBytes(whole));
        }
    }
}

TEST_F(RndXorPieces, DecryptedFilesAndChecksAsBefore) {
    CRndXorHash cipher;
    const std::string plain = textLike(70001, 1) + "\xB0";
    const std::u16string hex =
        cipher.encryptAt(pictavo::codec::fromAnsiKeepingBytes(plain), kPassword, kTime);
    // Copying unit by unit narrows char16_t to char, which loses nothing as long as the cipher
    // text is plain ASCII digits and spaces.
    const std::string valid(hex.begin(), hex.end());
    // Each edit works on its own copy, so the cases do not build on one another.
    auto edited = [&](auto edit) {
        std::string s = valid;
        edit(s);
        return s;
    };
    struct Case {
        const char* name;
        std::string cipherText;
        RndXorResult result;
        std::size_t plainSize;
        const char* plainMd5;
    };
    const char* plainMd5 = "C607A6F897F32B16093B262FA3F6B571";
    const char* nothing = "D41D8CD98F00B204E9800998ECF8427E";
    // Spacing and letter case do not matter to decryption, while an added line end or foreign
    // characters do. A text cut to 100 characters counts as modified, but an empty one as a wrong
    // password.
    const Case cases[] = {
        {"as written", valid, RndXorResult::Ok, 70002, plainMd5},
        {"spaces removed", edited([](std::string& s) { std::erase(s, ' '); }), RndXorResult::Ok,
         70002, plainMd5},
        {"spaces doubled", edited([](std::string& s) {
             std::string t;
             for (char c : s)
                 t += c == ' ' ? std::string("  ") : std::string(1, c);
             s = t;
         }),
         RndXorResult::Ok, 70002, plainMd5},
        {"lower case", edited([](std::string& s) {
             // The cast to unsigned char is needed because tolower is undefined for negative
             // values other than EOF.
             for (char& c : s)
                 c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         }),
         RndXorResult::Ok, 70002, plainMd5},
        {"line end added", valid + "\n", RndXorResult::Modified, 0, nothing},
        // The digest is weak: this change of the last character goes unnoticed.
        {"last digit changed",
         edited([](std::string& s) { s[s.size() - 2] = s[s.size() - 2] == '0' ? '1' : '0'; }),
         RndXorResult::Ok, 70002, "C91DBFD29517053C4B120E142EE02C7A"},
        {"cut inside the digest", valid.substr(0, 100), RndXorResult::Modified, 0, nothing},
        {"empty", "", RndXorResult::WrongPassword, 0, nothing},
        {"GBK characters inside", edited([](std::string& s) { s.insert(300, "\xB0\xA1 \xFF"); }),
         RndXorResult::Modified, 0, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cipherFile = write("cipher", c.cipherText);
        // With the spaces removed, a piece of 251 characters ends after 125 pairs of digits and
        // one half of the next pair.
        for (std::size_t piece : {std::size_t{251}, CRndXorHash::kFilePieceSize}) {
            SCOPED_TRACE(piece);
            // Without this, the output of the round before could pass for the result of this one.
            std::filesystem::remove(dir_ / "back");
            EXPECT_EQ(cipher.decryptFile(dir_ / "back", cipherFile, kPassword, piece), c.result);
            const std::string back = read(dir_ / "back");
            EXPECT_EQ(back.size(), c.plainSize);
            EXPECT_EQ(md5Hex(back), c.plainMd5);
            // The size alone cannot tell an empty file from none; a refused cipher text must leave
            // no file behind.
            EXPECT_EQ(std::filesystem::exists(dir_ / "back"), c.result == RndXorResult::Ok);
        }
    }
    EXPECT_EQ(cipher.decryptFile(dir_ / "back", write("cipher", valid), u"other"),
              RndXorResult::WrongPassword);
}

// A pipe cannot be rewound or asked for its length, so equal results mean the file operations get
// by with one forward read.
TEST_F(RndXorPieces, PipesAreReadLikeFiles) {
    CRndXorHash cipher;
    const std::string plain = textLike(600000, 5);
    ASSERT_EQ(cipher.encryptFileAt(write("plain", plain), dir_ / "from-file", kPassword, kTime),
              RndXorResult::Ok);
    {
        // The inner scope ends this pipe, and joins its writer, before the results are compared.
        PipeSource pipe(plain);
        ASSERT_EQ(cipher.encryptFileAt(pipe.path(), dir_ / "from-pipe", kPassword, kTime),
                  RndXorResult::Ok);
    }
    const std::string hex = read(dir_ / "from-file");
    EXPECT_EQ(read(dir_ / "from-pipe"), hex);
    PipeSource pipe(hex);
    ASSERT_EQ(cipher.decryptFile(dir_ / "back", pipe.path(), kPassword), RndXorResult::Ok);
    EXPECT_EQ(read(dir_ / "back"), plain);
}
