#include "glyph_outlines.h"

#include "fonts.h"

#include <QByteArray>
#include <QHash>
#include <QTransform>
#include <ft2build.h>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace pictavo {

namespace {

QPointF point(const FT_Vector* at) {
    return {double(at->x), double(at->y)};
}

/// One face file opened by FreeType, with its size of the em in font units.
class FontFileFace {
public:
    FontFileFace(const QByteArray& path, int index) {
        if (FT_Init_FreeType(&library_) != 0)
            return;
        if (FT_New_Face(library_, path.constData(), index, &face_) != 0)
            face_ = nullptr;
    }
    ~FontFileFace() {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    FontFileFace(const FontFileFace&) = delete;
    FontFileFace& operator=(const FontFileFace&) = delete;

    bool isValid() const { return face_ && FT_IS_SCALABLE(face_) && face_->units_per_EM > 0; }
    int unitsPerEm() const { return face_->units_per_EM; }

    /// The face's "head" table, to tell that it is the face Qt shapes with.
    QByteArray headTable() {
        const std::lock_guard guard(lock_);
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face_, TTAG_head, 0, nullptr, &length) != 0)
            return {};
        QByteArray table(qsizetype(length), Qt::Uninitialized);
        if (FT_Load_Sfnt_Table(face_, TTAG_head, 0, reinterpret_cast<FT_Byte*>(table.data()),
                               &length) != 0)
            return {};
        return table;
    }

    /// The glyph's outline in font units, y up; empty for a glyph without one.
    QPainterPath unscaledOutline(quint32 glyph) {
        const std::lock_guard guard(lock_);
        QPainterPath path;
        if (FT_Load_Glyph(face_, glyph,
                          FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return path;
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) {
            static_cast<QPainterPath*>(user)->moveTo(point(to));
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* user) {
            static_cast<QPainterPath*>(user)->lineTo(point(to));
            return 0;
        };
        funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
            static_cast<QPainterPath*>(user)->quadTo(point(control), point(to));
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* first, const FT_Vector* second, const FT_Vector* to,
                            void* user) {
            static_cast<QPainterPath*>(user)->cubicTo(point(first), point(second), point(to));
            return 0;
        };
        FT_Outline_Decompose(&face_->glyph->outline, &funcs, &path);
        return path;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    // A FreeType face serves one thread at a time; each outline is read once per thread.
    std::mutex lock_;
};

/// Our own face for the one Qt resolved, opened from the file Qt reads and checked by its header
/// table; null when there is none.
FontFileFace* ownFace(const QRawFont& raw) {
    static std::mutex lock;
    static std::map<QByteArray, std::unique_ptr<FontFileFace>> faces; // by file and index
    const std::optional<FaceFile> file = faceFileOf(raw);
    if (!file)
        return nullptr;
    const QByteArray key = file->path + '\n' + QByteArray::number(file->index);
    const std::lock_guard guard(lock);
    if (const auto it = faces.find(key); it != faces.end())
        return it->second.get();
    std::unique_ptr<FontFileFace> found;
    auto face = std::make_unique<FontFileFace>(file->path, file->index);
    if (face->isValid() && face->headTable() == raw.fontTable("head"))
        found = std::move(face);
    return faces.emplace(key, std::move(found)).first->second.get();
}

} // namespace

QPainterPath glyphOutline(const QRawFont& face, quint32 glyph) {
    FontFileFace* own = ownFace(face);
    if (!own)
        return face.pathForGlyph(glyph);
    struct Key {
        FontFileFace* face;
        quint32 glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.face) ^ (size_t(key.glyph) * 0x9e3779b97f4a7c15ULL);
        }
    };
    thread_local std::unordered_map<Key, QPainterPath, KeyHash> outlines;
    auto it = outlines.find(Key{own, glyph});
    if (it == outlines.end())
        it = outlines.emplace(Key{own, glyph}, own->unscaledOutline(glyph)).first;
    const double scale = face.pixelSize() / own->unitsPerEm();
    return QTransform::fromScale(scale, -scale).map(it->second);
}

} // namespace pictavo
