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
class Base64CliFiles : public ::testing::Test {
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

TEST(Base64Cli, Texts) {
    auto run = runCli({"base64", "encode", "--text", "中文"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1tDOxA==\n");
    EXPECT_EQ(runCli({"base64", "decode", "--text", "1tDOxA=="}).out, "中文\n");
    EXPECT_EQ(runCli({"base64", "encode", "--codepage", "UTF-8", "--text", "中文"}).out,
              "5Lit5paH\n");
    EXPECT_EQ(runCli({"base64", "decode", "--text", "Zm9vYmFy"}).out, "foobar\n");
    auto bad = runCli({"base64", "decode", "--text", "Zm9vYm"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("not Base64"), std::string::npos) << bad.err;
}

TEST_F(Base64CliFiles, Base64FilesPlainFileFirst) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7);
    write("plain", bytes);
    auto enc = runCli({"base64", "encode", path("plain"), path("enc")});
    EXPECT_EQ(enc.status, 0) << enc.err;
    EXPECT_EQ(read("enc").size(), 1336u);  // 4 * ceil(1000 / 3), no line end
    write("back", std::string(5000, 'x')); // longer: replaced whole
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
