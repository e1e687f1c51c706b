#pragma once

#include "emoji_runs.h"
#include "two_run_store.h"

#include <QByteArray>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QRawFont>
#include <QString>

namespace pictavo {

/// One text laid out as a single line that never wraps, its top left at (0, 0).
struct ShapedLine {
    bool valid = false;    ///< false when the text makes no line (QTextLayout's verdict)
    double advance = 0;    ///< pixels, as QFontMetricsF::horizontalAdvance measures the text
    double ascent = 0;     ///< pixels from the line's top to its baseline
    QList<QGlyphRun> runs; ///< the line's glyphs, placed from its top left
};

/// Lays out and measures one-line texts for one canvas, and keeps what it laid out.
///
/// A QFont looks up its face under the font database's process-wide lock in every layout,
/// every metrics call and every QRawFont::fromFont, so threads that draw texts at the same time
/// wait for each other there. A shaper looks each font's face up once and lays texts out in
/// that face directly, which takes no lock, whenever the face has every character of the text;
/// a text that needs a fallback face is laid out by the font as before. The glyphs, positions
/// and widths are Qt's own either way. It keeps the lines of the last run and this one, so that
/// measuring a text and then drawing it, or drawing it again in the next run, lays it out once.
///
/// Qt's faces belong to the thread that looked them up: a shaper serves one thread, like the
/// canvas that owns it.
class TextShaper {
public:
    /// `text` as one line in `font` on `device`.
    ShapedLine line(const QString& text, const QFont& font, const QPaintDevice* device);
    /// Width in pixels of `text`, its emoji included, as textAdvance measures it.
    double advance(const QString& text, const QFont& font, const QPaintDevice* device);
    /// The pieces of `text` to draw in `font` and as emoji, as splitEmojiRuns cuts them.
    QList<TextRun> runs(const QString& text, const QFont& font, const QPaintDevice* device);
    /// The face `font` draws in on `device`, as QRawFont::fromFont finds it.
    const QRawFont& face(const QFont& font, const QPaintDevice* device);
    /// The width of the font's widest glyph, as QFontMetricsF::maxWidth gives it.
    double maxWidth(const QFont& font, const QPaintDevice* device);

    /// A new run begins: the lines the last run laid out and this one did not are forgotten.
    void beginRun() {
        lines_.beginRun();
        linesThisRun_ = 0;
    }

private:
    struct FontFacts {
        QString key;
        QFont font; ///< the font at the device's resolution
        QRawFont face;
        double maxWidth = 0;
    };
    FontFacts& facts(const QFont& font, const QPaintDevice* device);
    const QRawFont& emojiFace();
    /// Forgets every face and line once the fonts were taken again (fontGeneration).
    void forgetOldFaces();

    QHash<QString, FontFacts> fonts_;
    TwoRunStore<ShapedLine> lines_;
    int linesThisRun_ = 0; ///< lines laid out since the run began, to bound a long run's store
    QRawFont emojiFace_;
    bool emojiFaceLooked_ = false;
    quint64 fontGeneration_ = 0; ///< of the faces kept
};

} // namespace pictavo
