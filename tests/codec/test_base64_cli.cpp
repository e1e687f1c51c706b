// Runs of the pictavo-cli command, as a user would type them.
#include "cli_run.h"

namespace {

using pictavo::test::CliRun;
using pictavo::test::runCli;

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need a folder have
// a suite of their own.
class Base64CliFiles : public pictavo::test::CliFiles {};

} // namespace

TEST(Base64Cli, Texts) {
    auto run = runCli({"base64", "encode", "--text", "中文"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1tDOxA==\n");
    EXPECT_EQ(runCli({"base64", "decode", "--text", "1tDOxA=="}).out, "中文\n");
    // In UTF-8 the two characters take six bytes, which fill two groups of three, so there is no
    // padding; their four GBK bytes above end in "==".
    EXPECT_EQ(runCli({"base64", "encode", "--codepage", "UTF-8", "--text", "中文"}).out,
              "5Lit5paH\n");
    EXPECT_EQ(runCli({"base64", "decode", "--text", "Zm9vYmFy"}).out, "foobar\n");
    // Six characters are two more than a multiple of four, which is an error; a single extra
    // character would just be left out.
    auto bad = runCli({"base64", "decode", "--text", "Zm9vYm"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("not Base64"), std::string::npos) << bad.err;
}

TEST_F(Base64CliFiles, Base64FilesPlainFileFirst) {
    std::string bytes;
    // The cast keeps the low eight bits, and since 7 is odd, 256 steps in a row give every byte
    // value once, zero included.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7);
    write("plain", bytes);
    auto enc = runCli({"base64", "encode", path("plain"), path("enc")});
    EXPECT_EQ(enc.status, 0) << enc.err;
    EXPECT_EQ(read("enc").size(), 1336u);  // 4 * ceil(1000 / 3), no line end
    write("back", std::string(5000, 'x')); // longer: replaced whole
    // The plain file comes first here too, so the output is the first name when decoding.
    auto dec = runCli({"base64", "decode", path("back"), path("enc")});
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(read("back"), bytes);
}

TEST_F(Base64CliFiles, Base64FileFailures) {
    write("out", "unchanged");
    write("bad", "Zm9vYm");
    auto bad = runCli({"base64", "decode", path("out"), path("bad")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("not Base64"), std::string::npos) << bad.err;
    EXPECT_EQ(read("out"), "unchanged");
    auto missing = runCli({"base64", "encode", path("missing"), path("out")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not found"), std::string::npos) << missing.err;
    EXPECT_EQ(read("out"), "unchanged");
    // The folder of the output does not exist. That is a failure of the run, status 1, not a usage
    // error, status 2.
    auto unwritable = runCli({"base64", "encode", path("out"), path("no/such/dir")});
    EXPECT_EQ(unwritable.status, 1);
}

TEST(Base64Cli, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"base64"},
        {"base64", "encode"},
        {"base64", "encode", "only-one"},
        {"base64", "recode", "a", "b"},
        {"base64", "encode", "--text", "x", "extra"},
        {"base64", "decode", "a", "b", "c"},
        {"base64", "encode", "--codepage", "NO-SUCH-PAGE", "--text", "x"},
    };
    for (const auto& args : cases) {
        auto run = runCli(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("usage"), std::string::npos);
    }
}
