// Runs of the pictavo-cli command, as a user would type them.
#include "cli_run.h"

namespace {

using pictavo::test::CliRun;
using pictavo::test::runCli;

// A suite name of its own, because googletest does not allow TEST and TEST_F in the same suite and
// RndXorCli is used with TEST.
class RndXorCliFiles : public pictavo::test::CliFiles {};

} // namespace

TEST(RndXorCli, TextsRoundTripAndChecksFailWithStatus3) {
    auto enc = runCli({"rndxor", "encrypt-text", "红包 abc"}, "口令");
    ASSERT_EQ(enc.status, 0) << enc.err;
    // Each character takes 6 places: 24 characters of header, three times the default key size of
    // 8, and the 6 of the text make 180.
    ASSERT_EQ(enc.out.size(), 6u * (24 + 6) + 1); // hex text and a line end
    std::string hex = enc.out.substr(0, enc.out.size() - 1);

    auto dec = runCli({"rndxor", "decrypt-text", hex}, "口令");
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(dec.out, "红包 abc\n");

    auto wrong = runCli({"rndxor", "decrypt-text", hex}, "other");
    EXPECT_EQ(wrong.status, 3);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "密码不正确！\n");

    // The hex text ends in a space, so the last digit is at size - 2. It belongs to the body,
    // which leaves the password check intact and makes only the integrity check fail.
    std::string changed = hex;
    changed[changed.size() - 2] = changed[changed.size() - 2] == '0' ? '1' : '0';
    auto modified = runCli({"rndxor", "decrypt-text", changed}, "口令");
    EXPECT_EQ(modified.status, 3);
    EXPECT_EQ(modified.err, "密文被修改，完整性不正确！\n");

    // Decryption needs the key size that encryption used.
    auto sized = runCli({"rndxor", "encrypt-text", "x", "--key-size", "20"}, "pw");
    ASSERT_EQ(sized.status, 0);
    std::string sizedHex = sized.out.substr(0, sized.out.size() - 1);
    EXPECT_EQ(runCli({"rndxor", "decrypt-text", sizedHex, "--key-size", "20"}, "pw").out, "x\n");
    // With the default size of 8 the header is split at other places, so the password check fails.
    EXPECT_EQ(runCli({"rndxor", "decrypt-text", sizedHex}, "pw").status, 3);
}

TEST_F(RndXorCliFiles, RndXorFilesAndPassphraseFile) {
    // The first four bytes are two GBK characters; with the mixed line ends they show that the
    // file comes back byte for byte.
    const std::string gbk = "\xBA\xEC\xB0\xFC line 1\r\nline 2\n";
    write("plain", gbk);
    write("pass", "file pass phrase\n");
    // No pass phrase argument is given here, so it can only come from the file.
    auto enc = runCli(
        {"rndxor", "encrypt", path("plain"), path("cipher"), "--passphrase-file", path("pass")});
    ASSERT_EQ(enc.status, 0) << enc.err;
    auto dec = runCli(
        {"rndxor", "decrypt", path("back"), path("cipher"), "--passphrase-file", path("pass")});
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(read("back"), gbk);
    // With the wrong phrase nothing is written.
    auto wrong = runCli({"rndxor", "decrypt", path("out"), path("cipher")}, "not it");
    EXPECT_EQ(wrong.status, 3);
    EXPECT_FALSE(std::filesystem::exists(path("out")));
    // An unreadable input gives status 1, apart from 3 for a failed check and 2 for wrong usage.
    auto missing = runCli({"rndxor", "encrypt", path("missing"), path("c2")}, "pw");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not found"), std::string::npos) << missing.err;
}

TEST(RndXorCli, UsageErrors) {
    // A key size of 0 is refused here although the library turns it into 8. 40000 is above 32767,
    // the largest signed 16-bit number, and "8x" must not be read as 8.
    const std::vector<std::vector<std::string>> cases = {
        {"rndxor"},
        {"rndxor", "scramble", "x"},
        {"rndxor", "encrypt", "only-one"},
        {"rndxor", "encrypt-text", "a", "b"},
        {"rndxor", "encrypt-text", "x", "--key-size", "0"},
        {"rndxor", "encrypt-text", "x", "--key-size", "40000"},
        {"rndxor", "encrypt-text", "x", "--key-size", "8x"},
        {"rndxor", "encrypt-text", "x", "--passphrase", "secret"},
        {"rndxor", "encrypt-text", "x", "--codepage", "NO-SUCH-PAGE"},
    };
    for (const auto& args : cases) {
        // A pass phrase is supplied, so the arguments alone cause the failure.
        auto run = runCli(args, "pw");
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("usage"), std::string::npos) << args.back();
    }
    // No pass phrase from anywhere, and no terminal to ask on.
    auto none = runCli({"rndxor", "encrypt-text", "x"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("pass phrase"), std::string::npos) << none.err;
}
