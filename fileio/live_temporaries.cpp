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

/// Set by the first terminating signal: from then on no temporary is made.
std::atomic<bool> ending{false};

static_assert(std::atomic<bool>::is_always_lock_free);

void removeAndReraise(int signal) {
    const int savedErrno = errno;
    ending.store(true);
    for (Slot& slot : slots) {
        // A slot being filled belongs to another thread (the filling thread takes no signal)
        // that is making its file right now: wait for it, so the file does not outlive us.
        int state = kFilling;
        while ((state = slot.state.load()) == kFilling) {
        }
        if (state == kLive)
            ::unlink(slot.path);
    }
    errno = savedErrno;
    // SA_RESETHAND has put back the default action; it ends the process once this returns.
    ::raise(signal);
}

} // namespace

int beginTemporary(const char* path, sigset_t* savedMask) noexcept {
    sigset_t terminating;
    sigemptyset(&terminating);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&terminating, signal);
    pthread_sigmask(SIG_BLOCK, &terminating, savedMask);
    const std::size_t length = std::strlen(path);
    int taken = -1;
    for (int i = 0; i < kSlots && length < PATH_MAX; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(slots[i].path, path, length + 1);
            taken = i;
            break;
        }
    }
    // Checked after taking the slot: a handler that began before has either seen the slot
    // filling (and waits for it) or set the flag that this sees.
    if (ending.load()) {
        if (taken >= 0)
            slots[taken].state.store(kFree);
        return kProcessEnding;
    }
    return taken;
}

void endTemporary(int slot, bool made, const sigset_t* savedMask) noexcept {
    if (slot >= 0 && slot < kSlots)
        slots[slot].state.store(made ? kLive : kFree);
    pthread_sigmask(SIG_SETMASK, savedMask, nullptr);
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
