// pictavo-cli aes, run as a separate process.

#include "rijndael.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pictavo::codec::cRijndael;
using Bytes = cRijndael::ByteArray;

// status keeps -1 unless the process exits normally, so a run killed by a signal cannot pass for
// one of the exit codes the tests expect.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, just like an
// empty file.
std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Runs pictavo-cli with `args` and the environment `env` (NAME=value entries, nothing else).
Result runCli(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const fs::path& dir) {
    const std::string outFile = (dir / "stdout.txt").string();
    const std::string errFile = (dir / "stderr.txt").string();
    std::fflush(stdout); // the child must not repeat what is still buffered here
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Output goes to files rather than pipes, so the child cannot block on a full pipe while
        // the parent waits. Reads from stdin hit the end at once. On failure _exit leaves without
        // running the test program's exit handlers in the child.
        if (!std::freopen(outFile.c_str(), "w", stdout) ||
            !std::freopen(errFile.c_str(), "w", stderr) || !std::freopen("/dev/null", "r", stdin))
            ::_exit(127);
        ::setsid(); // no controlling terminal: a missing pass phrase cannot be asked for
        // argv[0] is the program and "aes" is fixed, so `args` starts with the subcommand. The
        // pointers borrow from the strings in `args`, which stay alive until execve replaces the
        // process; the casts only satisfy its signature.
        std::vector<char*> argv{const_cast<char*>(PICTAVO_CLI), const_cast<char*>("aes")};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Built from `env` alone, so a pass phrase set in the shell that runs the tests cannot
        // change a result.
        std::vector<char*> envp;
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        ::execve(PICTAVO_CLI, argv.data(), envp.data());
        ::_exit(127);
    }
    // Waiting comes before reading: both output files are complete only once the child has ended.
    // A status of 127 means that a redirection or execve failed.
    int status = 0;
    ::waitpid(pid, &status, 0);
    Result r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

// Names given to path() and write() are resolved under dir_, where runCli also puts stdout.txt and
// stderr.txt, so a test must not use those two names for its own files.
class RijndaelCliTest : public pictavo::test::ScratchDir {
protected:
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // The default environment supplies a pass phrase that is not plain ASCII; passing {} runs
    // without one. The next run overwrites the output files, but a Result holds copies and stays
    // valid.
    Result run(const std::vector<std::string>& args,
               const std::vector<std::string>& env = {"PICTAVO_PASSPHRASE=秘密 phrase"}) {
        return runCli(args, env, dir_);
    }
    // The temporary stream closes at the end of the statement, so the data is on file before a
    // child opens it. Binary mode keeps \r\n and zero bytes as given.
    void write(const char* name, const std::string& data) const {
        std::ofstream(path(name), std::ios::binary) << data;
    }
};

TEST_F(RijndaelCliTest, FilesRoundTripAndMatchTheLibrary) {
    // 5000 bytes are 312 blocks of 16 and 8 bytes over, so the last block is a partial one. The
    // fixed seed gives the same bytes in each run.
    std::string data(5000, '\0');
    std::mt19937 rng(1);
    for (auto& c : data)
        c = static_cast<char>(rng());
    write("plain", data);
    for (const char* bits : {"128", "192", "256"}) {
        SCOPED_TRACE(bits);
        ASSERT_EQ(run({"encrypt", path("plain"), path("cipher"), "--key-bits", bits}).status, 0);

        // The library gets the pass phrase as UTF-16 while the command reads UTF-8 from its
        // environment; the files agree only if both arrive at the same key.
        cRijndael lib;
        lib.SetCipherKeyString(u"秘密 phrase", std::stoi(bits));
        Bytes expected;
        lib.ArrayEncrypt(Bytes(data.begin(), data.end()), expected, 1);
        EXPECT_EQ(slurp(path("cipher")), std::string(expected.begin(), expected.end()));

        // Decrypt names the destination first and the source second, the reverse of encrypt. This
        // call also covers the --key-bits=N spelling and an option placed before the file names.
        const Result r =
            run({"decrypt", "--key-bits=" + std::string(bits), path("back"), path("cipher")});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(path("back")), data);
    }
}

