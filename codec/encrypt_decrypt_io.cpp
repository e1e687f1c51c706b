/*
 * Reads and writes files for the codec classes and turns system errors into numbered CodecErrors,
 * keeping the latest description for lastFileError(). InputFile and ReplacementFile do the plain
 * work; ReadAhead and WriteBehind run their reads or writes on a second thread and exchange data
 * with it through a BufferRing. There a buffer moves from the empty queue to the filler, on to the
 * full queue, to the drainer and back. Output takes effect through commit(), which WriteBehind
 * calls only once its thread has ended without an error.
 */
#include "encrypt_decrypt_io.h"

#include "codec_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictavo::codec::io {

namespace {

std::mutex lastErrorMutex;
std::string lastError;

// Stores the description before throwing. The text is shared by all threads, so lastFileError()
// gives the latest error raised by any of them.
[[noreturn]] void raise(int number, const std::string& description) {
    {
        std::lock_guard lock(lastErrorMutex);
        lastError = description;
    }
    throw CodecError(number, description);
}

[[noreturn]] void raiseOpenError(const std::string& name, int err) {
    if (err == ENOENT || err == ENOTDIR)
        raise(53, "File not found: " + name);
    raise(75, "Path/File access error: " + name + " (" + fileio::errorText(err) + ")");
}

[[noreturn]] void raiseIoError(const std::string& name, int err) {
    raise(57, "Device I/O error: " + name + " (" + fileio::errorText(err) + ")");
}

[[noreturn]] void raiseOutputError(const std::string& name, int err) {
    if (err == ENOENT || err == ENOTDIR)
        raiseOpenError(name, err);
    raise(75, "Path/File access error: " + name + " (" + fileio::errorText(err) + ")");
}

} // namespace

InputFile::InputFile(const std::filesystem::path& path) : name_(path.string()) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        raiseOpenError(name_, errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        // close may change errno, so it is saved first. The descriptor is closed by hand because
        // the destructor does not run for an object whose constructor throws.
        int err = errno;
        ::close(fd_);
        raiseIoError(name_, err);
    }
    // Opening a directory for reading succeeds, so it is turned away here, with error 75.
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
    // One system read may return less than asked for, as from a pipe, so the loop goes on until
    // the buffer is full or the input ends. ReadAhead depends on this when it takes a short count
    // as the end.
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

ReplacementFile::ReplacementFile(const std::filesystem::path& target) : name_(target.string()) {
    if (const int error = output_.open(target))
        raiseOutputError(name_, error);
}

void ReplacementFile::write(const void* data, std::size_t size) {
    if (const int error = output_.write(data, size))
        raiseIoError(name_, error);
}

void ReplacementFile::commit() {
    if (!output_.isOpen())
        throw CodecError(1, "ReplacementFile.commit: nothing to commit");
    if (const int error = output_.commit())
        raiseIoError(name_, error);
}

void refuseOutputOverInput(const std::filesystem::path& input,
                           const std::filesystem::path& output) {
    if (fileio::sameFile(input, output))
        raiseOutputError(output.string(), fileio::kOutputIsInput);
}

std::string lastFileError() {
    std::lock_guard lock(lastErrorMutex);
    return lastError;
}

void replaceFile(const std::filesystem::path& target, const std::string& bytes) {
    ReplacementFile out(target);
    out.write(bytes);
    out.commit();
}

BufferRing::BufferRing(std::size_t count, std::size_t capacity) : capacity_(capacity) {
    // The vector is sized once and not changed again, so the pointers in the queues stay valid.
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
    // Filler and drainer wait on the same changed_ for different conditions, so all waiters are
    // woken to check their own.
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
    // Full buffers go first, so the drainer gets all the data that came before an error, and then
    // the error.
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
                // A piece shorter than the capacity is the last. With pieces of 4 bytes, a file of
                // 10 gives 4, 4 and 2, while one of 8 gives 4 and 4 and ends at the read of 0
                // above.
                if (b->size < ring_.capacity())
                    break;
            }
            ring_.finish();
        } catch (...) {
            // An exception that left the thread's function would end the program, so it travels
            // through the ring to next().
            ring_.finish(std::current_exception());
        }
    });
}

ReadAhead::~ReadAhead() {
    // This must come before join(): the reader may be waiting for an empty buffer that nobody will
    // release any more.
    ring_.stop();
    reader_.join();
}

std::string_view ReadAhead::next() {
    // The former piece goes back before the wait for the next one; with a ring of one buffer the
    // reader could otherwise never fill another.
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

// finish() lets the writer drain what was submitted and then leave its loop. The joinable() test
// makes a further call, such as the destructor's after commit(), do nothing.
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
        // error_ is set on the other thread without a lock; joining that thread first makes the
        // value visible here.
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
    // A writing error that buffer() has not yet raised comes out below, before the file could be
    // put in place.
    waitForWriter();
    if (error_)
        std::rethrow_exception(error_);
    file_.commit();
}

} // namespace pictavo::codec::io
