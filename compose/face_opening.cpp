#include "face_opening.h"

#include "fonts.h"

#include <QHash>
#include <QtGui/private/qfontengine_ft_p.h>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace pictavo {

namespace {

/// Which face file each font was found in, by the first thread that looked it up.
class FoundFaces {
public:
    static FoundFaces& instance() {
        static FoundFaces found;
        return found;
    }

    /// The face file of `key` once known; nothing when the caller is the first to look it up,
    /// and then it must `tell` what it found.
    std::optional<FaceFile> waitFor(const QString& key, quint64 generation) {
        std::unique_lock lock(mutex_);
        forgetOlderThan(generation);
        if (!faces_.contains(key)) {
            faces_.insert(key, std::nullopt);
            return std::nullopt;
        }
        told_.wait(lock, [&] { return faces_.value(key).has_value(); });
        return *faces_.value(key);
    }

    void tell(const QString& key, const FaceFile& face) {
        {
            std::lock_guard lock(mutex_);
            faces_.insert(key, face);
        }
        told_.notify_all();
    }

private:
    /// Drops what was found before the fonts were taken again; lookups still under way stay,
    /// so that their waiters are told.
    void forgetOlderThan(quint64 generation) {
        if (generation == generation_)
            return;
        generation_ = generation;
        faces_.removeIf([](const auto& entry) { return entry.value().has_value(); });
    }

    std::mutex mutex_;
    quint64 generation_ = 0;
    std::condition_variable told_;
    /// Absent: nobody looked the font up yet; nullopt: a thread is looking it up; an empty path:
    /// there is no file to open ahead (a face made from data, or none found).
    QHash<QString, std::optional<FaceFile>> faces_;
};

/// A face file opened into the calling thread's store of faces, let go when done.
class OpenedFace {
public:
    explicit OpenedFace(const FaceFile& file) {
        id_.filename = file.path;
        id_.index = file.index;
        face_ = file.path.isEmpty() ? nullptr : QFreetypeFace::getFace(id_);
    }
    ~OpenedFace() {
        if (face_)
            face_->release(id_);
    }
    OpenedFace(const OpenedFace&) = delete;
    OpenedFace& operator=(const OpenedFace&) = delete;

private:
    QFontEngine::FaceId id_;
    QFreetypeFace* face_ = nullptr;
};

} // namespace

QRawFont rawFontOf(const QFont& font) {
    return rawFontOf(font, [](const QFont& wanted) { return QRawFont::fromFont(wanted); });
}

QRawFont rawFontOf(const QFont& font, const std::function<QRawFont(const QFont&)>& lookUp) {
    // Faces found before the fonts were taken again may be in other files now.
    const quint64 generation = fontGeneration();
    const QString key = QString::number(generation) + u'|' + font.key();
    FoundFaces& found = FoundFaces::instance();
    if (const std::optional<FaceFile> file = found.waitFor(key, generation)) {
        // Held until Qt's own lookup has taken the face from the thread's store.
        const OpenedFace opened(*file);
        return lookUp(font);
    }
    QRawFont face;
    try {
        face = lookUp(font);
    } catch (...) {
        found.tell(key, {}); // nobody waits for a lookup that never ends
        throw;
    }
    found.tell(key, faceFileOf(face).value_or(FaceFile{}));
    return face;
}

} // namespace pictavo
