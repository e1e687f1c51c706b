#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace pictavo {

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
