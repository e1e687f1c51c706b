// Messages reach a terminal: what comes from users' files and arguments is shown with its
// control characters escaped, so it can't move the cursor, recolour or retitle the terminal.

#include "cli_run.h"
#include "terminal_text.h"

#include <gtest/gtest.h>

namespace pictavo::cli {
namespace {

TEST(TerminalText, ShowsControlsReorderingAndStrayBytesEscaped) {
    struct Case {
        const char* what;
        std::string text;
        std::string escaped;
        std::string kept; // with the line breaks kept
    };
    const Case cases[] = {
        {"plain and Chinese", "a.png 图片", "a.png 图片", "a.png 图片"},
        {"colour", "\x1b[31mred", "\\x1B[31mred", "\\x1B[31mred"},
        {"title and bell", "\x1b]0;owned\x07", "\\x1B]0;owned\\x07", "\\x1B]0;owned\\x07"},
        {"line breaks, tab, return", "a\nb\tc\rd", "a\\nb\\tc\\rd", "a\nb\\tc\\rd"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7F", "a\\x00b\\x7F"},
        {"C1 introducer (CSI)",
         "\xc2\x9b"
         "2J",
         "\\u009B2J", "\\u009B2J"},
        {"right-to-left override", "abc\xe2\x80\xaegnp.exe", "abc\\u202Egnp.exe",
         "abc\\u202Egnp.exe"},
        {"first strong isolate", "\xe2\x81\xa8x", "\\u2068x", "\\u2068x"},
        {"stray and cut-short bytes", "\x9b\xff a \xe5\x9b", "\\x9B\\xFF a \\xE5\\x9B",
         "\\x9B\\xFF a \\xE5\\x9B"},
        {"overlong slash", "\xc0\xaf", "\\xC0\\xAF", "\\xC0\\xAF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(terminalText(c.text), c.escaped);
        EXPECT_EQ(terminalText(c.text, LineBreaks::Kept), c.kept);
    }
}

/// Whether `text` holds a byte a terminal acts on: C0 but the line break, DEL, or a C1
/// character.
bool holdsControls(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f)
            return true;
        if (byte == 0xc2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f)
            return true;
    }
    return false;
}

class TerminalTextCli : public test::ScratchDir {};

TEST_F(TerminalTextCli, CodecCommandsShowNamesEscaped) {
    const std::string name = (dir_ / "in\x1b[2J\x1b]0;owned\x07\xc2\x9b").string();
    const std::string out = (dir_ / "out").string();
    const std::vector<std::string> commands[] = {
        {"base64", "encode", name, out},
        {"rndxor", "encrypt", name, out},
        {"aes", "encrypt", name, out},
        {"md5", name},
        {"aes", "decrypt", (dir_ / "plain").string(), name},
        {"no-such\x1b[5m"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const test::CliRun run = test::runCli(args, "pass phrase");
        EXPECT_NE(run.status, 0);
        EXPECT_FALSE(holdsControls(run.err)) << run.err;
        EXPECT_NE(run.err.find("\\x1B"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace pictavo::cli
