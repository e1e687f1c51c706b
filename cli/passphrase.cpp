#include "passphrase.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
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
std::optional<std::string> askOnTerminal(std::string& error) {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "no pass phrase: set PICTAVO_PASSPHRASE or give --passphrase-file FILE "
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
        error = "no pass phrase: reading it from the terminal failed";
        return std::nullopt;
    }
    stripLineEnd(line);
    return line;
}

} // namespace

std::optional<std::string> readPassphrase(const std::string& passphraseFile, std::string& error) {
    // An empty variable is a valid (empty) pass phrase; only an unset one falls through.
    if (const char* fromEnv = std::getenv("PICTAVO_PASSPHRASE"))
        return std::string(fromEnv);

    if (!passphraseFile.empty()) {
        std::ifstream in(passphraseFile, std::ios::binary);
        if (!in) {
            error = "cannot read the pass phrase file \"" + passphraseFile +
                    "\": " + std::strerror(errno);
            return std::nullopt;
        }
        std::string line;
        std::getline(in, line);
        if (in.bad()) {
            error = "cannot read the pass phrase file \"" + passphraseFile + "\"";
            return std::nullopt;
        }
        stripLineEnd(line);
        return line;
    }

    return askOnTerminal(error);
}

} // namespace pictavo::cli
