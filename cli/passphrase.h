#pragma once

#include <optional>
#include <string>

namespace pictavo::cli {

/// Why no pass phrase could be had, and the exit status that says so.
struct PassphraseError {
    std::string message;
    int exitStatus = 2; ///< 1 for a pass-phrase file that cannot be read, else 2 (usage)
};

/// The pass phrase for a cipher command, never taken from the command line (other users can read
/// that in the process list): from `passphraseFile` when given (its first line, without the line
/// end), else from the environment variable PICTAVO_PASSPHRASE, else asked on the terminal
/// without echo. An empty pass phrase is refused: it would make the all-zero key. Returns nothing
/// and fills `error` when none can be had.
std::optional<std::string> readPassphrase(const std::string& passphraseFile,
                                          PassphraseError& error);

} // namespace pictavo::cli
