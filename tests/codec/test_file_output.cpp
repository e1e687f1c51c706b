// The file commands' outputs: every failure and crash of the file-output layer, outputs that are
// the input, outputs that are not regular files, and permissions. The commands run in this
// process, so that the layer's fault hook reaches them.
#include "cli_text.h"
#include "codec_commands.h"
#include "file_faults.h"
#include "rnd_xor_hash.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using pictavo::test::CapturedStderr;
using pictavo::test::fileBytes;
using pictavo::test::temporariesIn;

namespace {

using Command = int (*)(int, char**);

// The commands run here find their translations beside pictavo-cli, as they do in it.
const bool kProgramFolderSet =
    (pictavo::cli::setProgramFolder(fs::path(PICTAVO_CLI).parent_path().string()), true);

struct CommandRun {
    int status = -1;
    std::string err;
};

CommandRun run(Command command, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    CapturedStderr captured;
    CommandRun result;
    result.status = command(static_cast<int>(args.size()), argv.data());
    result.err = captured.text();
    return result;
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

constexpr char kPassphrase[] = "correct horse";

/// A file command as typed: its words, and which of its two file names it reads.
struct FileCommand {
    const char* label;
    Command command;
    std::vector<std::string> words; ///< before PLAIN and the other file
    bool readsPlain;                ///< encrypt/encode read PLAIN, decrypt/decode the other
    std::size_t plainSize;          ///< big enough for several writes where the command streams
};

const FileCommand kFileCommands[] = {
    {"aes encrypt", pictavo::cli::runAesCommand, {"aes", "encrypt"}, true, 4'500'001},
    {"aes decrypt", pictavo::cli::runAesCommand, {"aes", "decrypt"}, false, 4'500'001},
    {"base64 encode", pictavo::cli::runBase64Command, {"base64", "encode"}, true, 1'000'000},
    {"base64 decode", pictavo::cli::runBase64Command, {"base64", "decode"}, false, 1'000'000},
    {"rndxor encrypt", pictavo::cli::runRndXorCommand, {"rndxor", "encrypt"}, true, 100'000},
    {"rndxor decrypt", pictavo::cli::runRndXorCommand, {"rndxor", "decrypt"}, false, 100'000},
};

class FileCommandOutputs : public pictavo::test::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ::setenv("PICTAVO_PASSPHRASE", kPassphrase, 1);
    }
    void TearDown() override {
        ::unsetenv("PICTAVO_PASSPHRASE");
        ScratchDir::TearDown();
    }

    CommandRun runWith(const FileCommand& c, const std::string& plain, const std::string& other) {
        std::vector<std::string> args = c.words;
        args.push_back(plain);
        args.push_back(other);
        return run(c.command, args);
    }

    /// Makes the file that `c` reads in `input`; what it writes from it is in `expected` (for
    /// rndxor encrypt only its length: the cipher text carries the time).
    void makeInput(const FileCommand& c, const fs::path& input, std::string& expected) {
        const std::string plain = randomBytes(c.plainSize, 7);
        if (c.readsPlain) {
            write(input.filename().string(), plain);
            const auto made = dir_ / "expected.out";
            ASSERT_EQ(runWith(c, input.string(), made.string()).status, 0);
            expected = fileBytes(made);
            fs::remove(made);
            return;
        }
        const auto source = dir_ / "source.plain";
        write(source.filename().string(), plain);
        FileCommand encoding = c;
        encoding.words[1] = c.words[1] == "decrypt" ? "encrypt" : "encode";
        ASSERT_EQ(runWith(encoding, source.string(), input.string()).status, 0);
        fs::remove(source);
        expected = plain;
    }
};

/// rndxor's cipher text differs from run to run: the new file is the one that decrypts back.
bool decryptsTo(const std::string& cipherText, const std::string& plain) {
    const fs::path folder =
        fs::temp_directory_path() / ("pictavo_rndxor_check_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "cipher", std::ios::binary) << cipherText;
    const bool back = pictavo::codec::CRndXorHash().FileDecrypt(folder / "plain", folder / "cipher",
                                                                u"correct horse") ==
                          pictavo::codec::RndXorResult::Ok &&
                      fileBytes(folder / "plain") == plain;
    fs::remove_all(folder);
    return back;
}

TEST_F(FileCommandOutputs, EveryFailureAndCrashOfTheOutputKeepsTheOldFile) {
    for (const FileCommand& c : kFileCommands) {
        SCOPED_TRACE(c.label);
        const fs::path input = dir_ / "input";
        const fs::path output = dir_ / "output";
        std::string expected;
        makeInput(c, input, expected);
        const bool timed = std::string(c.label) == "rndxor encrypt";
        const std::string plain = timed ? fileBytes(input) : std::string();

        pictavo::test::Writer writer;
        writer.folder = dir_;
        writer.target = output;
        writer.oldBytes = "the only copy of an older output\n";
        writer.isNew = [&](const std::string& bytes) {
            return timed ? decryptsTo(bytes, plain) : bytes == expected;
        };
        writer.reset = [&] {
            for (const auto& entry : fs::directory_iterator(dir_))
                if (entry.path() != input)
                    fs::remove(entry.path());
            write("output", writer.oldBytes);
        };
        writer.write = [&]() -> std::optional<std::string> {
            const CommandRun r = c.readsPlain ? runWith(c, input.string(), output.string())
                                              : runWith(c, output.string(), input.string());
            if (r.status == 0)
                return std::nullopt;
            return r.err;
        };
        const auto counts = pictavo::test::walkFailuresAndCrashes(writer);
        std::printf("[ walked   ] %s: %u failure points x %zu errors, %u crash points\n", c.label,
                    counts.failurePoints, std::size(pictavo::test::kDiskErrors),
                    counts.crashPoints);
        fs::remove(input);
    }
}

TEST_F(FileCommandOutputs, OutputThatIsTheInputIsRefusedHoweverItIsNamed) {
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    // The other spellings of "input": relative, through a link, a hard link.
    const std::vector<std::string> spellings = {
        "input", "./input", dir_.string() + "/../" + dir_.filename().string() + "/input", "link",
        "hard"};
    for (const FileCommand& c : kFileCommands) {
        std::string expected;
        makeInput(c, dir_ / "input", expected);
        fs::create_symlink("input", dir_ / "link");
        fs::create_hard_link(dir_ / "input", dir_ / "hard");
        const std::string before = fileBytes(dir_ / "input");
        for (const std::string& output : spellings) {
            SCOPED_TRACE(std::string(c.label) + " -> " + output);
            const CommandRun r =
                c.readsPlain ? runWith(c, "input", output) : runWith(c, output, "input");
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find("is the input file"), std::string::npos) << r.err;
            EXPECT_EQ(fileBytes(dir_ / "input"), before);
            EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
            EXPECT_EQ(temporariesIn(dir_), std::vector<std::string>{});
        }
        for (const char* name : {"input", "link", "hard"})
            fs::remove(dir_ / name);
    }
    fs::current_path(here);
}

/// Reads a FIFO on a thread while a command writes into it. The read end is open before the
/// command starts, so the command finds its reader.
class FifoReader {
public:
    explicit FifoReader(const fs::path& fifo)
        : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)), thread_([this] { readAll(); }) {}
    /// Everything written, once the writer is done.
    std::string received() {
        writerDone_ = true;
        thread_.join();
        ::close(fd_);
        return received_;
    }

private:
    void readAll() {
        char buffer[65536];
        for (;;) {
            const bool done = writerDone_; // read before: what is written by then is in the pipe
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0)
                received_.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 && done)
                return;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int fd_;
    std::atomic<bool> writerDone_{false};
    std::string received_;
    std::thread thread_;
};

