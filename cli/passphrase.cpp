/*
 * Obtains the passphrase from the first source present: the named file, then the environment
 * variable, then the terminal. A source that fails does not fall through to the next one. Each
 * reader returns the phrase without its line end, or nothing with the error filled in, and
 * readPassphrase refuses an empty phrase from any of them.
 */
#include "passphrase.h"

#include "cli_text.h"
#include "codec_error.h"
#include "encrypt_decrypt_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace pictavo::cli {

namespace {

// Removes at most one line end, LF or CRLF; other trailing blanks belong to the passphrase.
void stripLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

// Asks on the controlling terminal with echo switched off; the terminal settings are restored
// before returning, also when reading fails.
std::optional<std::string> askOnTerminal(PassphraseError& error) {
    // Opens the terminal itself, so the question works while stdin and stdout are redirected.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error.message =
            localized(QT_TRANSLATE_NOOP("Cli", "没有口令：请设置 PICTAVO_PASSPHRASE 或给出 "
                                               "--passphrase-file 文件（没有可询问的终端）"));
        return std::nullopt;
    }
    const std::string prompt = localized(QT_TRANSLATE_NOOP("Cli", "口令："));
    [[maybe_unused]] ssize_t ignored = ::write(fd, prompt.data(), prompt.size());

    termios saved{};
    const bool haveTermios = ::tcgetattr(fd, &saved) == 0;
    if (haveTermios) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Still echoes the Enter key, so later output starts on a new line.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }

    std::string line;
    bool gotLineEnd = false;
    bool failed = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        if (c == '\n') {
            gotLineEnd = true;
            break;
        }
        line.push_back(c);
    }

    if (haveTermios)
        ::tcsetattr(fd, TCSAFLUSH, &saved);
    // No line end was typed, so none was echoed; this moves the cursor on instead.
    if (!gotLineEnd && haveTermios) {
        ignored = ::write(fd, "\n", 1);
    }
    ::close(fd);

    // Input that ends after some characters still counts. Enter alone gives an empty line, which
    // readPassphrase refuses with its own message.
    if (failed || (!gotLineEnd && line.empty())) {
        error.message = localized(QT_TRANSLATE_NOOP("Cli", "没有口令：从终端读取失败"));
        return std::nullopt;
    }
    stripLineEnd(line);
    return line;
}

/// The first line of a pass-phrase file. Reads no further than the line end, and not without
/// end from a file such as /dev/zero.
std::optional<std::string> readFirstLine(const std::string& path, PassphraseError& error) {
    constexpr std::size_t kLongestLine = 64 * 1024;
    std::string line;
    try {
        codec::io::InputFile in(path);
        char piece[4096];
        // The size test comes before each read, so the buffer can pass the limit by at most one
        // 4096-byte piece.
        while (line.find('\n') == std::string::npos && line.size() <= kLongestLine) {
            const std::size_t n = in.read(piece, sizeof piece);
            if (n == 0)
                break;
            line.append(piece, n);
        }
    } catch (const codec::CodecError& e) {
        error = {cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "无法读取口令文件：%1")),
                          {e.description()}),
                 1};
        return std::nullopt;
    }
    // Without a line break, find gives npos and min keeps the whole text; `ab\ncd` is cut to `ab`.
    line.resize(std::min(line.find('\n'), line.size()));
    if (line.size() > kLongestLine) {
        error.message = cli::arg(
            localized(QT_TRANSLATE_NOOP("Cli", "口令文件“%1”的前 64 KiB 里没有行尾")), {path});
        return std::nullopt;
    }
    // The LF is already gone, so this removes the CR of a CRLF file.
    stripLineEnd(line);
    return line;
}

} // namespace

std::optional<std::string> readPassphrase(const std::string& passphraseFile,
                                          PassphraseError& error) {
    std::optional<std::string> phrase;
    const char* fromEnv = std::getenv("PICTAVO_PASSPHRASE");
    std::string source;
    if (!passphraseFile.empty()) {
        // Named on this command line, so meant over whatever the environment holds.
        phrase = readFirstLine(passphraseFile, error);
        // Used only if the phrase turns out empty; a read failure keeps the message set by the
        // reader.
        source = cli::arg(localized(QT_TRANSLATE_NOOP("Cli", "口令文件“%1”的第一行是空的")),
                          {passphraseFile});
    } else if (fromEnv) {
        phrase = std::string(fromEnv);
        source = localized(QT_TRANSLATE_NOOP("Cli", "PICTAVO_PASSPHRASE 是空的"));
    } else {
        phrase = askOnTerminal(error);
        source = localized(QT_TRANSLATE_NOOP("Cli", "输入的口令是空的"));
    }
    // An absent phrase skips this and is returned as it is, with its error already set.
    if (phrase && phrase->empty()) {
        error.message = cli::arg(
            localized(QT_TRANSLATE_NOOP("Cli", "没有口令：%1（空口令就是全零的密钥）")), {source});
        return std::nullopt;
    }
    return phrase;
}

} // namespace pictavo::cli
