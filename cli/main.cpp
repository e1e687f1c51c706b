#include "codec_commands.h"
#include "render_module.h"

#include "live_temporaries.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

const char kUsage[] =
    "usage: pictavo-cli <command> ...\n"
    "  render SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o OUT\n"
    "  render FILE.pictavo [--set NAME=VALUE]... -o OUT\n"
    "  render --batch FILE.jsonl\n"
    "  compose SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o FILE.pictavo\n"
    "  screens\n"
    "  md5 | base64 | aes | rndxor ...   (each with --help)\n"
    "  --version\n";

const char kScreensUsage[] = "usage: pictavo-cli screens\n"
                             "Lists the screens that render draws, with their fields, the kind\n"
                             "of each field and its default.\n";

bool asksForHelp(const char* arg) {
    return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0;
}

std::string programDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    path[length] = '\0';
    std::string directory(path);
    return directory.substr(0, directory.find_last_of('/'));
}

/// Loads the picture module from beside the program or from its installed library folder.
int runRenderModule(int argc, char** argv) {
    const std::string here = programDirectory();
    const std::string candidates[] = {
        here + "/" + pictavo::cli::kRenderModuleName,
        here + "/" PICTAVO_RELATIVE_MODULE_DIR "/" + pictavo::cli::kRenderModuleName,
    };
    void* module = nullptr;
    std::string lastError;
    for (const std::string& candidate : candidates) {
        if (access(candidate.c_str(), R_OK) != 0)
            continue;
        module = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (module)
            break;
        lastError = dlerror();
    }
    if (!module) {
        std::fprintf(stderr, "pictavo-cli: cannot load the picture module %s%s%s\n",
                     pictavo::cli::kRenderModuleName, lastError.empty() ? "" : ": ",
                     lastError.c_str());
        return 1;
    }
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(dlsym(module, "pictavo_render_main"));
    if (!entry) {
        std::fprintf(stderr, "pictavo-cli: the picture module is damaged: %s\n", dlerror());
        return 1;
    }
    return entry(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // A batch allocates and frees pictures of one size again and again; keeping freed memory in
    // the process saves the page faults of fresh mappings.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    pictavo::fileio::removeTemporariesOnSignals();

    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* command = argv[1];
    if (asksForHelp(command)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        std::puts("pictavo-cli V" PICTAVO_VERSION);
        return 0;
    }
    // Answered here: listing the screens needs the picture module, its usage does not.
    if (std::strcmp(command, "screens") == 0 && argc > 2 && asksForHelp(argv[2])) {
        std::fputs(kScreensUsage, stdout);
        return 0;
    }
    if (std::strcmp(command, "render") == 0 || std::strcmp(command, "screens") == 0 ||
        std::strcmp(command, "compose") == 0)
        return runRenderModule(argc - 1, argv + 1);
    if (std::strcmp(command, "md5") == 0)
        return pictavo::cli::runMd5Command(argc - 1, argv + 1);
    if (std::strcmp(command, "base64") == 0)
        return pictavo::cli::runBase64Command(argc - 1, argv + 1);
    if (std::strcmp(command, "aes") == 0)
        return pictavo::cli::runAesCommand(argc - 1, argv + 1);
    if (std::strcmp(command, "rndxor") == 0)
        return pictavo::cli::runRndXorCommand(argc - 1, argv + 1);
    std::fprintf(stderr, "pictavo-cli: unknown command \"%s\"\n%s", command, kUsage);
    return 2;
}
