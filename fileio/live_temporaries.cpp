#include "live_temporaries.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace pictavo::fileio {

namespace {

enum SlotState : int { kFree, kFilling, kLive };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX]{};
};

// Enough for every output a process writes at once; a signal handler may only read memory that
// is already there, so the table is fixed. Initialised at compile time: it stays untouched
// zero pages until a process writes an output.
constexpr int kSlots = 64;
constinit Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free);

void removeAndReraise(int signal) {
    const int savedErrno = errno;
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == kLive)
            ::unlink(slot.path);
    errno = savedErrno;
    // SA_RESETHAND has put back the default action; it ends the process once this returns.
    ::raise(signal);
}

} // namespace

int registerTemporary(const char* path) noexcept {
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
            std::memcpy(slots[i].path, path, length + 1);
            slots[i].state.store(kLive, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void unregisterTemporary(int slot) noexcept {
    if (slot >= 0 && slot < kSlots)
        slots[slot].state.store(kFree, std::memory_order_release);
}

void removeTemporariesOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeAndReraise;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace pictavo::fileio
