#include "glyph_outlines.h"

#include "fonts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QTransform>
#include <QtGui/private/qfontengine_ft_p.h>
#include <QtGui/private/qrawfont_p.h>
#include <atomic>
#include <ft2build.h>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace pictavo {

namespace {

QPointF point(const FT_Vector* at) {
    return {double(at->x), double(at->y)};
}

void appendOutline(const FT_Outline& outline, QPainterPath& path) {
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
    FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &path);
}

quint64 nextSerial() {
    static std::atomic<quint64> serial{0};
    return ++serial;
}

/// A face to read glyph outlines from in font units, y up.
class OutlineFace {
public:
    virtual ~OutlineFace() = default;
    /// Tells faces apart for the outline cache even when one takes a freed one's address.
    const quint64 serial = nextSerial();
    bool isValid() const { return face_ && FT_IS_SCALABLE(face_) && face_->units_per_EM > 0; }
    int unitsPerEm() const { return face_->units_per_EM; }
    virtual QPainterPath unscaledOutline(quint32 glyph) = 0;

protected:
    FT_Face face_ = nullptr;
};

/// Outlines in font units depend on nothing Qt sets on a face (size, hinting, transform).
constexpr FT_Int32 kUnscaledLoad =
    FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;

QPainterPath loadOutline(FT_Face face, quint32 glyph) {
    QPainterPath path;
    if (FT_Load_Glyph(face, glyph, kUnscaledLoad) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        appendOutline(face->glyph->outline, path);
    return path;
}

/// The FreeType face Qt shapes with, borrowed: opening the face file again costs a single render
/// more than drawing all of its text.
class BorrowedFace final : public OutlineFace {
public:
    explicit BorrowedFace(QFontEngineFT* engine) : engine_(engine) {
        // The face lives as long as one of its engines does.
        engine_->ref.ref();
        face_ = engine_->non_locked_face();
    }
    ~BorrowedFace() override {
        if (!engine_->ref.deref())
            delete engine_;
    }
    BorrowedFace(const BorrowedFace&) = delete;
    BorrowedFace& operator=(const BorrowedFace&) = delete;

    QPainterPath unscaledOutline(quint32 glyph) override {
        FT_Face face = engine_->lockFace();
        QPainterPath path = loadOutline(face, glyph);
        engine_->unlockFace();
        return path;
    }

private:
    QFontEngineFT* engine_;
};

/// One face file opened by FreeType on its own, for threads other than the application's.
class FileFace final : public OutlineFace {
public:
    FileFace(const QByteArray& path, int index) {
        if (FT_Init_FreeType(&library_) != 0)
            return;
        if (FT_New_Face(library_, path.constData(), index, &face_) != 0)
            face_ = nullptr;
    }
    ~FileFace() override {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    FileFace(const FileFace&) = delete;
    FileFace& operator=(const FileFace&) = delete;

    QPainterPath unscaledOutline(quint32 glyph) override {
        const std::lock_guard guard(lock_);
        return loadOutline(face_, glyph);
    }

private:
    FT_Library library_ = nullptr;
    // A FreeType face serves one thread at a time; each outline is read once per thread.
    std::mutex lock_;
};

using FaceMap = std::map<QByteArray, std::unique_ptr<OutlineFace>>;

/// The application thread's borrowed faces. Qt's faces belong to the thread that loaded them
/// and are freed with the application, so these are given back when it ends.
FaceMap& borrowedFaces() {
    static FaceMap faces;
    return faces;
}

/// Borrows on the application thread; the first face borrowed under an application arranges
/// for all of them to be given back when it ends.
OutlineFace* borrow(const QByteArray& key, QFontEngine* engine) {
    FaceMap& faces = borrowedFaces();
    // Faces of fonts since taken again are given back (their keys are not asked for again).
    static quint64 borrowedIn = fontGeneration();
    if (borrowedIn != fontGeneration()) {
        faces.clear();
        borrowedIn = fontGeneration();
    }
    if (const auto it = faces.find(key); it != faces.end())
        return it->second.get();
    if (faces.empty())
        qAddPostRoutine([] { borrowedFaces().clear(); });
    std::unique_ptr<OutlineFace> face =
        std::make_unique<BorrowedFace>(static_cast<QFontEngineFT*>(engine));
    if (!face->isValid())
        face.reset();
    return faces.emplace(key, std::move(face)).first->second.get();
}

/// The face to read `raw`'s outlines from: Qt's own on the application thread, else one opened
/// from the same file and checked by its header table; null when there is none.
OutlineFace* outlineFace(const QRawFont& raw) {
    if (!raw.isValid())
        return nullptr;
    QFontEngine* engine = QRawFontPrivate::get(raw)->fontEngine;
    if (!engine || engine->type() != QFontEngine::Freetype)
        return nullptr;
    const QFontEngine::FaceId id = engine->faceId();
    QByteArray key = id.filename + '\n' + QByteArray::number(id.index);
    // Fonts taken again may put another face under the same name.
    if (const quint64 generation = fontGeneration())
        key += '\n' + QByteArray::number(generation);
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        return borrow(key, engine);
    // Each thread looks a face up once: under the lock, every glyph of every thread would wait
    // for the others'.
    thread_local std::map<QByteArray, OutlineFace*> looked;
    if (const auto it = looked.find(key); it != looked.end())
        return it->second;
    static std::mutex lock;
    static FaceMap files;
    const std::lock_guard guard(lock);
    auto it = files.find(key);
    if (it == files.end()) {
        std::unique_ptr<OutlineFace> face = std::make_unique<FileFace>(id.filename, id.index);
        if (!face->isValid())
            face.reset();
        it = files.emplace(key, std::move(face)).first;
    }
    return looked.emplace(key, it->second.get()).first->second;
}

} // namespace

QPainterPath glyphOutline(const QRawFont& face, quint32 glyph) {
    OutlineFace* own = outlineFace(face);
    if (!own)
        return face.pathForGlyph(glyph);
    struct Key {
        quint64 face;
        quint32 glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<quint64>()(key.face) ^ (size_t(key.glyph) * 0x9e3779b97f4a7c15ULL);
        }
    };
    thread_local std::unordered_map<Key, QPainterPath, KeyHash> outlines;
    auto it = outlines.find(Key{own->serial, glyph});
    if (it == outlines.end())
        it = outlines.emplace(Key{own->serial, glyph}, own->unscaledOutline(glyph)).first;
    const double scale = face.pixelSize() / own->unitsPerEm();
    return QTransform::fromScale(scale, -scale).map(it->second);
}

QTextLine layOutOneLine(QTextLayout& layout) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}

} // namespace pictavo
