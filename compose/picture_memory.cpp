/*
 * Hands out large anonymous mappings whose usable part starts on a 2 MiB boundary, and wraps them
 * as QImage pixel storage. The object owns one mapping at a time: ensure replaces it when it is
 * too small, moves transfer it, and release unmaps it and returns to the empty state. A failed
 * mapping shows only as a null data(), so callers must check that.
 */
#include "picture_memory.h"

#include <sys/mman.h>
#include <utility>

namespace pictavo {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

size_t roundUp(size_t value, size_t unit) {
    return (value + unit - 1) / unit * unit;
}

} // namespace

PictureMemory::PictureMemory(size_t size) {
    ensure(size);
}

PictureMemory::~PictureMemory() {
    release();
}

// The source is left empty, so its destructor unmaps nothing.
PictureMemory::PictureMemory(PictureMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)) {}

PictureMemory& PictureMemory::operator=(PictureMemory&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappingSize_ = std::exchange(other.mappingSize_, 0);
    }
    return *this;
}

void PictureMemory::ensure(size_t size) {
    if (size <= size_)
        return;
    // The old mapping goes first, so if mmap fails the object is empty rather than still holding
    // the smaller buffer.
    release();
    if (size == 0)
        return;
    // Over-map by one huge page so that an aligned start lies inside the mapping.
    const size_t usable = roundUp(size, kHugePage);
    // For 5 MiB asked, 6 MiB are usable and 8 MiB mapped; rounding the start up skips less than
    // one huge page.
    const size_t mappingSize = usable + kHugePage;
    void* mapping =
        mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    const auto start = roundUp(reinterpret_cast<uintptr_t>(mapping), kHugePage);
    auto* aligned = reinterpret_cast<unsigned char*>(start);
#ifdef MADV_HUGEPAGE
    madvise(aligned, usable, MADV_HUGEPAGE); // advice only: ordinary pages if refused
#endif
    mapping_ = mapping;
    mappingSize_ = mappingSize;
    data_ = aligned;
    size_ = usable;
}

void PictureMemory::release() {
    // Unmapping needs the address and length mmap was given, not the aligned data_ and size_.
    if (mapping_)
        munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    mappingSize_ = 0;
    data_ = nullptr;
    size_ = 0;
}

QImage newPictureImage(QSize size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows 32-bit aligned, as QImage lays them out.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
    auto* memory = new PictureMemory(static_cast<size_t>(bytesPerLine) * size.height());
    if (!memory->data()) {
        delete memory;
        return {};
    }
    // The image doesn't own a buffer passed to it; the cleanup function deletes `memory` once the
    // last copy sharing the pixels is gone.
    return QImage(
        memory->data(), size.width(), size.height(), bytesPerLine, format,
        [](void* info) { delete static_cast<PictureMemory*>(info); }, memory);
}

} // namespace pictavo
