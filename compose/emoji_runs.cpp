#include "emoji_runs.h"

#include "fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtEndian>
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

/// The emoji face's colour bitmaps as Qt loads them. Qt treats a bitmap strike as a font whose
/// pixel size is the strike's line height, so the pictures are drawn at exactly that size,
/// unscaled, and scaled here by the strike's em instead: an emoji then stands as large beside
/// text as it does on a phone.
struct EmojiStrike {
    QFont font;
    double nativeSize = 0; // Qt pixel size that draws the bitmaps unscaled
    double em = 0;         // the bitmaps' pixels per em

    double scaleFor(double pixelSize) const { return pixelSize / em; }
};

struct StrikeMetrics {
    int em = 0;
    int lineHeight = 0;
};

/// The largest strike of a colour bitmap font's CBLC table.
std::optional<StrikeMetrics> largestStrike(const QByteArray& cblc) {
    constexpr int kHeader = 8, kRecord = 48, kAscender = 16, kDescender = 17, kPpemY = 45;
    if (cblc.size() < kHeader)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(cblc.constData());
    const quint32 count = qFromBigEndian<quint32>(bytes + 4);
    std::optional<StrikeMetrics> best;
    for (quint32 i = 0; i < count && kHeader + (i + 1) * kRecord <= quint32(cblc.size()); ++i) {
        const uchar* record = bytes + kHeader + i * kRecord;
        const StrikeMetrics strike{record[kPpemY],
                                   static_cast<signed char>(record[kAscender]) -
                                       static_cast<signed char>(record[kDescender])};
        if (strike.em > 0 && strike.lineHeight > 0 && (!best || strike.em > best->em))
            best = strike;
    }
    return best;
}

std::optional<EmojiStrike> loadStrike() {
    if (!isFontInstalled(QString::fromLatin1(kEmojiFamily)))
        return std::nullopt;
    QFont probe{QString::fromLatin1(kEmojiFamily)};
    probe.setStyleStrategy(QFont::NoFontMerging);
    const std::optional<StrikeMetrics> strike =
        largestStrike(QRawFont::fromFont(probe).fontTable("CBLC"));
    if (!strike)
        return std::nullopt;
    EmojiStrike loaded;
    loaded.font = probe;
    // No merging: a ZWJ sequence must be shaped by the emoji face alone to become one picture.
    loaded.font.setPixelSize(strike->lineHeight);
    loaded.nativeSize = strike->lineHeight;
    loaded.em = strike->em;
    return loaded;
}

/// Fonts are not shared between threads; batch workers each load their own.
const std::optional<EmojiStrike>& strike() {
    thread_local const std::optional<EmojiStrike> loaded = loadStrike();
    return loaded;
}

void layOutOneLine(QTextLayout& layout) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

double nativeAdvance(const EmojiStrike& emoji, const QString& cluster) {
    QTextLayout layout(cluster, emoji.font);
    layOutOneLine(layout);
    return layout.lineCount() ? layout.lineAt(0).horizontalAdvance() : 0.0;
}

/// One emoji's picture, with the offset of its top-left corner from the pen on the baseline.
struct EmojiPicture {
    QImage picture;
    double top = 0;
};

EmojiPicture nativePicture(const EmojiStrike& emoji, const QString& cluster) {
    QTextLayout layout(cluster, emoji.font);
    layOutOneLine(layout);
    if (!layout.lineCount())
        return {};
    const QTextLine line = layout.lineAt(0);
    const int width = std::max(1, int(std::ceil(line.horizontalAdvance())));
    const int height = std::max(1, int(std::ceil(line.height())));
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    layout.draw(&painter, QPointF(0, 0));
    return {picture, -line.ascent()};
}

const EmojiPicture& scaledPicture(const EmojiStrike& emoji, const QString& cluster,
                                  double pixelSize) {
    // A screen draws the same few emoji again and again; keep them, within reason. The key is
    // the exact size, so that what is drawn never depends on what was drawn before.
    thread_local QHash<QPair<QString, qint64>, EmojiPicture> cache;
    const QPair<QString, qint64> key(cluster, std::bit_cast<qint64>(pixelSize));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 512)
        cache.clear();

    const EmojiPicture native = nativePicture(emoji, cluster);
    const double scale = emoji.scaleFor(pixelSize);
    EmojiPicture scaled{{}, native.top * scale};
    if (!native.picture.isNull()) {
        // Area-averaged, so small emoji keep their colours instead of aliasing.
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
    return std::any_of(chars.begin(), chars.end(), [](uint c) { return asksForEmoji(c); }) ||
           presentsAsEmoji(chars[0]) || !face.supportsCharacter(chars[0]);
}

} // namespace

QList<TextRun> splitEmojiRuns(const QString& text, const QFont& face) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    size_t(text.size()));
    if (text.isEmpty() || !strike() || std::none_of(units.begin(), units.end(), mayBelongToEmoji))
        return {TextRun{text, false}};

    const QRawFont faceFont = QRawFont::fromFont(face);
    const QRawFont emojiFont = QRawFont::fromFont(strike()->font);
    QList<TextRun> runs;
    for (const QString& cluster : clusters(text)) {
        const bool emoji = isEmojiCluster(cluster, faceFont, emojiFont);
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
    const QFontMetricsF metrics(font, device);
    const QList<TextRun> runs = splitEmojiRuns(text, font);
    if (runs.size() == 1 && !runs.front().emoji)
        return metrics.horizontalAdvance(text);
    const double pixelSize = emSize(font, device);
    double advance = 0;
    for (const TextRun& run : runs)
        advance +=
            run.emoji ? emojiAdvance(run.text, pixelSize) : metrics.horizontalAdvance(run.text);
    return advance;
}

double emojiAdvance(const QString& cluster, double pixelSize) {
    const std::optional<EmojiStrike>& emoji = strike();
    if (!emoji || !std::isfinite(pixelSize) || pixelSize <= 0)
        return 0;
    return nativeAdvance(*emoji, cluster) * emoji->scaleFor(pixelSize);
}

void drawEmoji(QImage& picture, const QString& cluster, QPointF pen, double pixelSize) {
    const std::optional<EmojiStrike>& emoji = strike();
    if (!emoji || !std::isfinite(pixelSize) || pixelSize <= 0)
        return;
    const EmojiPicture& scaled = scaledPicture(*emoji, cluster, pixelSize);
    if (scaled.picture.isNull())
        return;
    // Whole pixels: a picture placed between pixels would be resampled, and blurred.
    const QPoint at(int(std::lround(pen.x())), int(std::lround(pen.y() + scaled.top)));
    QPainter painter(&picture);
    painter.drawImage(at, scaled.picture);
}

} // namespace pictavo
