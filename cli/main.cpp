/*
 * Runs the command line program: main tunes the heap, sets up the removal of temporary files, then
 * picks a command by argv[1]. The picture commands (render, screens, compose) run in a module
 * opened at run time, while help and version answers return before it is opened. Each command gets
 * argc and argv moved on by one, so its argv[0] is its own name, and its return value becomes the
 * exit status. The status set here is 2 for a missing or unknown command and 1 for a module that
 * can't be opened or lacks its entry point.
 */
#include "cli_text.h"
#include "codec_commands.h"
#include "fontconfig_start.h"
#include "heap_prefault.h"
#include "render_arguments.h"
#include "render_module.h"
#include "terminal_text.h"

#include "live_temporaries.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <malloc.h>
#include <optional>
#include <string>

namespace {

// The Chinese text is also the key its translation is found by, so a change here needs the same
// change in the translation source.
std::string usageText() {
    return pictavo::cli::localized(QT_TRANSLATE_NOOP(
        "Cli", "用法：pictavo-cli <命令> ...\n"
               "  render 画面 [--set 名称=值]... [--fields 文件.json] [--scale N] -o 输出\n"
               "  render 文件.pictavo [--set 名称=值]... -o 输出\n"
               "  render --batch 文件.jsonl\n"
               "  compose 画面 [--set 名称=值]... [--fields 文件.json] -o 文件.pictavo\n"
               "  screens\n"
               "  md5 | base64 | aes | rndxor ...   （各自带 --help）\n"
               "  --version\n"));
}

std::string screensUsageText() {
    return pictavo::cli::localized(
        QT_TRANSLATE_NOOP("Cli", "用法：pictavo-cli screens\n"
                                 "列出 render 能画的画面及其字段、每个字段的类别和默认值。\n"));
}

bool asksForHelp(const char* arg) {
    return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0;
}

/// Loads the picture module from beside the program or from its installed library folder.
int runRenderModule(int argc, char** argv) {
    // A single render may not need fontconfig at all (the face catalog); a batch always does.
    std::optional<pictavo::cli::FontconfigStart> fontconfig;
    // Goes by the raw arguments, since the options themselves are parsed only later, inside the
    // module. For screens, compose and a single render the optional stays empty.
    if (pictavo::cli::rendersBatch(argc, argv))
        fontconfig.emplace();
    pictavo::cli::prefaultHeap(pictavo::cli::kRenderHeapBytes);
    using pictavo::cli::arg;
    using pictavo::cli::localized;
    std::string error;
    // The handle is never closed: the entry point called below is code inside the module, which
    // must stay mapped until it returns.
    void* module = pictavo::cli::openModule(pictavo::cli::kRenderModuleName, error);
    if (!module) {
        const std::string message =
            error.empty() ? arg(localized(QT_TRANSLATE_NOOP("Cli", "无法载入绘图模块 %1")),
                                {pictavo::cli::kRenderModuleName})
                          : arg(localized(QT_TRANSLATE_NOOP("Cli", "无法载入绘图模块 %1：%2")),
                                {pictavo::cli::kRenderModuleName, error});
        std::fprintf(stderr, "pictavo-cli: %s\n", message.c_str());
        return 1;
    }
    if (fontconfig)
        fontconfig->finish();
    using Entry = int (*)(int, char**);
    // dlsym checks no types, so the module's function must keep C linkage, this exact name and the
    // signature of Entry.
    auto entry = reinterpret_cast<Entry>(dlsym(module, "pictavo_render_main"));
    if (!entry) {
        std::fprintf(
            stderr, "pictavo-cli: %s\n",
            arg(localized(QT_TRANSLATE_NOOP("Cli", "绘图模块已损坏：%1")), {dlerror()}).c_str());
        return 1;
    }
    return entry(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // A batch allocates and frees pictures of one size again and again; keeping freed memory in
    // the process saves the page faults of fresh mappings.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Free memory at the top of the heap goes back to the system only beyond 64 MiB. A 1350x2400
    // picture at four bytes a pixel takes 12,960,000 bytes, under both limits, so its memory can
    // be used again.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    pictavo::fileio::removeTemporariesOnSignals();

    if (argc < 2) {
        std::fputs(usageText().c_str(), stderr);
        return 2;
    }
    const char* command = argv[1];
    if (asksForHelp(command)) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        std::puts("pictavo-cli V" PICTAVO_VERSION);
        return 0;
    }
    // Answered here: listing the screens needs the picture module, its usage does not.
    if (std::strcmp(command, "screens") == 0 && argc > 2 && asksForHelp(argv[2])) {
        std::fputs(screensUsageText().c_str(), stdout);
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
    // The command is whatever the user typed, so this message goes through terminalText; the usage
    // text, with its own line breaks, is printed as it is.
    const std::string unknown = pictavo::cli::arg(
        pictavo::cli::localized(QT_TRANSLATE_NOOP("Cli", "没有命令“%1”")), {command});
    std::fprintf(stderr, "pictavo-cli: %s\n%s", pictavo::cli::terminalText(unknown).c_str(),
                 usageText().c_str());
    return 2;
}
