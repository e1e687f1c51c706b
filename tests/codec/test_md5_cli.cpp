// Runs of the pictavo-cli command, as a user would type them.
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

namespace {

/// One run of pictavo-cli: exit status and what it wrote.
struct CliRun {
    int status = -1;
    std::string out, err;
};

/// Runs pictavo-cli with `args` in a new session (no terminal to ask a pass phrase on), with
/// PICTAVO_PASSPHRASE unset unless `passphrase` is given.
CliRun runCli(const std::vector<std::string>& args,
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

/// A scratch folder for one test.
class Md5CliFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("pictavo_cli_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path dir_;
};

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
