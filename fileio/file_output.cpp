#include "file_output.h"

#include "live_temporaries.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pictavo::fileio {

namespace {

std::atomic<seam::FaultHook> faultHook{nullptr};

/// Runs the system call `call` unless the test seam fails it; -1 with errno set on failure.
template <typename SystemCall> auto guarded(seam::Call call, SystemCall&& systemCall) {
    if (const seam::FaultHook hook = faultHook.load(std::memory_order_relaxed)) [[unlikely]] {
        if (const int error = hook(call)) {
            errno = error;
            return decltype(systemCall())(-1);
        }
    }
    return systemCall();
}

std::string folderOf(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}

constexpr std::size_t kRandomLength = 6;

bool isOurTemporaryName(const char* name) {
    const std::size_t prefixLength = sizeof kTemporaryPrefix - 1;
    return std::strncmp(name, kTemporaryPrefix, prefixLength) == 0 &&
           std::strlen(name) == prefixLength + kRandomLength;
}

std::string randomName() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand random{std::random_device{}() ^
                                         static_cast<unsigned>(::getpid())};
    std::string name = kTemporaryPrefix;
    for (std::size_t i = 0; i < kRandomLength; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

std::mutex sweptMutex;
std::set<std::pair<dev_t, ino_t>> sweptFolders;

/// Removes temporaries that a run which died left in `folder`, once per folder and process.
/// A temporary that is being written is touched all the time, so only old ones go.
void sweepStaleTemporaries(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return;
    {
        std::lock_guard lock(sweptMutex);
        if (!sweptFolders.insert({st.st_dev, st.st_ino}).second)
            return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const time_t staleBefore = std::time(nullptr) - seam::kStaleSeconds;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOurTemporaryName(entry->d_name))
            continue;
        struct stat file {};
        if (::fstatat(::dirfd(dir), entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(file.st_mode) && file.st_mtime < staleBefore)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

/// Brings the folder's entries to the disk; best effort (see the callers).
void syncFolder(const std::string& folder) {
    const int folderFd = guarded(seam::Call::OpenFolder, [&] {
        return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    });
    if (folderFd >= 0) {
        guarded(seam::Call::SyncFolder, [&] { return ::fsync(folderFd); });
        ::close(folderFd);
    }
}

} // namespace

std::string errorText(int error) {
    switch (error) {
    case kUnsupportedTarget:
        return "it is a block device or socket, not a file";
    case kPipeWithoutReader:
        return "no program reads from the pipe";
    case kOutputIsInput:
        return "the output is the input file";
    default:
        return std::strerror(error);
    }
}

FileOutput::~FileOutput() {
    discard();
}

int FileOutput::openDirect(int fileType) {
    // Non-blocking, so that a pipe without a reader fails at once instead of waiting for one.
    fd_ = guarded(seam::Call::Open,
                  [&] { return ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); });
    if (fd_ < 0)
        return errno == ENXIO && S_ISFIFO(fileType) ? kPipeWithoutReader : errno;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return 0;
}

int FileOutput::open(const std::filesystem::path& target, Durability durability, Access access) {
    discard();
    target_ = target.string();
    durability_ = durability;
    temporary_.clear();

    bool existing = false;
    // Narrowed by the umask, as for any new file.
    mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    struct stat link {};
    if (::lstat(target_.c_str(), &link) == 0) {
        struct stat st = link;
        if (S_ISLNK(link.st_mode) && ::stat(target_.c_str(), &st) != 0)
            st = link; // a dangling link is replaced like any other
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
            return openDirect(static_cast<int>(st.st_mode));
        if (S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode))
            return kUnsupportedTarget;
        // A regular file keeps its mode; a link is replaced by a new file of the usual mode.
        if (S_ISREG(link.st_mode)) {
            existing = true;
            if (access == Access::Usual)
                mode = link.st_mode & 0777;
        }
    } else if (errno != ENOENT) {
        return errno;
    }

    const std::string folder = folderOf(target_);
    sweepStaleTemporaries(folder);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = folder + '/' + randomName();
        // Registered first, so that no moment passes with the file made but not known.
        sigset_t savedMask;
        const int slot = beginTemporary(temporary_.c_str(), &savedMask);
        if (slot == kProcessEnding) {
            endTemporary(slot, false, &savedMask);
            temporary_.clear();
            return EINTR;
        }
        fd_ = guarded(seam::Call::Open, [&] {
            return ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        });
        const int error = errno;
        endTemporary(slot, fd_ >= 0, &savedMask);
        liveSlot_ = fd_ >= 0 ? slot : -1;
        if (fd_ < 0) {
            if (error != EEXIST) {
                temporary_.clear();
                return error;
            }
        }
    }
    if (fd_ < 0) {
        temporary_.clear();
        return EEXIST;
    }
    // The umask may have narrowed an existing file's bits.
    if (existing && guarded(seam::Call::Chmod, [&] { return ::fchmod(fd_, mode); }) != 0) {
        const int error = errno;
        discard();
        return error;
    }
    return 0;
}