TEST_F(FileCommandOutputs, TargetsThatAreNotRegularFilesAreWrittenIntoNeverReplaced) {
    for (const FileCommand& c : kFileCommands) {
        SCOPED_TRACE(c.label);
        const fs::path input = dir_ / "input";
        std::string expected;
        makeInput(c, input, expected);
        const auto runTo = [&](const std::string& output) {
            return c.readsPlain ? runWith(c, input.string(), output)
                                : runWith(c, output, input.string());
        };

        // A device: /dev/null stays the device (which root could otherwise replace).
        EXPECT_EQ(runTo("/dev/null").status, 0);
        EXPECT_TRUE(fs::is_character_file("/dev/null"));

        // A pipe that nothing reads: refused at once rather than waiting for a reader.
        const fs::path fifo = dir_ / "pipe";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const CommandRun unread = runTo(fifo.string());
        EXPECT_EQ(unread.status, 1);
        EXPECT_NE(unread.err.find("no program reads from the pipe"), std::string::npos)
            << unread.err;
        EXPECT_TRUE(fs::is_fifo(fifo));

        // A pipe with a reader gets the whole output.
        FifoReader reader(fifo);
        EXPECT_EQ(runTo(fifo.string()).status, 0);
        const std::string received = reader.received();
        if (std::string(c.label) != "rndxor encrypt")
            EXPECT_EQ(received, expected);
        else
            EXPECT_EQ(received.size(), expected.size());
        EXPECT_TRUE(fs::is_fifo(fifo));
        EXPECT_EQ(temporariesIn(dir_), std::vector<std::string>{});
        fs::remove(fifo);
        fs::remove(input);
    }
}

TEST_F(FileCommandOutputs, ReplacedFilesKeepTheirModeAndLinksAreReplacedNotFollowed) {
    for (const FileCommand& c : kFileCommands) {
        SCOPED_TRACE(c.label);
        const fs::path input = dir_ / "input";
        std::string expected;
        makeInput(c, input, expected);
        const auto runTo = [&](const fs::path& output) {
            return c.readsPlain ? runWith(c, input.string(), output.string())
                                : runWith(c, output.string(), input.string());
        };
        const fs::path secret = write("secret", "old");
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        EXPECT_EQ(runTo(secret).status, 0);
        struct stat st {};
        ASSERT_EQ(::stat(secret.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(fileBytes(secret).size(), expected.size());

        const fs::path pointed = write("pointed", "stays");
        fs::create_symlink("pointed", dir_ / "link");
        EXPECT_EQ(runTo(dir_ / "link").status, 0);
        EXPECT_FALSE(fs::is_symlink(dir_ / "link"));
        EXPECT_EQ(fileBytes(dir_ / "link").size(), expected.size());
        EXPECT_EQ(fileBytes(pointed), "stays");
        for (const char* name : {"input", "secret", "pointed", "link"})
            fs::remove(dir_ / name);
    }
}

} // namespace
