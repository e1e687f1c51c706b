#pragma once

// Failures and crashes injected at every system call of the file-output layer, and the walk of
// one writer through all of them. Qt-free: the codec tests use it too.
#include "file_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pictavo::fileio::seam {

/// Calls by name in a test's messages.
inline void PrintTo(Call call, std::ostream* out) {
    static const char* const kNames[] = {"Open",       "Chmod",     "Write",  "Sync",
                                         "Close",      "Rename",    "Unlink", "OpenFolder",
                                         "SyncFolder", "MakeFolder"};
    *out << kNames[static_cast<int>(call)];
}

} // namespace pictavo::fileio::seam

namespace pictavo::test {

/// The errors a full or failing disk gives.
inline constexpr int kDiskErrors[] = {ENOSPC, EIO, EDQUOT, EFBIG};

/// Installs the layer's fault hook for its lifetime. Count only counts; Fail makes call `at`
/// (from 1) fail with `error`; Crash stops the disk at call `at`: that call and every later one
/// fails without being made, so the files are left as a process that died there leaves them.
/// Closing still happens, as the system closes a dead process's files.
class FileFaults {
public:
    enum class Mode { Count, Fail, Crash };

    explicit FileFaults(Mode mode = Mode::Count, unsigned at = 0, int error = EIO) {
        mode_ = mode;
        at_ = at;
        error_ = error;
        count_ = 0;
        calls_.clear();
        fileio::seam::setFaultHook(&hook);
    }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;
    ~FileFaults() { fileio::seam::setFaultHook(nullptr); }

    /// The calls seen so far, in order.
    static std::vector<fileio::seam::Call> calls() { return calls_; }

private:
    static int hook(fileio::seam::Call call) {
        const unsigned n = ++count_;
        if (mode_ == Mode::Count) {
            calls_.push_back(call); // counting runs make their calls one after another
            return 0;
        }
        if (mode_ == Mode::Fail)
            return n == at_ ? error_ : 0;
        if (n < at_ || call == fileio::seam::Call::Close)
            return 0;
        return EIO;
    }

    static inline Mode mode_ = Mode::Count;
    static inline unsigned at_ = 0;
    static inline int error_ = 0;
    static inline std::atomic<unsigned> count_{0};
    static inline std::vector<fileio::seam::Call> calls_;
};

/// The layer's temporaries in `folder`.
inline std::vector<std::string> temporariesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(fileio::kTemporaryPrefix, 0) == 0)
            names.push_back(name);
    }
    return names;
}

/// Makes the temporaries in `folder` look as if they had been left there two minutes ago.
inline void ageTemporaries(const std::filesystem::path& folder) {
    for (const std::string& name : temporariesIn(folder)) {
        const auto path = folder / name;
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                                   std::chrono::minutes(2));
    }
}

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// One writer under test, writing a new file over a target that holds `oldBytes`.
struct Writer {
    std::filesystem::path folder;
    std::filesystem::path target;
    std::string oldBytes;
    /// Whether the bytes are the whole new file.
    std::function<bool(const std::string&)> isNew;
    /// Puts the old target back and anything else of an earlier run away.
    std::function<void()> reset;
    /// Runs the write: nothing on success, else what it told the user (which must say something).
    std::function<std::optional<std::string>()> write;
};

/// How many points a walk went through.
struct WalkCounts {
    unsigned failurePoints = 0; ///< calls failed, each with every disk error
    unsigned crashPoints = 0;
};

/// For every system call N of a typical write: fails call N with each disk error and checks that
/// the writer says so, the old file is as it was and no temporary is left (a failure after the
/// new file is in place, in syncing the folder, is no failure of the write); then crashes at N
/// and checks that the target is the whole old or the whole new file and that a later write
/// removes the stale temporary.
inline WalkCounts walkFailuresAndCrashes(const Writer& writer) {
    using fileio::seam::Call;
    writer.reset();
    std::vector<Call> calls;
    {
        FileFaults counting;
        const auto outcome = writer.write();
        EXPECT_FALSE(outcome) << *outcome;
        calls = FileFaults::calls();
    }
    EXPECT_TRUE(writer.isNew(fileBytes(writer.target))) << "the write itself";
    unsigned renameAt = 0;
    for (unsigned i = 0; i < calls.size(); ++i)
        if (calls[i] == Call::Rename)
            renameAt = i + 1;
    EXPECT_GT(renameAt, 0u) << "no rename: the target was not replaced";

    WalkCounts counts;
    const auto total = static_cast<unsigned>(calls.size());
    for (unsigned n = 1; n <= total; ++n) {
        for (int error : kDiskErrors) {
            SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(total) +
                         " fails: " + std::strerror(error));
            writer.reset();
            std::optional<std::string> outcome;
            {
                FileFaults fail(FileFaults::Mode::Fail, n, error);
                outcome = writer.write();
            }
            if (n <= renameAt) {
                EXPECT_TRUE(outcome);
                if (outcome)
                    EXPECT_FALSE(outcome->empty()) << "a failure without a message";
                EXPECT_EQ(fileBytes(writer.target), writer.oldBytes);
            } else {
                EXPECT_FALSE(outcome);
                EXPECT_TRUE(writer.isNew(fileBytes(writer.target)));
            }
            EXPECT_EQ(temporariesIn(writer.folder), std::vector<std::string>{});
        }
        ++counts.failurePoints;
    }

    for (unsigned n = 1; n <= total; ++n) {
        SCOPED_TRACE("crash at call " + std::to_string(n) + " of " + std::to_string(total));
        writer.reset();
        {
            FileFaults crash(FileFaults::Mode::Crash, n);
            writer.write();
        }
        const std::string left = fileBytes(writer.target);
        EXPECT_TRUE(left == writer.oldBytes || writer.isNew(left)) << "a mix of both";
        if (n > renameAt)
            EXPECT_TRUE(writer.isNew(left));
        // A later run, in a process of its own, clears what the crash left once it is stale.
        ageTemporaries(writer.folder);
        fileio::seam::forgetSweptFolders();
        const auto later = writer.write();
        EXPECT_FALSE(later) << *later;
        EXPECT_EQ(temporariesIn(writer.folder), std::vector<std::string>{});
        ++counts.crashPoints;
    }
    return counts;
}

/// Lowers this process's file size limit (`ulimit -f`) for its lifetime: a write past it fails
/// with EFBIG on the real file system, also for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

/// What a command writes to stderr while it runs in this process.
class CapturedStderr {
public:
    CapturedStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        char name[] = "/tmp/pictavo_stderr_XXXXXX";
        fd_ = ::mkstemp(name);
        ::unlink(name);
        ::dup2(fd_, 2);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;
    ~CapturedStderr() { restore(); }

    std::string text() {
        restore();
        std::string text;
        ::lseek(fd_, 0, SEEK_SET);
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
        }
    }
    int saved_ = -1;
    int fd_ = -1;
};

} // namespace pictavo::test
