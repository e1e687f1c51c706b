#include "encrypt_decrypt_io.h"

#include "codec_error.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pictavo::codec::io {

namespace {

[[noreturn]] void raiseOpenError(const std::string& name, int err) {
    if (err == ENOENT || err == ENOTDIR)
        throw CodecError(53, "File not found: " + name);
    throw CodecError(75, "Path/File access error: " + name + " (" + std::strerror(err) + ")");
}

[[noreturn]] void raiseIoError(const std::string& name, int err) {
    throw CodecError(57, "Device I/O error: " + name + " (" + std::strerror(err) + ")");
}

} // namespace

InputFile::InputFile(const std::filesystem::path& path) : name_(path.string()) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        raiseOpenError(name_, errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        int err = errno;
        ::close(fd_);
        raiseIoError(name_, err);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd_);
        raiseOpenError(name_, EISDIR);
    }
    size_ = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

InputFile::~InputFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t InputFile::read(void* buffer, std::size_t capacity) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < capacity) {
        ssize_t n = ::read(fd_, out + done, capacity - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raiseIoError(name_, errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string readWholeFile(const std::filesystem::path& path) {
    InputFile in(path);
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(in.size()));
    std::size_t got = in.read(bytes.data(), bytes.size());
    bytes.resize(got);
    // The file may have grown since it was opened, or not be a regular file.
    char chunk[65536];
    while (std::size_t n = in.read(chunk, sizeof chunk))
        bytes.append(chunk, n);
    return bytes;
}

ReplacementFile::ReplacementFile(const std::filesystem::path& target) : target_(target) {
    std::error_code ec;
    if (std::filesystem::symlink_status(target_, ec).type() ==
        std::filesystem::file_type::symlink) {
        target_ = std::filesystem::weakly_canonical(target_, ec);
        if (ec)
            raiseOpenError(target.string(), ec.value());
    }

    mode_t mode = 0666; // narrowed by the umask, as for any new file
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            raiseOpenError(target_.string(), EISDIR);
        mode = st.st_mode & 07777;
    }

    static std::atomic<unsigned> counter{0};
    thread_local std::minstd_rand random{std::random_device{}()};
    std::filesystem::path dir = target_.parent_path();
    std::string base = "." + target_.filename().string() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix = std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                             std::to_string(random());
        temporary_ = dir / (base + suffix + ".tmp");
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0)
            break;
        if (errno != EEXIST)
            raiseOpenError(target_.string(), errno);
    }
    if (fd_ < 0)
        raiseOpenError(target_.string(), EEXIST);
    // The umask may have narrowed the bits of an existing file's copy.
    if (mode != 0666)
        ::fchmod(fd_, mode);
}

ReplacementFile::~ReplacementFile() {
    discard();
}

void ReplacementFile::discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
    }
}

void ReplacementFile::write(const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            discard();
            raiseIoError(target_.string(), err);
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void ReplacementFile::commit() {
    if (fd_ < 0)
        throw CodecError(1, "ReplacementFile.commit: nothing to commit");
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temporary_.c_str());
        raiseIoError(target_.string(), err);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        int err = errno;
        ::unlink(temporary_.c_str());
        raiseOpenError(target_.string(), err);
    }
}

void replaceFile(const std::filesystem::path& target, const std::string& bytes) {
    ReplacementFile out(target);
    out.write(bytes);
    out.commit();
}

BufferRing::BufferRing(std::size_t count, std::size_t capacity) : capacity_(capacity) {
    buffers_.resize(count);
    for (auto& b : buffers_) {
        b.data.reset(new char[capacity]);
        empty_.push_back(&b);
    }
}

BufferRing::Buffer* BufferRing::acquireEmpty() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || !empty_.empty(); });
    if (stopped_)
        return nullptr;
    Buffer* b = empty_.front();
    empty_.pop_front();
    return b;
}

void BufferRing::pushFull(Buffer* buffer) {
    {
        std::lock_guard lock(mutex_);
        full_.push_back(buffer);
    }
    changed_.notify_all();
}

void BufferRing::finish(std::exception_ptr error) {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        error_ = std::move(error);
    }
    changed_.notify_all();
}

BufferRing::Buffer* BufferRing::popFull() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ || !full_.empty(); });
    if (!full_.empty()) {
        Buffer* b = full_.front();
        full_.pop_front();
        return b;
    }
    if (error_)
        std::rethrow_exception(error_);
    return nullptr;
}

void BufferRing::releaseEmpty(Buffer* buffer) {
    {
        std::lock_guard lock(mutex_);
        empty_.push_back(buffer);
    }
    changed_.notify_all();
}

void BufferRing::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

ReadAhead::ReadAhead(const std::filesystem::path& path, std::size_t pieceSize, std::size_t pieces)
    : file_(path), ring_(pieces, pieceSize) {
    reader_ = std::thread([this] {
        try {
            while (BufferRing::Buffer* b = ring_.acquireEmpty()) {
                b->size = file_.read(b->data.get(), ring_.capacity());
                if (b->size == 0) {
                    ring_.releaseEmpty(b);
                    break;
                }
                ring_.pushFull(b);
                if (b->size < ring_.capacity())
                    break;
            }
            ring_.finish();
        } catch (...) {
            ring_.finish(std::current_exception());
        }
    });
}

ReadAhead::~ReadAhead() {
    ring_.stop();
    reader_.join();
}

std::string_view ReadAhead::next() {
    if (current_)
        ring_.releaseEmpty(current_);
    current_ = ring_.popFull();
    if (!current_)
        return {};
    return {current_->data.get(), current_->size};
}

WriteBehind::WriteBehind(const std::filesystem::path& target, std::size_t bufferSize,
                         std::size_t buffers)
    : file_(target), ring_(buffers, bufferSize) {
    writer_ = std::thread([this] {
        try {
            while (BufferRing::Buffer* b = ring_.popFull()) {
                file_.write(b->data.get(), b->size);
                ring_.releaseEmpty(b);
            }
        } catch (...) {
            error_ = std::current_exception();
            ring_.stop(); // the filler gets no more buffers
        }
    });
}

WriteBehind::~WriteBehind() {
    waitForWriter();
}

void WriteBehind::waitForWriter() {
    if (writer_.joinable()) {
        ring_.finish();
        writer_.join();
    }
}

char* WriteBehind::buffer() {
    if (!current_)
        current_ = ring_.acquireEmpty();
    if (!current_) { // the writer failed
        waitForWriter();
        std::rethrow_exception(error_);
    }
    return current_->data.get();
}

void WriteBehind::submit(std::size_t size) {
    buffer();
    current_->size = size;
    ring_.pushFull(current_);
    current_ = nullptr;
}

void WriteBehind::commit() {
    waitForWriter();
    if (error_)
        std::rethrow_exception(error_);
    file_.commit();
}

} // namespace pictavo::codec::io
