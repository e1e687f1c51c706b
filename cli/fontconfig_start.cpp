#include "fontconfig_start.h"

#include <dlfcn.h>

namespace pictavo::cli {

namespace {

using Init = int (*)();

/// fontconfig's start, from the library loaded here: it stays loaded, as the module's Qt links
/// the very same one. Loaded on the calling thread, so that loading the module next does not
/// wait for this thread to load it.
Init fontconfigInit() {
    void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
    return library ? reinterpret_cast<Init>(dlsym(library, "FcInit")) : nullptr;
}

} // namespace

FontconfigStart::FontconfigStart() {
    if (const Init init = fontconfigInit())
        thread_ = std::thread(init);
}

} // namespace pictavo::cli
