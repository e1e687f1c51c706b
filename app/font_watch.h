#pragma once

#include "face_catalog.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace pictavo {

/// Notices while the window runs when the fonts its pictures are drawn in change: a font
/// installed, removed or replaced, or fontconfig's configuration edited. It watches what a face
/// catalog watches (every configuration file and font folder fontconfig read, the places a
/// user's own would appear, and each face file), and once the changes have settled and the
/// catalog is no longer true, takes the fonts again (retakeFonts) and says so.
///
/// Nothing is looked at between changes, so drawing costs nothing more.
class FontWatch : public QObject {
    Q_OBJECT
public:
    explicit FontWatch(QObject* parent = nullptr);

    /// How long the files must be left alone before they are looked at: an upgrade of a font
    /// package writes many.
    void setSettleTime(std::chrono::milliseconds time) { settle_.setInterval(time); }

signals:
    /// The fonts were taken again: pictures drawn before are in the faces of before.
    void fontsRetaken();

private:
    void takeCatalog();
    void watchAgain();
    void check();

    FaceCatalog catalog_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

} // namespace pictavo
