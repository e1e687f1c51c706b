// Placeholder until the AES commands land; replaced by codec_aes_cli.cpp.
#include "codec_commands.h"
#include <cstdio>
namespace pictavo::cli {
int runAesCommand(int, char**) { std::fputs("aes: not built yet\n", stderr); return 2; }
} // namespace pictavo::cli
