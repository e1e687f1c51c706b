#pragma once

namespace pictavo::fileio {

/// Makes SIGINT, SIGTERM and SIGHUP remove the temporaries that are being written before the
/// process ends as the signal would have ended it. Signals that are ignored stay ignored. Each
/// program that writes files calls this once at start-up (a module linked separately keeps its
/// own list, so it calls it too).
void removeTemporariesOnSignals();

/// A temporary in the making: its slot in a fixed table that a signal handler can read, or -1
/// when the table is full (the temporary then only misses the clean-up on a signal).
int registerTemporary(const char* path) noexcept;
void unregisterTemporary(int slot) noexcept;

} // namespace pictavo::fileio
