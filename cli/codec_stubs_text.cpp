// Placeholder until the text codec commands land; replaced by codec_text_cli.cpp.
#include "codec_commands.h"
#include <cstdio>
namespace pictavo::cli {
int runMd5Command(int, char**) { std::fputs("md5: not built yet\n", stderr); return 2; }
int runBase64Command(int, char**) { std::fputs("base64: not built yet\n", stderr); return 2; }
int runRndXorCommand(int, char**) { std::fputs("rndxor: not built yet\n", stderr); return 2; }
} // namespace pictavo::cli
