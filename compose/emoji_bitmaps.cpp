#include "emoji_bitmaps.h"

#include "emoji_runs.h"
#include "fonts.h"

#include <QByteArray>
#include <QPainter>
#include <QRawFont>
#include <cmath>
#include <cstring>
#include <ft2build.h>
#include <map>
#include <mutex>
#include <optional>
#include FT_FREETYPE_H

namespace pictavo {

namespace {

/// The file Qt shapes the emoji family from, so that glyph ids agree; none when the family is
/// missing and Qt would fall back to another face.
std::optional<FaceFile> emojiFontFile() {
    QFont font(QString::fromLatin1(kEmojiFamily));
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont face = QRawFont::fromFont(font);
    if (face.familyName() != QLatin1String(kEmojiFamily))
        return std::nullopt;
    return faceFileOf(face);
}

/// The largest bitmap strike, the sharpest source for every size drawn.
int largestStrike(FT_Face face) {
    int best = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i)
        if (best < 0 || face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem)
            best = i;
    return best;
}

double fromFixed(FT_Pos value) {
    return double(value) / 64.0;
}

/// The glyph slot's colour bitmap as a picture; null for a glyph without one.
QImage slotPicture(const FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0)
        return {};
    // FreeType's BGRA is premultiplied, byte for byte Qt's ARGB32_Premultiplied on this
    // little-endian layout.
    QImage picture(int(bitmap.width), int(bitmap.rows), QImage::Format_ARGB32_Premultiplied);
    const qsizetype rowBytes = qsizetype(bitmap.width) * 4;
    for (int y = 0; y < int(bitmap.rows); ++y)
        std::memcpy(picture.scanLine(y), bitmap.buffer + qsizetype(y) * bitmap.pitch,
                    size_t(rowBytes));
    return picture;
}

} // namespace

struct EmojiBitmapFace::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelsPerEm = 0;
    double ascent = 0;
    double descent = 0;
    // A FreeType face serves one thread at a time; emoji are few, so one lock is enough.
    std::mutex lock;

    ~Face() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

EmojiBitmapFace::EmojiBitmapFace(std::unique_ptr<Face> face) : face_(std::move(face)) {}

EmojiBitmapFace::~EmojiBitmapFace() = default;

std::unique_ptr<EmojiBitmapFace> EmojiBitmapFace::load() {
    const std::optional<FaceFile> file = emojiFontFile();
    if (!file)
        return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0 ||
        FT_New_Face(face->library, file->path.constData(), file->index, &face->face) != 0)
        return nullptr;
    const int strike = largestStrike(face->face);
    if (!FT_HAS_COLOR(face->face) || strike < 0 || FT_Select_Size(face->face, strike) != 0)
        return nullptr;
    face->pixelsPerEm = face->face->size->metrics.y_ppem;
    face->ascent = fromFixed(face->face->size->metrics.ascender);
    face->descent = -fromFixed(face->face->size->metrics.descender);
    if (face->pixelsPerEm <= 0 || face->ascent + face->descent <= 0)
        return nullptr;
    return std::unique_ptr<EmojiBitmapFace>(new EmojiBitmapFace(std::move(face)));
}

const EmojiBitmapFace* EmojiBitmapFace::instance() {
    // Looked up once per thread and font generation; the lock only when the fonts were taken
    // again (or on a thread's first emoji).
    thread_local quint64 seenIn = ~quint64(0);
    thread_local const EmojiBitmapFace* seen = nullptr;
    const quint64 fonts = fontGeneration();
    if (seenIn == fonts)
        return seen;
    static std::mutex mutex;
    // The faces of fonts since taken again stay: another thread may still draw with one.
    static std::map<quint64, std::unique_ptr<EmojiBitmapFace>> loaded;
    const std::lock_guard lock(mutex);
    auto it = loaded.find(fonts);
    if (it == loaded.end())
        it = loaded.emplace(fonts, load()).first;
    seenIn = fonts;
    seen = it->second.get();
    return seen;
}

int EmojiBitmapFace::pixelsPerEm() const {
    return face_->pixelsPerEm;
}

EmojiBitmap EmojiBitmapFace::render(const QList<quint32>& glyphs) const {
    struct Placed {
        QImage picture;
        double x = 0;
        double top = 0;
    };
    QList<Placed> placed;
    double pen = 0;
    {
        const std::lock_guard<std::mutex> guard(face_->lock);
        for (quint32 glyph : glyphs) {
            if (FT_Load_Glyph(face_->face, glyph, FT_LOAD_COLOR) != 0)
                continue;
            const FT_GlyphSlot slot = face_->face->glyph;
            QImage picture = slotPicture(slot);
            if (!picture.isNull())
                placed.append({std::move(picture), pen + slot->bitmap_left,
                               face_->ascent - slot->bitmap_top});
            pen += fromFixed(slot->advance.x);
        }
    }

    EmojiBitmap run;
    run.ascent = face_->ascent;
    run.advance = pen;
    if (placed.isEmpty())
        return run;
    const int width = std::max(1, int(std::ceil(pen)));
    const int height = int(std::ceil(face_->ascent + face_->descent));
    run.picture = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    run.picture.fill(Qt::transparent);
    QPainter painter(&run.picture);
    // Whole-pixel places: the strike's bitmaps are copied, never resampled.
    for (const Placed& glyph : placed)
        painter.drawImage(QPoint(int(std::lround(glyph.x)), int(std::lround(glyph.top))),
                          glyph.picture);
    return run;
}

} // namespace pictavo
