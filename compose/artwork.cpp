#include "artwork.h"

#include "canvas.h"
#include "fonts.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace pictavo {

namespace {

/// The placeholder face name that the artwork's texts carry.
constexpr char16_t kArtworkFace[] = u"PictavoSans";

} // namespace

QImage renderArtwork(const QString& name, QSize size) {
    QFile file(QStringLiteral(":/art/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace(QString::fromUtf16(kArtworkFace).toUtf8(),
                resolveFontFamily(QStringLiteral("微软雅黑")).toUtf8());

    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    if (size.isEmpty())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    renderer.render(&painter);
    return image;
}

QImage templatePicture(const QString& name) {
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QImage art = renderArtwork(name, QSize(kCanvasWidthPx, kCanvasHeightPx));
    QImage picture(kCanvasWidthPx, kCanvasHeightPx, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (!art.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(0, 0, art);
    }
    cache.insert(name, picture);
    return picture;
}

} // namespace pictavo
