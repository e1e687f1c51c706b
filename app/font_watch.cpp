#include "font_watch.h"

#include "fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace pictavo {

namespace {

/// The path itself while it is there; else the nearest folder above it that is, where it would
/// appear.
QString watchablePath(const QString& path) {
    QFileInfo info(path);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return {};
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

} // namespace

FontWatch::FontWatch(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(std::chrono::seconds(1));
    connect(&settle_, &QTimer::timeout, this, &FontWatch::check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    takeCatalog();
}

void FontWatch::takeCatalog() {
    catalog_ = FaceCatalog::capture(drawingFamilies());
    watchAgain();
}

void FontWatch::watchAgain() {
    QSet<QString> paths;
    for (const WatchedPath& watched : catalog_.watched)
        if (const QString path = watchablePath(QFile::decodeName(watched.path)); !path.isEmpty())
            paths.insert(path);
    // A file replaced by a new one loses its watch; it is watched again from here on.
    const QStringList before = watcher_.files() + watcher_.directories();
    if (!before.isEmpty())
        watcher_.removePaths(before);
    if (!paths.isEmpty())
        watcher_.addPaths(paths.values());
}

void FontWatch::check() {
    if (catalog_.stillTrue() && catalog_.facesAsCaptured()) {
        watchAgain(); // the same fonts; a file replaced by itself is watched again
        return;
    }
    retakeFonts();
    takeCatalog();
    emit fontsRetaken();
}

} // namespace pictavo
