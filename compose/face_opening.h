#pragma once

#include <QFont>
#include <QRawFont>
#include <functional>

namespace pictavo {

/// QRawFont::fromFont(font), with the face's file opened outside Qt's font lock where it can.
///
/// Qt opens every face once per thread, inside its font database's process-wide lock; opening
/// a large CJK collection takes more than a millisecond, so threads that begin to draw at the
/// same moment open their faces one after the other. The first thread to look a font up here
/// tells the others which face file it is in; each of them then opens that face itself, outside
/// the lock, into the thread's own store of faces, where Qt's lookup finds it already open. The
/// face found is Qt's own either way: a guess that misses only costs the opening.
QRawFont rawFontOf(const QFont& font);

/// The same with Qt's lookup given: for tests, which watch what is open when it begins.
QRawFont rawFontOf(const QFont& font, const std::function<QRawFont(const QFont&)>& lookUp);

} // namespace pictavo
