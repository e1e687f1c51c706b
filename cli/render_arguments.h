#pragma once

#include <cstring>

namespace pictavo::cli {

// What a command line asks of the picture commands, read before Qt or the module is loaded.
// `argv` starts with the command's name ("render", "compose", ...).

/// Whether it is `render ... --batch ...` (an option `--batch` or `--batch=...`).
inline bool rendersBatch(int argc, char** argv) {
    if (argc < 1 || std::strcmp(argv[0], "render") != 0)
        return false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--batch", 7) == 0)
            return true;
    return false;
}

/// Whether it is `render` of a single picture.
inline bool rendersOnePicture(int argc, char** argv) {
    return argc >= 1 && std::strcmp(argv[0], "render") == 0 && !rendersBatch(argc, argv);
}

} // namespace pictavo::cli
