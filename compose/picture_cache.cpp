#include "picture_cache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <list>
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

struct Entry {
    FileVersion version;
    QImage image;
};

/// Least recently used first; the index finds an entry by path.
class Cache {
public:
    std::optional<QImage> find(const FileVersion& version) {
        QMutexLocker lock(&mutex_);
        const auto it = index_.constFind(version.path);
        if (it == index_.constEnd())
            return std::nullopt;
        if (!((*it)->version == version)) {
            dropLocked(*it);
            return std::nullopt;
        }
        entries_.splice(entries_.end(), entries_, *it);
        return (*it)->image;
    }

    void keep(const FileVersion& version, const QImage& image) {
        const qint64 size = image.sizeInBytes();
        if (size > kBudgetBytes)
            return;
        QMutexLocker lock(&mutex_);
        if (const auto it = index_.constFind(version.path); it != index_.constEnd())
            dropLocked(*it);
        while (bytes_ + size > kBudgetBytes && !entries_.empty())
            dropLocked(entries_.begin());
        entries_.push_back({version, image});
        index_.insert(version.path, std::prev(entries_.end()));
        bytes_ += size;
    }

    void clear() {
        QMutexLocker lock(&mutex_);
        entries_.clear();
        index_.clear();
        bytes_ = 0;
    }

    Usage usage() {
        QMutexLocker lock(&mutex_);
        return {static_cast<int>(entries_.size()), bytes_};
    }

private:
    void dropLocked(std::list<Entry>::iterator it) {
        bytes_ -= it->image.sizeInBytes();
        index_.remove(it->version.path);
        entries_.erase(it);
    }

    QMutex mutex_;
    std::list<Entry> entries_;
    QHash<QString, std::list<Entry>::iterator> index_;
    qint64 bytes_ = 0;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

} // namespace

LoadedPicture load(const QString& path) {
    const FileVersion before = versionOf(path);
    if (before.size < 0)
        return loadPicture(path);
    if (std::optional<QImage> kept = cache().find(before))
        return {*kept, {}};
    LoadedPicture loaded = loadPicture(path);
    // File times are coarse (a few milliseconds, two seconds on some disks): a file written
    // that recently may be written again without its time changing, so it is not kept until
    // it has been left alone a while. Nor is one that changed while it was read.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (loaded.problem.isEmpty() && now - before.modified > kSettledMilliseconds &&
        versionOf(path) == before)
        cache().keep(before, loaded.image);
    return loaded;
}

void clear() {
    cache().clear();
}

Usage usage() {
    return cache().usage();
}

} // namespace pictavo::picture_cache
