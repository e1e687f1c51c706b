#pragma once

#include <QImage>
#include <QList>
#include <memory>

namespace pictavo {

/// A run of emoji glyphs drawn from the colour face's largest bitmap strike, unscaled.
struct EmojiBitmap {
    QImage picture;     // premultiplied ARGB; null when no glyph had a bitmap
    double ascent = 0;  // baseline's distance below the picture's top
    double advance = 0; // pen movement past the run
};

/// The colour emoji face's bitmaps, read by FreeType straight from the font file: the pixels the
/// face carries, untouched by any glyph cache, so that every process draws the same emoji.
class EmojiBitmapFace {
public:
    /// The installed emoji face, or null when it is missing or carries no colour bitmaps.
    static const EmojiBitmapFace* instance();

    ~EmojiBitmapFace();
    EmojiBitmapFace(const EmojiBitmapFace&) = delete;
    EmojiBitmapFace& operator=(const EmojiBitmapFace&) = delete;

    /// The strike's pixels per em: the size at which render() draws.
    int pixelsPerEm() const;

    /// `glyphs` (ids in this face) side by side on one baseline. Safe from any thread.
    EmojiBitmap render(const QList<quint32>& glyphs) const;

private:
    struct Face;
    explicit EmojiBitmapFace(std::unique_ptr<Face> face);
    /// The installed emoji face as the fonts are now.
    static std::unique_ptr<EmojiBitmapFace> load();
    std::unique_ptr<Face> face_;
};

} // namespace pictavo
