#include "emoji_runs.h"

#include "emoji_bitmaps.h"
#include "face_catalog.h"
#include "fonts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace pictavo {

namespace {

bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

/// Characters that turn their cluster into an emoji whatever comes first: the emoji variation
/// selector, a keycap, a skin tone, a flag letter, a subdivision flag's tags.
bool asksForEmoji(char32_t c) {
    return c == 0xFE0F || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF) || isRegionalIndicator(c) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

/// Characters shown as emoji even without U+FE0F (Emoji_Presentation). Below U+1F000 they are
/// few; above it nearly every character the emoji face has is one.
bool presentsAsEmoji(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> kBmpRanges[] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
        {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
        {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
        {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
        {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};
    if (c >= 0x1F000)
        return true;
    return std::any_of(std::begin(kBmpRanges), std::end(kBmpRanges),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

/// Code units that can start or mark an emoji; a text with none of them is plain.
bool mayBelongToEmoji(char16_t unit) {
    return QChar::isSurrogate(unit) || (unit >= 0x2000 && unit <= 0x2BFF) || unit == 0x3030 ||
           unit == 0x303D || unit == 0x3297 || unit == 0x3299 || unit == 0xFE0F;
}

/// The emoji face as Qt shapes it: a ZWJ sequence, a flag or a keycap becomes one glyph through
/// the face's own ligatures, and only the face's glyph ids are taken from it.
struct EmojiShaper {
    QFont font;
};

std::optional<EmojiShaper> loadShaper() {
    if (!isFontInstalled(QString::fromLatin1(kEmojiFamily)))
        return std::nullopt;
    EmojiShaper shaper{QFont(QString::fromLatin1(kEmojiFamily))};
    // No merging: a ZWJ sequence must be shaped by the emoji face alone to become one picture.
    shaper.font.setStyleStrategy(QFont::NoFontMerging);
    shaper.font.setPixelSize(64);
    return shaper;
}

/// Fonts are not shared between threads; batch workers each load their own, again once the
/// fonts were taken again.
const std::optional<EmojiShaper>& shaper() {
    thread_local quint64 loadedIn = ~quint64(0);
    thread_local std::optional<EmojiShaper> loaded;
    if (loadedIn != fontGeneration()) {
        loaded = loadShaper();
        loadedIn = fontGeneration();
    }
    return loaded;
}

/// Glyph ids of `cluster` in the emoji face, in drawing order.
QList<quint32> emojiGlyphs(const EmojiShaper& emoji, const QString& cluster) {
    QTextLayout layout(cluster, emoji.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    if (!line.isValid())
        return glyphs;
    for (const QGlyphRun& run : line.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

/// One emoji's picture, with the offset of its top-left corner from the pen on the baseline and
/// the advance to the next character, all in pixels of the picture's own size.
struct EmojiPicture {
    QImage picture;
    double top = 0;
    double advance = 0;
};

const EmojiPicture& nativePicture(const QString& cluster) {
    // The face's own bitmaps, so an emoji's pixels depend on nothing but the cluster.
    thread_local DrawnWithFonts<QHash<QString, EmojiPicture>> kept;
    QHash<QString, EmojiPicture>& cache = kept.current();
    auto it = cache.constFind(cluster);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 512)
        cache.clear();
    const std::optional<EmojiShaper>& emoji = shaper();
    const EmojiBitmapFace* bitmaps = EmojiBitmapFace::instance();
    EmojiPicture found;
    if (emoji && bitmaps) {
        const EmojiBitmap bitmap = bitmaps->render(emojiGlyphs(*emoji, cluster));
        found = {bitmap.picture, -bitmap.ascent, bitmap.advance};
    }
    return *cache.insert(cluster, found);
}

double scaleFor(double pixelSize) {
    const EmojiBitmapFace* bitmaps = EmojiBitmapFace::instance();
    return bitmaps ? pixelSize / bitmaps->pixelsPerEm() : 0;
}

const EmojiPicture& scaledPicture(const QString& cluster, double pixelSize) {
    // A screen draws the same few emoji again and again; keep them, within reason. The key is
    // the exact size, so that what is drawn never depends on what was drawn before.
    thread_local DrawnWithFonts<QHash<QPair<QString, qint64>, EmojiPicture>> kept;
    QHash<QPair<QString, qint64>, EmojiPicture>& cache = kept.current();
    const QPair<QString, qint64> key(cluster, std::bit_cast<qint64>(pixelSize));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 512)
        cache.clear();

    const EmojiPicture& native = nativePicture(cluster);
    const double scale = scaleFor(pixelSize);
    EmojiPicture scaled{{}, native.top * scale, native.advance * scale};
    if (!native.picture.isNull()) {
        // Area-averaged when shrinking, so small emoji keep their colours instead of aliasing;
        // Qt's software scaler gives the same pixels for the same picture and size every time.
        const QSize size(std::max(1, int(std::lround(native.picture.width() * scale))),
                         std::max(1, int(std::lround(native.picture.height() * scale))));
        scaled.picture =
            native.picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return *cache.insert(key, scaled);
}

char32_t firstCharacter(const QString& text) {
    return text.isEmpty() ? 0 : text.toUcs4().value(0);
}

bool isFlagLetter(const QString& cluster) {
    return cluster.size() == 2 && isRegionalIndicator(firstCharacter(cluster));
}

/// Grapheme clusters of `text`, with flag letters paired: Qt's boundaries split them.
QList<QString> clusters(const QString& text) {
    QList<QString> found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end <= start)
            continue;
        const QString cluster = text.mid(start, end - start);
        if (isFlagLetter(cluster) && !found.isEmpty() && isFlagLetter(found.last()))
            found.last() += cluster;
        else
            found.append(cluster);
        start = end;
    }
    return found;
}

bool isEmojiCluster(const QString& cluster, const QRawFont& face, const QRawFont& emojiFace) {
    const QList<uint> chars = cluster.toUcs4();
    if (chars.isEmpty() || chars.contains(0xFE0Eu) || !emojiFace.supportsCharacter(chars[0]))
        return false;
    // A joiner, selector or mark with nothing before it to attach to is no emoji.
    const QChar::Category first = QChar::category(char32_t(chars[0]));
    if (first == QChar::Other_Format || first == QChar::Mark_NonSpacing ||
        first == QChar::Mark_Enclosing || first == QChar::Mark_SpacingCombining)
        return false;
    return std::any_of(chars.begin(), chars.end(), [](uint c) { return asksForEmoji(c); }) ||
           presentsAsEmoji(chars[0]) || !face.supportsCharacter(chars[0]);
}

} // namespace

bool mayHoldEmoji(const QString& text) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    size_t(text.size()));
    // A text without any code unit that can belong to an emoji never loads the emoji face.
    return !text.isEmpty() && std::any_of(units.begin(), units.end(), mayBelongToEmoji) &&
           shaper() && EmojiBitmapFace::instance();
}

const QFont* emojiShapingFont() {
    return shaper() ? &shaper()->font : nullptr;
}

QList<TextRun> splitEmojiRuns(const QString& text, const QFont& face) {
    if (!mayHoldEmoji(text))
        return {TextRun{text, false}};
    return splitEmojiRuns(text, QRawFont::fromFont(face), QRawFont::fromFont(shaper()->font));
}

QList<TextRun> splitEmojiRuns(const QString& text, const QRawFont& face,
                              const QRawFont& emojiFace) {
    if (!mayHoldEmoji(text))
        return {TextRun{text, false}};
    QList<TextRun> runs;
    for (const QString& cluster : clusters(text)) {
        const bool emoji = isEmojiCluster(cluster, face, emojiFace);
        if (!emoji && !runs.isEmpty() && !runs.last().emoji)
            runs.last().text += cluster;
        else
            runs.append(TextRun{cluster, emoji});
    }
    return runs;
}

double emSize(const QFont& font, const QPaintDevice* device) {
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * (device ? device->logicalDpiY() : 96) / 72.0;
}

double textAdvance(const QString& text, const QFont& font, const QPaintDevice* device) {
    noteIfBeyondCatalog(text, font);
    const QFontMetricsF metrics(font, device);
    return runsAdvance(splitEmojiRuns(text, font), emSize(font, device),
                       [&](const QString& plain) { return metrics.horizontalAdvance(plain); });
}

double runsAdvance(const QList<TextRun>& runs, double pixelSize,
                   const std::function<double(const QString&)>& plainAdvance) {
    if (runs.size() == 1 && !runs.front().emoji)
        return plainAdvance(runs.front().text);
    double advance = 0;
    for (const TextRun& run : runs)
        advance += run.emoji ? emojiAdvance(run.text, pixelSize) : plainAdvance(run.text);
    return advance;
}

double emojiAdvance(const QString& cluster, double pixelSize) {
    if (!std::isfinite(pixelSize) || pixelSize <= 0)
        return 0;
    return nativePicture(cluster).advance * scaleFor(pixelSize);
}

void drawEmoji(QImage& picture, const QString& cluster, QPointF pen, double pixelSize) {
    if (!std::isfinite(pixelSize) || pixelSize <= 0)
        return;
    const EmojiPicture& scaled = scaledPicture(cluster, pixelSize);
    if (scaled.picture.isNull())
        return;
    // Whole pixels: a picture placed between pixels would be resampled, and blurred.
    const QPoint at(int(std::lround(pen.x())), int(std::lround(pen.y() + scaled.top)));
    QPainter painter(&picture);
    painter.drawImage(at, scaled.picture);
}

} // namespace pictavo
