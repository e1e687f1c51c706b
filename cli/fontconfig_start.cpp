#include "fontconfig_start.h"

#include <dlfcn.h>

namespace pictavo::cli {

FontconfigStart::FontconfigStart()
    : thread_([] {
          // Stays loaded: the module's Qt links the very same library.
          void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
          if (!library)
              return;
          using Init = int (*)();
          if (const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit")))
              init();
      }) {}

} // namespace pictavo::cli
