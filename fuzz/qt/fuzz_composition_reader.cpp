// The composition reader on any bytes: it never crashes or hangs, and whatever it accepts is
// written back as a file that reads as the same composition.
#include "composition_file.h"
#include "qt_fuzz_app.h"

#include <cstdint>
#include <cstdlib>

using namespace pictavo;

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    fuzz::startHeadlessQt((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CompositionRead read = parseComposition(bytes);
    if (read.ok()) {
        const CompositionRead again = parseComposition(compositionBytes(read.state));
        if (!again.ok() || !(again.state == read.state))
            std::abort();
    }
    return 0;
}
