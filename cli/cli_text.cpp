/*
 * Builds and shows the command line's own messages, and loads the program's modules from disk. A
 * message goes from localized(), through a translation function looked up once with dlsym, to
 * arg() for its values and to printProblem() for stderr. Module lookup and translation both start
 * from programFolder(), so setProgramFolder() has to run before the first localized() to affect
 * which translation module is loaded.
 */
#include "cli_text.h"

#include "terminal_text.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace pictavo::cli {

namespace {

std::string& folderOverride() {
    static std::string folder;
    return folder;
}

using TranslateEntry = const char* (*)(const char* translationsFolder, const char* context,
                                       const char* source);

/// The translation module's entry, or null when it cannot be loaded: texts then stay as
/// written.
TranslateEntry translateEntry() {
    // The lookup runs once and its result is kept, a null included: after a failed load, later
    // texts do not try again.
    static TranslateEntry entry = [] {
        std::string error;
        void* module = openModule(PICTAVO_MESSAGES_MODULE, error);
        return module ? reinterpret_cast<TranslateEntry>(dlsym(module, "pictavo_translate"))
                      : nullptr;
    }();
    return entry;
}

} // namespace

void printProblem(std::string_view command, std::string_view text) {
    std::fprintf(stderr, "pictavo-cli %.*s: %s\n", int(command.size()), command.data(),
                 terminalText(text).c_str());
}

std::string programFolder() {
    if (!folderOverride().empty())
        return folderOverride();
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for the zero added below.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    path[length] = '\0';
    const std::string program(path);
    return program.substr(0, program.find_last_of('/'));
}

void setProgramFolder(std::string folder) {
    folderOverride() = std::move(folder);
}

void* openModule(const std::string& fileName, std::string& error) {
    const std::string here = programFolder();
    const std::string candidates[] = {
        here + "/" + fileName,
        here + "/" PICTAVO_RELATIVE_MODULE_DIR "/" + fileName,
    };
    for (const std::string& candidate : candidates) {
        // Skipping unreadable candidates keeps `error` for a module that is there but fails to
        // load.
        if (access(candidate.c_str(), R_OK) != 0)
            continue;
        if (void* module = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL))
            return module;
        error = dlerror();
    }
    return nullptr;
}

std::string localized(const char* source) {
    static std::mutex mutex;
    // The lock is held until the translated text has been copied into the returned string.
    const std::lock_guard lock(mutex);
    const TranslateEntry entry = translateEntry();
    const char* translated = entry ? entry(programFolder().c_str(), "Cli", source) : nullptr;
    return translated ? translated : source;
}

std::string arg(std::string pattern, std::initializer_list<std::string_view> values) {
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t number = static_cast<std::size_t>(next - '0');
        // Inserted values are not scanned again, so a "%1" inside a value stays as it is. With one
        // value, "%1" is replaced while "%2" stays in the text.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && number <= values.size()) {
            result += *(values.begin() + (number - 1));
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

} // namespace pictavo::cli