TEST_F(RijndaelCliTest, PassPhraseFileAndRawKeyFromTheEnvironment) {
    write("plain", "some data");
    // Only the first line counts, without its \r\n: c2 must equal c1, whose phrase came from the
    // environment.
    write("phrase", "秘密 phrase\r\nsecond line\n");
    ASSERT_EQ(run({"encrypt", path("plain"), path("c1")}).status, 0);
    ASSERT_EQ(
        run({"encrypt", path("plain"), path("c2"), "--passphrase-file", path("phrase")}, {}).status,
        0);
    EXPECT_EQ(slurp(path("c1")), slurp(path("c2")));

    // 48 hex digits are 24 bytes, the 192 bits asked for. The loop below builds the same key, 0x00
    // to 0x17.
    const std::string keyHex = "000102030405060708090a0b0c0d0e0f1011121314151617";
    ASSERT_EQ(run({"encrypt", path("plain"), path("c3"), "--key-hex", "--key-bits", "192"},
                  {"PICTAVO_KEY_HEX=" + keyHex})
                  .status,
              0);
    cRijndael lib;
    Bytes key;
    for (int i = 0; i < 24; ++i)
        key.push_back(static_cast<std::uint8_t>(i));
    lib.SetCipherKey(key, 192);
    Bytes expected;
    lib.ArrayEncrypt(Bytes{'s', 'o', 'm', 'e', ' ', 'd', 'a', 't', 'a'}, expected, 1);
    EXPECT_EQ(slurp(path("c3")), std::string(expected.begin(), expected.end()));
}

