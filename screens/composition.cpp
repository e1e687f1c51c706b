#include "composition.h"

#include "artwork.h"

namespace pictavo {

LoadedPicture PictureSource::decoded() const {
    if (bytes.isEmpty())
        return {};
    const std::lock_guard lock(decoded_->mutex);
    // The same bytes while they share their data: a copy that was changed since detached.
    const QByteArray& from = decoded_->from;
    if (from.constData() != bytes.constData() || from.size() != bytes.size()) {
        decoded_->loaded = decodePicture(bytes);
        decoded_->from = bytes;
    }
    return decoded_->loaded;
}

void PictureSource::setDecoded(const LoadedPicture& loaded) const {
    const std::lock_guard lock(decoded_->mutex);
    decoded_->from = bytes;
    decoded_->loaded = loaded;
}

QImage sourcePicture(const PictureSource& source) {
    if (source.defaultAvatar)
        return defaultAvatar();
    if (!source.image.isNull())
        return source.image;
    return source.decoded().image;
}

} // namespace pictavo
