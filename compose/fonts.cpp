#include "fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace pictavo {

namespace {

QString firstInstalled(const QStringList& candidates) {
    for (const QString& family : candidates)
        if (isFontInstalled(family))
            return family;
    return {};
}

} // namespace

bool isFontInstalled(const QString& family) {
    // Read once: QFontDatabase::hasFamily would also resolve aliases through fontconfig on every
    // call, which costs more than the whole drawing.
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

QString fallbackCjkFamily() {
    static const QString family = [] {
        QString found = firstInstalled({QStringLiteral("WenQuanYi Micro Hei"),
                                        QStringLiteral("Noto Sans CJK SC"),
                                        QStringLiteral("Source Han Sans SC")});
        return found.isEmpty() ? QStringLiteral("WenQuanYi Micro Hei") : found;
    }();
    return family;
}

QString resolveFontFamily(const QString& faceName) {
    thread_local QHash<QString, QString> cache; // batches resolve faces on several threads
    auto it = cache.constFind(faceName);
    if (it != cache.constEnd())
        return *it;

    QString family;
    if (faceName == QStringLiteral("微软雅黑") || faceName == QStringLiteral("Microsoft YaHei")) {
        family = firstInstalled({QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑")});
    } else if (faceName == QStringLiteral("方正正纤黑简体")) {
        family = firstInstalled(
            {QStringLiteral("方正正纤黑简体"), QStringLiteral("FZZhengHeiS-EL-GB"),
             QStringLiteral("Noto Sans CJK SC Light"), QStringLiteral("Source Han Sans SC Light")});
    } else if (isFontInstalled(faceName)) {
        family = faceName;
    }
    if (family.isEmpty())
        family = fallbackCjkFamily();
    cache.insert(faceName, family);
    return family;
}

} // namespace pictavo
