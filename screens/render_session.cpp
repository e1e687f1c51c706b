/*
 * Keeps one canvas per screen and scale and renders into it again and again. Three maps share the
 * same key: the canvases, the font generation each was made in, and the marked templates. render
 * drops a canvas whose fonts are outdated, composes the page, and draws the mark last.
 */
#include "render_session.h"

#include "artwork.h"
#include "fonts.h"
#include "watermark.h"

namespace pictavo {

RenderSession::RenderSession() = default;
RenderSession::~RenderSession() = default;

Canvas& RenderSession::canvas(const ScreenDef& screen, int scale) {
    std::unique_ptr<Canvas>& slot = canvases_[{screen.id, scale}];
    if (!slot) {
        slot = std::make_unique<Canvas>(templatePicture(screen.templateName, scale), scale);
        canvasFonts_[{screen.id, scale}] = fontGeneration();
    }
    return *slot;
}

const Canvas* RenderSession::existingCanvas(const ScreenDef& screen, int scale) const {
    const auto it = canvases_.find({screen.id, scale});
    return it == canvases_.end() ? nullptr : it->second.get();
}

// All three entries go together: a marked template left behind would still show the old faces,
// since unchangedPicture compares only its text and size.
void RenderSession::release(const ScreenDef& screen, int scale) {
    canvases_.erase({screen.id, scale});
    canvasFonts_.erase({screen.id, scale});
    markedTemplates_.erase({screen.id, scale});
}

const QImage& RenderSession::unchangedPicture(const ScreenDef& screen, int scale) {
    const QImage& bare = canvas(screen, scale).templatePicture();
    if (watermark_.isEmpty())
        return bare;
    auto& [text, picture] = markedTemplates_[{screen.id, scale}];
    // A long page's template is taller than the last one marked.
    if (picture.isNull() || text != watermark_ || picture.size() != bare.size()) {
        text = watermark_;
        // The mark is drawn on a copy, so the canvas's own template stays unmarked for the next
        // render.
        picture = bare.copy();
        drawWatermark(picture, text, scale);
    }
    return picture;
}

Rendering RenderSession::render(const ScreenDef& screen, const Composition& input, int scale) {
    // A canvas made before the fonts were taken again holds a template drawn in the old faces.
    if (const auto made = canvasFonts_.find({screen.id, scale});
        made != canvasFonts_.end() && made->second != fontGeneration())
        release(screen, scale);
    // Taken after the release above, which destroys the old canvas; an earlier reference would
    // dangle.
    Canvas& target = canvas(screen, scale);
    Rendering rendering{renderScreen(screen, input, target), nullptr};
    // A failed compose returns with a null picture and no mark drawn.
    if (!rendering.ok())
        return rendering;
    if (!watermark_.isEmpty())
        target.drawMark(watermark_);
    rendering.picture = &target.Image();
    return rendering;
}

} // namespace pictavo
