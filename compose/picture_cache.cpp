#include "picture_cache.h"

#include "lru_cache.h"

#include <QDateTime>
#include <QFileInfo>
#include <optional>

namespace pictavo::picture_cache {
namespace {

/// The file's identity as far as a redraw cares: where it is and which version it is.
struct FileVersion {
    QString path;
    qint64 size = -1;
    qint64 modified = 0; ///< milliseconds since the epoch

    bool operator==(const FileVersion&) const = default;
};

FileVersion versionOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {path, -1, 0};
    return {info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch()};
}

struct Kept {
    FileVersion version;
    QImage image;
};

LruCache<QString, Kept>& cache() {
    static LruCache<QString, Kept> instance(kBudgetBytes);
    return instance;
}

std::optional<QImage> find(const FileVersion& version) {
    std::optional<Kept> kept = cache().find(version.path);
    if (!kept)
        return std::nullopt;
    if (!(kept->version == version)) {
        cache().remove(version.path);
        return std::nullopt;
    }
    return kept->image;
}

} // namespace

LoadedPicture load(const QString& path, const PixelAdmission& admit) {
    const FileVersion before = versionOf(path);
    if (before.size < 0)
        return loadPicture(path, admit);
    if (std::optional<QImage> kept = find(before))
        return {*kept, {}};
    LoadedPicture loaded = loadPicture(path, admit);
    // File times are coarse (a few milliseconds, two seconds on some disks): a file written
    // that recently may be written again without its time changing, so it is not kept until
    // it has been left alone a while. Nor is one that changed while it was read.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (loaded.problem.isEmpty() && now - before.modified > kSettledMilliseconds &&
        versionOf(path) == before)
        cache().keep(before.path, {before, loaded.image}, loaded.image.sizeInBytes());
    return loaded;
}

void clear() {
    cache().clear();
}

Usage usage() {
    const auto [pictures, bytes] = cache().usage();
    return {pictures, bytes};
}

} // namespace pictavo::picture_cache
