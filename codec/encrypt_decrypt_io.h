#pragma once

#include "file_output.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pictavo::codec::io {

/// A file opened for binary reading. Errors are CodecError with the platform's file error
/// numbers: 53 file not found, 75 path/file access error, 57 device I/O error.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    /// Length in bytes when opened.
    std::uint64_t size() const { return size_; }
    /// Reads up to `capacity` bytes; fewer only at the end of the file, 0 at its end.
    std::size_t read(void* buffer, std::size_t capacity);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string name_;
};

/// All bytes of a file.
std::string readWholeFile(const std::filesystem::path& path);

/// Writes a new version of a file through the file-output layer (file_output.h): beside it, put
/// in place on commit(), so that the file is either left as it was or replaced whole; a longer old
/// file never leaves its tail behind. Without commit() the new version is removed. A symbolic link
/// is replaced, the file it names stays as it was; a device or pipe is written into directly. An
/// existing file keeps its permission bits. Errors are CodecError as for InputFile.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void write(const void* data, std::size_t size);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    void commit();

private:
    std::string name_;
    fileio::FileOutput output_;
};

/// Raises CodecError 75 when `output` is the same file as `input` (however either is named), so
/// that a file command never writes over what it reads.
void refuseOutputOverInput(const std::filesystem::path& input, const std::filesystem::path& output);

/// The description of the last file error raised here, for a caller that only learns that a
/// file function failed.
std::string lastFileError();

/// Writes `bytes` as the whole content of `target` through a ReplacementFile.
void replaceFile(const std::filesystem::path& target, const std::string& bytes);

/// A fixed set of buffers cycling between a thread that fills them and one that drains them,
/// so that reading or writing a file overlaps with the work on the data.
class BufferRing {
public:
    struct Buffer {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
    };

    BufferRing(std::size_t count, std::size_t capacity);
    std::size_t capacity() const { return capacity_; }

    /// Filler: an empty buffer, or nullptr once the drainer has stopped.
    Buffer* acquireEmpty();
    void pushFull(Buffer* buffer);
    /// Filler: no more buffers will come; `error` is raised to the drainer after the last one.
    void finish(std::exception_ptr error = nullptr);

    /// Drainer: the next full buffer, or nullptr at the end (raising the filler's error).
    Buffer* popFull();
    void releaseEmpty(Buffer* buffer);
    /// Drainer: stops; the filler's next acquireEmpty() returns nullptr.
    void stop();

private:
    std::size_t capacity_;
    std::vector<Buffer> buffers_;
    std::deque<Buffer*> empty_, full_;
    bool finished_ = false, stopped_ = false;
    std::exception_ptr error_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

/// Reads a file ahead on a second thread, in pieces of a fixed size (fewer bytes only in the
/// last piece). Errors of the reading are raised from next().
class ReadAhead {
public:
    ReadAhead(const std::filesystem::path& path, std::size_t pieceSize, std::size_t pieces = 4);
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead();

    std::uint64_t size() const { return file_.size(); }
    /// The next piece (valid until the following call), or an empty view at the end.
    std::string_view next();

private:
    InputFile file_;
    BufferRing ring_;
    BufferRing::Buffer* current_ = nullptr;
    std::thread reader_;
};

/// A ReplacementFile written on a second thread: fill buffer(), hand it over with submit().
class WriteBehind {
public:
    WriteBehind(const std::filesystem::path& target, std::size_t bufferSize,
                std::size_t buffers = 4);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    ~WriteBehind();

    /// A buffer of bufferSize bytes to fill.
    char* buffer();
    /// Writes the first `size` bytes of the buffer last returned by buffer().
    void submit(std::size_t size);
    /// Waits for the writing and puts the file in place; raises the writing's error.
    void commit();

private:
    void waitForWriter();

    ReplacementFile file_;
    BufferRing ring_;
    BufferRing::Buffer* current_ = nullptr;
    std::thread writer_;
    std::exception_ptr error_;
};

} // namespace pictavo::codec::io
