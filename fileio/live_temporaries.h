#pragma once

#include <csignal>

namespace pictavo::fileio {

/// Makes SIGINT, SIGTERM and SIGHUP remove the temporaries that are being written before the
/// process ends as the signal would have ended it. Signals that are ignored stay ignored. Each
/// program that writes files calls this once at start-up (a module linked separately keeps its
/// own list, so it calls it too).
void removeTemporariesOnSignals();

/// A temporary about to be made at `path`, whichever thread makes it: until endTemporary() the
/// calling thread takes no terminating signal, and a signal handled in another thread waits for
/// the file to be made so that it can remove it. Returns its slot in a fixed table that the
/// handler reads, -1 when the table is full (the temporary then only misses the clean-up), or
/// kProcessEnding when a signal is already ending the process: then make no file.
/// `savedMask` keeps the thread's signal mask for endTemporary().
int beginTemporary(const char* path, sigset_t* savedMask) noexcept;
inline constexpr int kProcessEnding = -2;
/// The temporary of `slot` was made (or not, when `made` is false); the thread takes signals
/// again. Called after every beginTemporary(), whatever it returned.
void endTemporary(int slot, bool made, const sigset_t* savedMask) noexcept;
/// The temporary is gone or renamed: a signal need not remove it any more.
void unregisterTemporary(int slot) noexcept;

} // namespace pictavo::fileio
