// The picture loader on any bytes: it never crashes or hangs, gives either a picture or the
// reason it has none, never a picture past the pixel cap, and never decodes what its own
// examination refused.
#include "picture_loader.h"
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
    const PictureExamination examined = examinePicture(bytes);
    const LoadedPicture loaded = decodePicture(bytes);
    if (loaded.image.isNull() == loaded.problem.isEmpty())
        std::abort();
    if (!loaded.image.isNull()) {
        if (qint64(loaded.image.width()) * loaded.image.height() > kMaxPicturePixels)
            std::abort();
        if (!examined.problem.isEmpty())
            std::abort();
    }
    return 0;
}
