// What every pictavo-cli command answers to --help, and where the cipher commands take their pass
// phrase from.
#include "cli_run.h"

#include <pty.h>
#include <sys/stat.h>
#include <termios.h>

#include <chrono>
#include <thread>

namespace {

using pictavo::test::CliRun;
using pictavo::test::runCli;

class PassphraseSources : public pictavo::test::CliFiles {};

/// Runs pictavo-cli on a new pseudo-terminal, answers its pass-phrase prompt with `answer` and
/// returns the exit status.
int runAnsweringPrompt(const std::vector<std::string>& args, const std::string& answer) {
    // The parent's side of the terminal. The child gets the other side as its standard input,
    // output and error and as its controlling terminal, which a run through runCli lacks.
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        ::unsetenv("PICTAVO_PASSPHRASE");
        std::vector<char*> argv{const_cast<char*>(PICTAVO_CLI)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(PICTAVO_CLI, argv.data());
        ::_exit(127);
    }
    // The prompt may arrive split over several reads, so the search runs over everything received
    // so far.
    std::string seen;
    char buffer[256];
    while (seen.find("Pass phrase: ") == std::string::npos) {
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        // When the child ends without asking, Linux reports an error on this side rather than an
        // end of file; both stop the wait.
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    // Switching echo off flushes what was typed before, so answer only once it is off.
    for (termios mode{}; ::tcgetattr(terminal, &mode) == 0 && (mode.c_lflag & ECHO);)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The line end completes the input line, so an empty answer still sends one character and the
    // child's read returns.
    const std::string line = answer + "\n";
    EXPECT_EQ(::write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    // Reads on until the child closes its side, so that it cannot block on a full terminal buffer
    // while waitpid waits for it.
    while (::read(terminal, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(terminal);
    // A child ended by a signal gives -1, and 127 means that the command could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(CliHelp, EveryCommandAnswersHelpOnStdout) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, "usage: pictavo-cli <command>"},
        {{"-h"}, "usage: pictavo-cli <command>"},
        {{"md5", "--help"}, "usage: pictavo-cli md5"},
        {{"base64", "-h"}, "usage: pictavo-cli base64"},
        {{"aes", "--help"}, "usage: pictavo-cli aes"},
        {{"aes", "-h"}, "usage: pictavo-cli aes"},
        {{"aes", "decrypt-text", "--help"}, "usage: pictavo-cli aes"},
        {{"rndxor", "--help"}, "usage: pictavo-cli rndxor"},
        {{"rndxor", "encrypt", "-h"}, "usage: pictavo-cli rndxor"},
        {{"render", "--help"}, "usage: pictavo-cli render"},
        {{"screens", "--help"}, "usage: pictavo-cli screens"},
        {{"screens", "-h"}, "usage: pictavo-cli screens"},
    };
    for (const auto& [args, usage] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the rest of the help text is free to change.
        EXPECT_EQ(run.out.rfind(usage, 0), 0u) << run.out;
        // Help that was asked for is a result, so nothing may go to the error output, unlike the
        // usage text after a wrong command line.
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliHelp, VersionIsPrinted) {
    const CliRun run = runCli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "pictavo-cli V" PICTAVO_PROJECT_VERSION "\n");
}

TEST_F(PassphraseSources, FileFirstThenEnvironmentAndNeverEmpty) {
    // The cases that use this file succeed with "right", so only its first line may count, without
    // its line end.
    write("phrase", "right\nsecond line\n");
    write("empty", "");
    write("blank-first-line", "\nright\n");
    std::filesystem::create_directory(path("folder"));
    write("unreadable", "right\n");
    ::chmod(path("unreadable").c_str(), 0);
    // Root may read a file whatever its mode, so the case below expects success there and status 1
    // for other users.
    const bool rootReadsAnything = ::access(path("unreadable").c_str(), R_OK) == 0;

    struct Case {
        const char* what;
        // No value leaves the variable unset, while "" sets it to an empty text, which is refused
        // with its own message.
        std::optional<std::string> environment;
        std::string file; // "" for no --passphrase-file
        int status;
        // An empty text is found in any output, so "" here checks nothing about the error.
        const char* errorPart;
    };
    const Case cases[] = {
        {"the file wins over the environment", "wrong", "phrase", 0, ""},
        {"the environment alone", "right", "", 0, ""},
        {"an empty variable", "", "", 2, "PICTAVO_PASSPHRASE is empty"},
        {"a 0-byte file", "right", "empty", 2, "is empty"},
        {"a file whose first line is empty", std::nullopt, "blank-first-line", 2, "is empty"},
        {"a missing file", "right", "missing", 1, "not found"},
        {"a folder", "right", "folder", 1, "cannot read the pass phrase file"},
        {"an unreadable file", "right", "unreadable", rootReadsAnything ? 0 : 1, ""},
    };
    // Made with the pass phrase "right"; a wrong one fails the check of each command.
    const std::vector<std::vector<std::string>> commands = {
        {"aes", "decrypt-text", runCli({"aes", "encrypt-text", "text"}, "right").out},
        {"rndxor", "decrypt-text", runCli({"rndxor", "encrypt-text", "text"}, "right").out},
    };
    for (const auto& command : commands) {
        // Where the file is at fault the environment often holds the right phrase, so falling back
        // to it would show up as status 0.
        for (const Case& c : cases) {
            SCOPED_TRACE(command[0] + ": " + c.what);
            // A copy, because the changes below must not carry over to the next case.
            std::vector<std::string> args = command;
            // The cipher text was taken from the command's output, which ends in a line end that
            // is not part of it.
            args.back().pop_back(); // the line end
            if (!c.file.empty()) {
                args.push_back("--passphrase-file");
                args.push_back(path(c.file));
            }
            const CliRun run = runCli(args, c.environment);
            EXPECT_EQ(run.status, c.status) << run.err;
            EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
            if (c.status == 0)
                EXPECT_EQ(run.out, "text\n");
        }
    }
}

// These runs have neither the variable nor a file, so the terminal is the only source left. The
// typed answer shows that status 2 comes from the empty line and not from the prompt itself.
TEST(PassphrasePrompt, AnEmptyAnswerIsRefused) {
    for (const char* command : {"aes", "rndxor"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(runAnsweringPrompt({command, "encrypt-text", "text"}, ""), 2);
        EXPECT_EQ(runAnsweringPrompt({command, "encrypt-text", "text"}, "typed"), 0);
    }
}
