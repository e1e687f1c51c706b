#include "artwork.h"

#include "canvas.h"
#include "fonts.h"
#include "picture_memory.h"
#include "template_cache.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <mutex>

namespace pictavo {

namespace {

/// The placeholder face name that the artwork's texts carry.
constexpr char16_t kArtworkFace[] = u"PictavoSans";

QString artworkFamily() {
    return resolveFontFamily(QStringLiteral("微软雅黑"));
}

/// An artwork file with the placeholder face replaced by the installed CJK face; empty when
/// there is no such artwork.
QByteArray artworkSource(const QString& name) {
    QFile file(QStringLiteral(":/art/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace(QString::fromUtf16(kArtworkFace).toUtf8(), artworkFamily().toUtf8());
    return svg;
}

void drawArtwork(QSvgRenderer& renderer, QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    renderer.render(&painter);
}

/// The template drawn from its artwork, straight onto white: one picture's worth of fresh
/// memory instead of a transparent layer composed onto a second one.
QImage drawnTemplate(const QByteArray& source, int scale) {
    QImage picture = newPictureImage(canvasSizePx(scale), QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    picture.setDotsPerMeterX(kDotsPerMeter96Dpi);
    picture.setDotsPerMeterY(kDotsPerMeter96Dpi);
    QSvgRenderer renderer;
    if (!source.isEmpty() && renderer.load(source))
        drawArtwork(renderer, picture);
    return picture;
}

std::optional<TemplateCache>& diskCache() {
    static std::optional<TemplateCache> cache;
    return cache;
}

/// From the disk cache when it holds this very artwork and face; drawn (and stored) otherwise.
/// Either way the PNG writer gets the template's compressed rows.
QImage cachedTemplate(const QString& name, const QByteArray& source, const TemplateCache& cache,
                      int scale) {
    const QByteArray key = templateCacheKey(name, source, artworkFamily(), scale);
    const QString entryName = templateCacheEntryName(name, scale);
    std::optional<CachedTemplate> entry = cache.load(entryName, key);
    if (!entry) {
        entry = CachedTemplate{drawnTemplate(source, scale), {}};
        if (entry->picture.isNull())
            return {};
        entry->rows = compressPngTemplateRows(entry->picture);
        cache.store(entryName, key, *entry);
    }
    // Its cache key, which the rows are filed under, must not change after this.
    entry->picture.setDotsPerMeterX(kDotsPerMeter96Dpi);
    entry->picture.setDotsPerMeterY(kDotsPerMeter96Dpi);
    adoptPngTemplateRows(entry->picture, std::move(entry->rows));
    return entry->picture;
}

} // namespace

QImage renderArtwork(const QString& name, QSize size) {
    QSvgRenderer renderer;
    const QByteArray source = artworkSource(name);
    if (source.isEmpty() || !renderer.load(source))
        return {};
    if (size.isEmpty())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    drawArtwork(renderer, image);
    return image;
}

QImage renderArtworkArea(const QString& name, const QRectF& area, int scale,
                         const std::function<QByteArray(QByteArray)>& edit) {
    QSvgRenderer renderer;
    const QByteArray source = edit(artworkSource(name));
    if (source.isEmpty() || !renderer.load(source))
        return {};
    renderer.setViewBox(area);
    QImage picture((area.size() * scale).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    drawArtwork(renderer, picture);
    return picture;
}

QImage sharedArtwork(const QString& name, QSize size) {
    // Batch workers draw on several threads at once.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static DrawnWithFonts<QHash<std::pair<QString, std::pair<int, int>>, QImage>> drawn;
    auto& pictures = drawn.current();
    const auto id = std::make_pair(name, std::make_pair(size.width(), size.height()));
    auto it = pictures.constFind(id);
    if (it == pictures.constEnd())
        it = pictures.insert(id, renderArtwork(name, size));
    return *it;
}

void useTemplateCache(const QString& directory) {
    if (directory.isEmpty())
        diskCache().reset();
    else
        diskCache().emplace(directory);
}

const QImage& defaultAvatar() {
    static const QImage avatar = renderArtwork(QStringLiteral("default_avatar"), QSize(85, 85));
    return avatar;
}

QImage templatePicture(const QString& name, int scale) {
    if (!isValidScale(scale))
        return {};
    // Batch workers ask for templates at the same time; each is drawn once.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static DrawnWithFonts<QHash<std::pair<QString, int>, QImage>> drawn;
    auto& pictures = drawn.current();
    const std::pair<QString, int> id(name, scale);
    auto it = pictures.constFind(id);
    if (it != pictures.constEnd())
        return *it;
    const QByteArray source = artworkSource(name);
    QImage picture = diskCache() ? cachedTemplate(name, source, *diskCache(), scale)
                                 : drawnTemplate(source, scale);
    if (picture.isNull())
        return {};
    pictures.insert(id, picture);
    return picture;
}

} // namespace pictavo
