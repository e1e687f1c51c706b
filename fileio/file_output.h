#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace pictavo::fileio {

/// Whether the new content is on the disk before it replaces the old file.
enum class Durability { Synced, Unsynced };

/// Who may read the file written: as the umask allows (and, over an existing file, as that file
/// allowed), or its owner alone, as for a cache that others must not change.
enum class Access { Usual, OwnerOnly };

// Failures of our own, beside the system's errno values (which are positive).
/// The target exists but is a block device or socket: neither replaced nor written into.
inline constexpr int kUnsupportedTarget = -1;
/// The target is a pipe that no process reads from: writing would wait forever.
inline constexpr int kPipeWithoutReader = -2;
/// The output names the input file (through any path, link or hard link).
inline constexpr int kOutputIsInput = -3;

/// A short English description of an error that the functions here return.
std::string errorText(int error);

/// Every temporary is named this and six more characters, in the target's folder.
inline constexpr char kTemporaryPrefix[] = ".pictavo-save-";

/// The one way Pictavo writes a user's file. A regular file (or a new name) is written to a
/// temporary beside it and renamed over it on commit(), so the target is either the old file or
/// the whole new one, and an existing file keeps its permission bits. A symbolic link is replaced
/// by the new file; the file it pointed to stays as it was. A character device or a pipe can't be
/// replaced: it is written into directly (a pipe only while something reads from it).
///
/// Functions return 0 or an error (errno or one of the k... values). After an error the output is
/// discarded: the temporary is gone and the target untouched. An output that is not committed is
/// discarded when it is destroyed.
///
/// Temporaries are registered for removal on SIGINT and SIGTERM (see live_temporaries.h), and
/// those of an earlier run that died, older than a minute, are removed from a folder the first
/// time a process writes there.
class FileOutput {
public:
    FileOutput() = default;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    ~FileOutput();

    int open(const std::filesystem::path& target, Durability durability = Durability::Unsynced,
             Access access = Access::Usual);
    int write(const void* data, std::size_t size);
    int commit();
    void discard() noexcept;

    bool isOpen() const { return fd_ >= 0; }
    /// False when the target is a device or pipe written into directly.
    bool replaces() const { return !temporary_.empty(); }

private:
    int openDirect(int fileType);

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int liveSlot_ = -1;
    Durability durability_ = Durability::Unsynced;
};

/// Writes `size` bytes as the whole content of `target` through a FileOutput; 0 or the error.
int writeWholeFile(const std::filesystem::path& target, const void* data, std::size_t size,
                   Durability durability = Durability::Unsynced, Access access = Access::Usual);

/// Makes `folder` and every missing folder above it (as `mkdir -p`, mode 0777 narrowed by the
/// umask); 0 when it is a folder already. Synced, each folder made reaches the disk: the folder
/// that holds it is synced after it, as a renamed file's is. A failure to sync is not one of
/// the call, since the folder is there by then.
int makeFolders(const std::filesystem::path& folder, Durability durability = Durability::Unsynced);

/// Whether both names lead to the same existing file (device and inode, links followed).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace pictavo::fileio

namespace pictavo::fileio::seam {

/// The system calls that FileOutput makes, in the order of a write that succeeds.
enum class Call {
    Open,
    Chmod,
    Write,
    Sync,
    Close,
    Rename,
    Unlink,
    OpenFolder,
    SyncFolder,
    MakeFolder
};

/// For tests only. When set, called before each system call of the layer: a non-zero return is
/// taken as the call's errno and the call is not made. Unset in production, where it costs one
/// load and a branch per call.
using FaultHook = int (*)(Call call);
void setFaultHook(FaultHook hook) noexcept;

/// For tests only: the process behaves as if new, sweeping each folder again on its first write.
void forgetSweptFolders();

/// How long a temporary must have been left alone before a later run removes it.
inline constexpr int kStaleSeconds = 60;

} // namespace pictavo::fileio::seam
