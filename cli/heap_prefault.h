#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace pictavo::cli {

/// Grows the calling thread's heap by `bytes` and has the kernel map all of it at once.
///
/// Loading Qt and a face and drawing pictures take a few MiB of heap, and every fresh page costs
/// a fault of its own; on a virtual machine those faults weigh as much as the drawing. Mapped
/// in one call, the same pages cost a fraction. Freed again, the block stays in the heap (the
/// program keeps freed memory, see its main) for the allocations that follow.
inline void prefaultHeap(size_t bytes) {
    void* block = std::malloc(bytes);
    if (!block)
        return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    std::free(block);
}

/// What one render takes from the heap, about.
inline constexpr size_t kRenderHeapBytes = 4 * 1024 * 1024;

} // namespace pictavo::cli
