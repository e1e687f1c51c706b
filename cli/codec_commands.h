#pragma once

// The codec commands of pictavo-cli. Each takes the arguments after its own name
// (argv[0] is the command name) and returns the process exit status:
// 0 success, 1 size or format error, 2 usage error, 3 a decryption's check failed.

#include <string>

namespace pictavo::cli {

int runMd5Command(int argc, char** argv);
int runBase64Command(int argc, char** argv);
int runAesCommand(int argc, char** argv);
int runRndXorCommand(int argc, char** argv);

/// A file command must not write over the file it reads, however the two are named: says so
/// and returns exit status 2 when `output` is `input`, else 0.
int refuseOutputOverInput(const char* command, const std::string& input, const std::string& output);

} // namespace pictavo::cli
