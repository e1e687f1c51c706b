#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qrawfont_p.h>

namespace pictavo {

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
    static const QStringList families = QFontDatabase::families();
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
