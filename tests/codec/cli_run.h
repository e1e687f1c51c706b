#pragma once

// Runs of the pictavo-cli command, as a user would type them, and a scratch folder per test.
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace pictavo::test {

/// One run of pictavo-cli: exit status and what it wrote.
struct CliRun {
    int status = -1;
    std::string out, err;
};

/// Runs pictavo-cli with `args` in a new session (no terminal to ask a pass phrase on), with
/// PICTAVO_PASSPHRASE unset unless `passphrase` is given.
inline CliRun runCli(const std::vector<std::string>& args,
                     const std::optional<std::string>& passphrase = std::nullopt) {
    char outName[] = "/tmp/pictavo_cli_out_XXXXXX";
    char errName[] = "/tmp/pictavo_cli_err_XXXXXX";
    int outFd = ::mkstemp(outName);
    int errFd = ::mkstemp(errName);
    CliRun run;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        int nullFd = ::open("/dev/null", O_RDONLY);
        ::dup2(nullFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        if (passphrase)
            ::setenv("PICTAVO_PASSPHRASE", passphrase->c_str(), 1);
        else
            ::unsetenv("PICTAVO_PASSPHRASE");
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(PICTAVO_CLI));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(PICTAVO_CLI, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](int fd) {
        std::string s;
        ::lseek(fd, 0, SEEK_SET);
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            s.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        return s;
    };
    run.out = slurp(outFd);
    run.err = slurp(errFd);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}

/// A scratch folder for one test, addressed by file names.
class CliFiles : public ScratchDir {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) {
        return ScratchDir::write(name, bytes).string();
    }
    std::string read(const std::string& name) const { return ScratchDir::read(path(name)); }
};

} // namespace pictavo::test
