#include "composition.h"

#include "artwork.h"
#include "lru_cache.h"

namespace pictavo {

namespace {

/// What this thread decoded lately, by the bytes: a batch draws the same avatar or photo on
/// line after line, each line's composition reading it afresh. One per thread, so that no
/// thread waits for another's lookups.
constexpr qint64 kDecodedBudgetBytes = 48LL * 1024 * 1024;

LoadedPicture decodeOnce(const QByteArray& bytes) {
    thread_local LruCache<QByteArray, QImage> decoded(kDecodedBudgetBytes);
    if (std::optional<QImage> kept = decoded.find(bytes))
        return {*kept, {}};
    LoadedPicture loaded = decodePicture(bytes);
    if (loaded.problem.isEmpty())
        decoded.keep(bytes, loaded.image, loaded.image.sizeInBytes() + bytes.size());
    return loaded;
}

} // namespace

LoadedPicture PictureSource::decoded() const {
    if (bytes.isEmpty())
        return {};
    const std::lock_guard lock(decoded_->mutex);
    // The same bytes while they share their data: a copy that was changed since detached.
    const QByteArray& from = decoded_->from;
    if (from.constData() != bytes.constData() || from.size() != bytes.size()) {
        decoded_->loaded = decodeOnce(bytes);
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
