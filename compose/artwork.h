#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

namespace pictavo {

/// Renders the built-in artwork `name` (an SVG source in the program's resources) at `size`
/// pixels, or at its own size when `size` is empty. Texts in the artwork use the CJK face that
/// the canvas draws with. Null when there is no such artwork.
QImage renderArtwork(const QString& name, QSize size = {});

/// The 85 x 85 default avatar: what avatar boxes show at start and after an unreadable pick.
const QImage& defaultAvatar();

/// The part `area` (in the artwork's own units) of artwork `name`, its source first changed by
/// `edit`, drawn on white at `scale` pixels per unit. Null when there is no such artwork.
QImage renderArtworkArea(const QString& name, const QRectF& area, int scale,
                         const std::function<QByteArray(QByteArray)>& edit);

/// renderArtwork(name, size), rendered once per process for each name and size.
QImage sharedArtwork(const QString& name, QSize size);

/// The template picture of a screen at `scale` (450 x 800 pixels times the scale), on white,
/// drawn at that resolution once per process and cached.
QImage templatePicture(const QString& name, int scale = 1);

/// Keeps rendered templates in `directory` between runs as well (see TemplateCache), for
/// templates not yet used in this process; empty turns that off, as it is at start.
void useTemplateCache(const QString& directory);

} // namespace pictavo
