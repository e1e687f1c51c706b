// Runs of the pictavo-cli command, as a user would type them.
#include "cli_run.h"

namespace {

using pictavo::test::CliRun;
using pictavo::test::runCli;

class Md5CliFiles : public pictavo::test::CliFiles {};

} // namespace

TEST(Md5Cli, TextDigestInTheCodePage) {
    auto run = runCli({"md5", "--text", "abc"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "900150983CD24FB0D6963F7D28E17F72\n");
    EXPECT_EQ(run.err, "");
    // "中文" is digested as its GBK bytes unless another code page is named.
    EXPECT_EQ(runCli({"md5", "--text", "中文"}).out, "BCCE109775E8E1972E9F5FCDA3E12895\n");
    EXPECT_EQ(runCli({"md5", "--codepage", "UTF-8", "--text", "中文"}).out,
              "A7BAC2239FCDCB3A067903D8077C4A07\n");
    // A text that looks like an option is still a text after --text.
    EXPECT_EQ(runCli({"md5", "--text", "-x"}).status, 0);
}

TEST_F(Md5CliFiles, Md5OfAFile) {
    // RFC 1321's "message digest", with a zero byte after it this time.
    auto file = write("f", std::string("message digest\0", 15));
    auto run = runCli({"md5", file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.size(), 33u);
    auto empty = runCli({"md5", write("empty", "")});
    EXPECT_EQ(empty.out, "D41D8CD98F00B204E9800998ECF8427E\n");
    auto missing = runCli({"md5", path("missing")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("not found"), std::string::npos) << missing.err;
}

TEST(Md5Cli, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"md5"},
        {"md5", "a", "b"},
        {"md5", "--text"},
        {"md5", "--text", "x", "file"},
        {"md5", "--bogus", "x"},
        {"md5", "--codepage", "NO-SUCH-PAGE", "--text", "x"},
    };
    for (const auto& args : cases) {
        auto run = runCli(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("usage"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}
