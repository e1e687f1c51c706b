#pragma once

#include "canvas.h"
#include "screen.h"

#include <QImage>
#include <QString>
#include <map>
#include <memory>
#include <utility>

namespace pictavo {

/// What one render made: the composer's verdict, and when it passed, the picture and where
/// each thing landed (in `result.layout`).
struct Rendering {
    ComposeResult result;
    /// The session's picture: valid until the next render of this screen at this scale.
    const QImage* picture = nullptr;

    bool ok() const { return result.ok(); }
};

/// Everything one thread keeps from render to render: a canvas per screen and scale, each
/// holding its last picture. The window owns one; the command line one per worker thread.
/// Not shared between threads, so nothing in it needs a lock.
class RenderSession {
public:
    RenderSession();
    ~RenderSession();
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    /// Draws `input` (the complete fields: lay them over the defaults first) for `screen` at
    /// `scale`, with the session's mark over it. Every render starts from the same drawing
    /// state, so equal fields give equal pictures whatever was drawn before, at every scale and
    /// on every route.
    Rendering render(const ScreenDef& screen, const Composition& input, int scale = 1);

    /// A mark drawn across every picture rendered from now on (drawWatermark); empty: none.
    void setWatermark(const QString& text) { watermark_ = text; }
    const QString& watermark() const { return watermark_; }

    /// What every render of `screen` at `scale` starts from, as it looks with no field drawn:
    /// the template under the session's mark. The PNG writer compresses the rows that a
    /// picture shares with it only once (see encodePng); it is kept while the mark stays.
    const QImage& unchangedPicture(const ScreenDef& screen, int scale = 1);

    /// The screen's canvas at `scale`, made from its template on first use; it holds the last
    /// picture rendered there.
    Canvas& canvas(const ScreenDef& screen, int scale = 1);
    /// The canvas if it was made, else null.
    const Canvas* existingCanvas(const ScreenDef& screen, int scale = 1) const;
    /// Lets the screen's canvas at `scale` go, with its memory; pictures taken from it stay.
    void release(const ScreenDef& screen, int scale);

private:
    std::map<std::pair<QString, int>, std::unique_ptr<Canvas>> canvases_;
    /// The font generation each canvas was made in (see fontGeneration).
    std::map<std::pair<QString, int>, quint64> canvasFonts_;
    QString watermark_;
    /// Templates under a mark, with the mark's text, by screen and scale.
    std::map<std::pair<QString, int>, std::pair<QString, QImage>> markedTemplates_;
};

} // namespace pictavo
