#pragma once

// The codec commands of pictavo-cli. Each takes the arguments after its own name
// (argv[0] is the command name) and returns the process exit status:
// 0 success, 1 size or format error, 2 usage error, 3 a decryption's check failed.

namespace pictavo::cli {

int runMd5Command(int argc, char** argv);
int runBase64Command(int argc, char** argv);
int runAesCommand(int argc, char** argv);
int runRndXorCommand(int argc, char** argv);

} // namespace pictavo::cli
