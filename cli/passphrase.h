#pragma once

#include <optional>
#include <string>

namespace pictavo::cli {

/// The pass phrase for a cipher command, never taken from the command line (other users can read
/// that in the process list): from the environment variable PICTAVO_PASSPHRASE, else from
/// `passphraseFile` when given (its first line, without the line end), else asked on the
/// terminal without echo. Returns nothing and sets `error` when none can be had.
std::optional<std::string> readPassphrase(const std::string& passphraseFile, std::string& error);

} // namespace pictavo::cli
