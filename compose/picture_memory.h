#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <memory>

namespace pictavo {

/// Memory for whole pictures and their encoder buffers.
///
/// A short run such as one command-line render touches a handful of 1–2 MiB buffers once, and
/// every fresh 4 KiB page costs a page fault, which on a virtual machine outweighs the drawing
/// itself. These buffers are mapped on their own, aligned to 2 MiB and marked for transparent
/// huge pages, so the kernel can back each with one huge page and one fault. Where the kernel
/// offers no huge pages, they are ordinary anonymous memory.
class PictureMemory {
public:
    PictureMemory() = default;
    explicit PictureMemory(size_t size);
    ~PictureMemory();
    PictureMemory(PictureMemory&& other) noexcept;
    PictureMemory& operator=(PictureMemory&& other) noexcept;
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;

    unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

    /// Makes room for at least `size` bytes; the contents are not kept.
    void ensure(size_t size);

private:
    void release();

    unsigned char* data_ = nullptr;
    size_t size_ = 0; // usable bytes
    void* mapping_ = nullptr;
    size_t mappingSize_ = 0;
};

/// A QImage whose pixels live in PictureMemory, freed with the last copy of the image. The
/// pixels are uninitialised. Returns a null image if the memory can't be had.
QImage newPictureImage(QSize size, QImage::Format format);

} // namespace pictavo
