#include "codec_commands.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: pictavo-cli <command> ...\n", stderr);
        return 2;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "md5") == 0)
        return pictavo::cli::runMd5Command(argc - 1, argv + 1);
    if (std::strcmp(command, "base64") == 0)
        return pictavo::cli::runBase64Command(argc - 1, argv + 1);
    if (std::strcmp(command, "aes") == 0)
        return pictavo::cli::runAesCommand(argc - 1, argv + 1);
    if (std::strcmp(command, "rndxor") == 0)
        return pictavo::cli::runRndXorCommand(argc - 1, argv + 1);
    std::fprintf(stderr, "pictavo-cli: unknown command \"%s\"\n", command);
    return 2;
}
