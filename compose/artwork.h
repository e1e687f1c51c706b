#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace pictavo {

/// Renders the built-in artwork `name` (an SVG source in the program's resources) at `size`
/// pixels, or at its own size when `size` is empty. Texts in the artwork use the CJK face that
/// the canvas draws with. Null when there is no such artwork.
QImage renderArtwork(const QString& name, QSize size = {});

/// The 450 x 800 template picture of a screen, on white, rendered once per process and cached.
QImage templatePicture(const QString& name);

/// Keeps rendered templates in `directory` between runs as well (see TemplateCache), for
/// templates not yet used in this process; empty turns that off, as it is at start.
void useTemplateCache(const QString& directory);

} // namespace pictavo
