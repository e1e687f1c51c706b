#include "face_opening.h"

#include "fonts.h"

#include <QHash>
#include <QtGui/private/qfontengine_ft_p.h>
#include <QtGui/private/qrawfont_p.h>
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
    std::optional<QFontEngine::FaceId> waitFor(const QString& key) {
        std::unique_lock lock(mutex_);
        if (!faces_.contains(key)) {
            faces_.insert(key, std::nullopt);
            return std::nullopt;
        }
        told_.wait(lock, [&] { return faces_.value(key).has_value(); });
        return *faces_.value(key);
    }

    void tell(const QString& key, const QFontEngine::FaceId& face) {
        {
            std::lock_guard lock(mutex_);
            faces_.insert(key, face);
        }
        told_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable told_;
    /// Absent: nobody looked the font up yet; nullopt: a thread is looking it up; a face id
    /// without a file name: there is no file to open ahead.
    QHash<QString, std::optional<QFontEngine::FaceId>> faces_;
};

/// The face's file as Qt opens it for a font of the database; nothing for faces made from data
/// in memory or by other engines.
QFontEngine::FaceId fileFaceOf(const QRawFont& face) {
    if (!face.isValid())
        return {};
    const QFontEngine* engine = QRawFontPrivate::get(face)->fontEngine;
    if (!engine || engine->type() != QFontEngine::Freetype)
        return {};
    QFontEngine::FaceId id = engine->faceId();
    return id.uuid.isEmpty() ? id : QFontEngine::FaceId{};
}

/// A face file opened into the calling thread's store of faces, let go when done.
class OpenedFace {
public:
    explicit OpenedFace(const QFontEngine::FaceId& id)
        : id_(id), face_(id.filename.isEmpty() ? nullptr : QFreetypeFace::getFace(id)) {}
    ~OpenedFace() {
        if (face_)
            face_->release(id_);
    }
    OpenedFace(const OpenedFace&) = delete;
    OpenedFace& operator=(const OpenedFace&) = delete;

private:
    QFontEngine::FaceId id_;
    QFreetypeFace* face_;
};

} // namespace

QRawFont rawFontOf(const QFont& font) {
    return rawFontOf(font, [](const QFont& wanted) { return QRawFont::fromFont(wanted); });
}

QRawFont rawFontOf(const QFont& font, const std::function<QRawFont(const QFont&)>& lookUp) {
    // Faces found before the fonts were taken again may be in other files now.
    const QString key = QString::number(fontGeneration()) + u'|' + font.key();
    FoundFaces& found = FoundFaces::instance();
    if (const std::optional<QFontEngine::FaceId> id = found.waitFor(key)) {
        // Held until Qt's own lookup has taken the face from the thread's store.
        const OpenedFace opened(*id);
        return lookUp(font);
    }
    QRawFont face;
    try {
        face = lookUp(font);
    } catch (...) {
        found.tell(key, {}); // nobody waits for a lookup that never ends
        throw;
    }
    found.tell(key, fileFaceOf(face));
    return face;
}

} // namespace pictavo
