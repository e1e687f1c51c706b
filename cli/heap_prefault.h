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

/// Grows the calling thread's heap by `bytes` at once, leaving its pages to be mapped as they
/// are first written.
///
/// For a batch's rendering threads. Mapping a block in one call holds the process's memory map
/// lock throughout, and while one thread holds it no other can map memory (a thread's stack,
/// a picture, a face file) or grow its heap, so threads that start together would map their
/// blocks one after the other. Grown in one step, a thread's heap does not change the map again
/// while it renders; the faults on its fresh pages take no process-wide lock.
inline void growHeap(size_t bytes) {
    // Through a volatile pointer, so that the compiler can't drop the pair as unused.
    void* volatile block = std::malloc(bytes);
    std::free(block);
}

/// What one render takes from the heap, about.
inline constexpr size_t kRenderHeapBytes = 4 * 1024 * 1024;

} // namespace pictavo::cli
