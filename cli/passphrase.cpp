#include "passphrase.h"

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

void stripLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

// Asks on the controlling terminal with echo switched off; the terminal settings are restored
// before returning, also when reading fails.
std::optional<std::string> askOnTerminal(PassphraseError& error) {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error.message = "no pass phrase: set PICTAVO_PASSPHRASE or give --passphrase-file FILE "
                        "(no terminal to ask on)";
        return std::nullopt;
    }
    static const char prompt[] = "Pass phrase: ";
    [[maybe_unused]] ssize_t ignored = ::write(fd, prompt, sizeof prompt - 1);

    termios saved{};
    const bool haveTermios = ::tcgetattr(fd, &saved) == 0;
    if (haveTermios) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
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
    if (!gotLineEnd && haveTermios) {
        ignored = ::write(fd, "\n", 1);
    }
    ::close(fd);

    if (failed || (!gotLineEnd && line.empty())) {
        error.message = "no pass phrase: reading it from the terminal failed";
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
        while (line.find('\n') == std::string::npos && line.size() <= kLongestLine) {
            const std::size_t n = in.read(piece, sizeof piece);
            if (n == 0)
                break;
            line.append(piece, n);
        }
    } catch (const codec::CodecError& e) {
        error = {"cannot read the pass phrase file: " + e.description(), 1};
        return std::nullopt;
    }
    line.resize(std::min(line.find('\n'), line.size()));
    if (line.size() > kLongestLine) {
        error.message = "the pass phrase file \"" + path + "\" has no line end in its first 64 KiB";
        return std::nullopt;
    }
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
        source = "the first line of the pass phrase file \"" + passphraseFile + "\" is empty";
    } else if (fromEnv) {
        phrase = std::string(fromEnv);
        source = "PICTAVO_PASSPHRASE is empty";
    } else {
        phrase = askOnTerminal(error);
        source = "the pass phrase typed is empty";
    }
    if (phrase && phrase->empty()) {
        error.message = "no pass phrase: " + source + " (an empty one would be the all-zero key)";
        return std::nullopt;
    }
    return phrase;
}

} // namespace pictavo::cli