TEST_F(RijndaelCliTest, DecryptChecksFail) {
    write("plain", "twenty-one bytes long");
    ASSERT_EQ(run({"encrypt", path("plain"), path("cipher")}).status, 0);
    // The target exists beforehand, so the checks below show that a failed decryption neither
    // empties nor replaces it.
    write("back", "untouched");

    // A wrong pass phrase: 15 in 16 pass phrases break the length byte; this one does.
    Result r = run({"decrypt", path("back"), path("cipher")}, {"PICTAVO_PASSPHRASE=wrong"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("Wrong key or keysize?"), std::string::npos);
    EXPECT_EQ(slurp(path("back")), "untouched");

    // 20 bytes are one block and 4 bytes over. This is a file error with status 1, unlike the
    // failed key check above with status 3.
    write("odd", std::string(20, 'x'));
    r = run({"decrypt", path("back"), path("odd")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("File Size Error - ciphertext file not a multiple of block size"),
              std::string::npos);
    EXPECT_EQ(run({"encrypt", path("absent"), path("cipher")}).status, 1);
    EXPECT_EQ(slurp(path("back")), "untouched");
}

TEST_F(RijndaelCliTest, TextsRoundTripAsHex) {
    Result enc = run({"encrypt-text", "转账 100 元", "--group-bits", "32"});
    ASSERT_EQ(enc.status, 0) << enc.err;
    // "转账 100 元" is 11 GBK bytes: one block, four groups of 8 digits.
    ASSERT_EQ(enc.out.size(), 39u);
    // Groups are separated by two spaces: 32 digits, three separators and the line end make 39
    // characters, and the first separator starts at offset 8.
    EXPECT_EQ(enc.out.substr(8, 2), "  ");

    // The output is passed back whole, so decryption has to skip the separators and the line end.
    Result dec = run({"decrypt-text", enc.out});
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(dec.out, "转账 100 元\n");

    // The same text in UTF-8 bytes instead of GBK.
    enc = run({"--codepage", "UTF-8", "encrypt-text", "--key-bits", "256", "--", "--é--"});
    ASSERT_EQ(enc.status, 0) << enc.err;
    // The text itself starts with dashes and was taken as text because a lone -- came before it.
    // Key size and code page must be repeated, as the hex text is all that is handed over.
    dec = run({"decrypt-text", enc.out, "--key-bits", "256", "--codepage", "UTF-8"});
    EXPECT_EQ(dec.out, "--é--\n");

    cRijndael lib;
    EXPECT_EQ(run({"encrypt-text", "abc"}).out,
              lib.StringEncrypt("abc", "秘密 phrase", 128, 128) + "\n");
}

TEST_F(RijndaelCliTest, TextDecryptFailures) {
    const Result enc = run({"encrypt-text", "hello there"});
    ASSERT_EQ(enc.status, 0);

    // The format has no check: a wrong pass phrase or key size gives other text, not an error.
    Result r = run({"decrypt-text", enc.out}, {"PICTAVO_PASSPHRASE=wrong"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out, "hello there\n");
    r = run({"decrypt-text", enc.out, "--key-bits", "256"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out, "hello there\n");

    // Bad input, unlike a wrong key, is detected: first characters that are not hex digits, then
    // 30 digits, which make 15 bytes, one short of a block.
    r = run({"decrypt-text", "xyz"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "错误：非十六进制数据！\n");
    r = run({"decrypt-text", std::string(30, 'a')});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ciphertext size not a multiple of block size\n");
}

TEST_F(RijndaelCliTest, DecryptedTextsComeBackWhateverCharactersTheyHold) {
    // "a\x01" and "b" are separate literals because a hex escape takes in all hex digits that
    // follow: joined, they would be the single character \x1b.
    const std::vector<std::string> texts = {
        "a\x01"
        "b",
        "\x1b[31mred\x1b[0m",
        "del\x7f",
        "tab\tand\nline end\r\n",
        "红包\x02\x03\x04",
        "  spaces around  ",
        std::string(40, '\x1f'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const Result enc = run({"encrypt-text", "--", text});
        ASSERT_EQ(enc.status, 0) << enc.err;
        const Result dec = run({"decrypt-text", enc.out});
        EXPECT_EQ(dec.status, 0) << dec.err;
        EXPECT_EQ(dec.out, text + "\n");
    }
}

TEST_F(RijndaelCliTest, UsageErrors) {
    write("plain", "x");
    // These run with the default pass phrase, so a status of 2 comes from the arguments and not
    // from a missing phrase. The empty entry runs "aes" with no subcommand.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"encrypt", path("plain")},
        {"encrypt", path("plain"), path("c"), "--key-bits", "160"},
        {"encrypt", path("plain"), path("c"), "--key-bits"},
        {"encrypt", path("plain"), path("c"), "--bogus"},
        {"encrypt-text", "a", "b"},
        {"encrypt-text", "a", "--group-bits", "x"},
        {"encrypt-text", "a", "--codepage", "NO-SUCH-PAGE"},
        {"encrypt-text", "a", "--key-hex"},
        {"encrypt", path("plain"), path("c"), "--key-hex"},    // no PICTAVO_KEY_HEX
        {"encrypt", path("plain"), path("c"), "--key-hex=00"}, // keys never on the command line
    };
    for (const auto& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args) << "\n" << r.err;
    }
    // A raw key of the wrong length, and no pass phrase from anywhere.
    EXPECT_EQ(
        run({"encrypt", path("plain"), path("c"), "--key-hex"}, {"PICTAVO_KEY_HEX=0011"}).status,
        2);
    // Nothing in the environment, no phrase file and no terminal: the message has to name the
    // variable to set.
    const Result noPhrase = run({"encrypt", path("plain"), path("c")}, {});
    EXPECT_EQ(noPhrase.status, 2);
    EXPECT_NE(noPhrase.err.find("PICTAVO_PASSPHRASE"), std::string::npos);
    // The encrypt cases above that name an output all use this path, so one check covers them.
    EXPECT_FALSE(fs::exists(path("c")));
}

} // namespace