int FileOutput::write(const void* data, std::size_t size) {
    if (fd_ < 0)
        return EBADF;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written =
            guarded(seam::Call::Write, [&] { return ::write(fd_, bytes, size); });
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            discard();
            return error;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int FileOutput::commit() {
    if (fd_ < 0)
        return EBADF;
    if (!replaces()) {
        const int fd = std::exchange(fd_, -1);
        return guarded(seam::Call::Close, [&] { return ::close(fd); }) == 0 ? 0 : errno;
    }
    if (durability_ == Durability::Synced &&
        guarded(seam::Call::Sync, [&] { return ::fsync(fd_); }) != 0) {
        const int error = errno;
        discard();
        return error;
    }
    // A file system may report a failed write only at close (NFS, quotas).
    const int fd = std::exchange(fd_, -1);
    if (guarded(seam::Call::Close, [&] { return ::close(fd); }) != 0) {
        const int error = errno;
        discard();
        return error;
    }
    if (guarded(seam::Call::Rename,
                [&] { return ::rename(temporary_.c_str(), target_.c_str()); }) != 0) {
        const int error = errno;
        discard();
        return error;
    }
    // Only now: until the rename a signal must still remove the temporary.
    unregisterTemporary(std::exchange(liveSlot_, -1));
    temporary_.clear();
    // The rename itself reaches the disk with the folder. The file is in place by now, so a
    // failure here can't be undone and isn't one of the save.
    if (durability_ == Durability::Synced)
        syncFolder(folderOf(target_));
    return 0;
}

void FileOutput::discard() noexcept {
    if (fd_ >= 0) {
        const int fd = std::exchange(fd_, -1);
        guarded(seam::Call::Close, [&] { return ::close(fd); });
    }
    if (!temporary_.empty()) {
        guarded(seam::Call::Unlink, [&] { return ::unlink(temporary_.c_str()); });
        temporary_.clear();
    }
    unregisterTemporary(std::exchange(liveSlot_, -1));
}

int writeWholeFile(const std::filesystem::path& target, const void* data, std::size_t size,
                   Durability durability, Access access) {
    FileOutput out;
    if (const int error = out.open(target, durability, access))
        return error;
    if (const int error = out.write(data, size))
        return error;
    return out.commit();
}

int makeFolders(const std::filesystem::path& folder, Durability durability) {
    std::string path = folder.string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return ENOENT;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const std::string parent = folderOf(path);
    if (parent != path)
        if (const int error = makeFolders(parent, durability))
            return error;
    if (guarded(seam::Call::MakeFolder, [&] { return ::mkdir(path.c_str(), 0777); }) != 0) {
        const int error = errno;
        // Another process made it meanwhile.
        if (error == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return 0;
        return error;
    }
    // Until its parent is synced, a crash may lose the new folder and all that is in it.
    if (durability == Durability::Synced)
        syncFolder(parent);
    return 0;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace seam {

void setFaultHook(FaultHook hook) noexcept {
    faultHook.store(hook, std::memory_order_relaxed);
}

void forgetSweptFolders() {
    std::lock_guard lock(sweptMutex);
    sweptFolders.clear();
}

} // namespace seam

} // namespace pictavo::fileio
