#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

namespace pictavo {

/// The outline of `glyph` of `face` in pixels of the face's size, its origin at the glyph's
/// origin, y down.
///
/// Read unscaled and unhinted from the face's file through a FreeType face of our own and
/// scaled here, so it is the same in every process whatever else the process drew: the faces Qt
/// keeps are shared with the widgets, and their outlines move by a 64th of a pixel once hinted
/// text has been drawn in the same face. Each outline is read once per thread. Falls back to
/// Qt's outline for a face whose file fontconfig does not know.
QPainterPath glyphOutline(const QRawFont& face, quint32 glyph);

/// Lays `layout` out as a single line that never wraps, its top left at (0, 0); the line is
/// invalid when the text makes none.
QTextLine layOutOneLine(QTextLayout& layout);

} // namespace pictavo
