#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtGui/private/qfontdatabase_p.h>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qrawfont_p.h>
#include <atomic>
#include <fontconfig/fontconfig.h>
#include <mutex>

namespace pictavo {

namespace {

std::atomic<quint64> generation{0};

} // namespace

quint64 fontGeneration() {
    return generation.load(std::memory_order_acquire);
}

void retakeFonts() {
    // fontconfig would look again only half a minute after its last look, and Qt never.
    FcInitReinitialize();
    if (QFontDatabasePrivate* database = QFontDatabasePrivate::instance())
        database->invalidate();
    generation.fetch_add(1, std::memory_order_acq_rel);
}

std::optional<FaceFile> faceFileOf(const QRawFont& face) {
    if (!face.isValid())
        return std::nullopt;
    const QFontEngine* engine = QRawFontPrivate::get(face)->fontEngine;
    if (!engine)
        return std::nullopt;
    const QFontEngine::FaceId id = engine->faceId();
    if (id.filename.isEmpty())
        return std::nullopt;
    return FaceFile{id.filename, id.index};
}

bool isFontInstalled(const QString& family) {
    // Read once: QFontDatabase::hasFamily would also resolve aliases through fontconfig on every
    // call, which costs more than the whole drawing.
    static std::mutex mutex;
    static QStringList families;
    static quint64 readIn = ~quint64(0);
    std::lock_guard lock(mutex);
    if (readIn != fontGeneration()) {
        readIn = fontGeneration();
        families = QFontDatabase::families();
    }
    return families.contains(family, Qt::CaseInsensitive);
}

QString resolveFontFamily(const QString& faceName) {
    // Texts are drawn from the face's own outlines, so the thin face set bold stays thin; without
    // the Light weight installed it falls back to the Regular family and its real Bold.
    if (faceName == QStringLiteral("方正正纤黑简体") &&
        isFontInstalled(QString::fromLatin1(kLightTextFamily)))
        return QString::fromLatin1(kLightTextFamily);
    return QString::fromLatin1(kTextFamily);
}

} // namespace pictavo
