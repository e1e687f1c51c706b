#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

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

/// Writes a new version of a file beside it and puts it in place on commit(), so that the file
/// is either left as it was or replaced whole; a longer old file never leaves its tail behind.
/// Without commit() the new version is removed. A symbolic link is followed: its target is
/// replaced. An existing file keeps its permission bits.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    void write(const void* data, std::size_t size);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    void commit();

private:
    void discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

/// Writes `bytes` as the whole content of `target` through a ReplacementFile.
void replaceFile(const std::filesystem::path& target, const std::string& bytes);

} // namespace pictavo::codec::io
