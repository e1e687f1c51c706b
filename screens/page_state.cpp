/*
 * Turns a page's stored fields and pictures into the input a composer reads. Texts are copied
 * first, then each picture is decoded through sourcePicture, and the first one that fails ends the
 * work with a problem text.
 */
#include "page_state.h"

#include "artwork.h"
#include "picture_loader.h"

#include <QCoreApplication>

namespace pictavo {

QImage sourcePicture(const PictureSource& source) {
    if (source.defaultAvatar)
        return defaultAvatar();
    if (source.bytes.isEmpty())
        return {};
    return decodePicture(source.bytes).image;
}

StateInput composerInput(const PageState& state) {
    StateInput result;
    ScreenInput& input = result.input;
    for (auto it = state.fields.begin(); it != state.fields.end(); ++it)
        input.set(it.key(), it.value());
    for (auto it = state.pictures.begin(); it != state.pictures.end(); ++it) {
        const PictureSource& source = it.value();
        // With only a path there is nothing to decode here, so the path alone is passed on.
        if (!source.defaultAvatar && source.bytes.isEmpty()) {
            input.set(it.key(), source.path);
            continue;
        }
        const QImage picture = sourcePicture(source);
        if (picture.isNull()) {
            // The input is only partly filled at this point, so callers must look at the problem
            // before using it.
            result.problem =
                QCoreApplication::translate("Files", "字段 %1 的图片已损坏").arg(it.key());
            return result;
        }
        input.set(it.key(), source.path);
        input.setPicture(it.key(), picture);
    }
    return result;
}

} // namespace pictavo
