#include "text_shaper.h"

#include "face_catalog.h"
#include "face_opening.h"
#include "fonts.h"
#include "glyph_outlines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QtCore/private/qstringiterator_p.h>
#include <QtGui/private/qtextengine_p.h>

namespace pictavo {

namespace {

/// A run that lays out more lines than this starts over, so that measuring many candidate
/// texts keeps only the latest.
constexpr int kMaxLinesPerRun = 4096;

/// Everything a font's layout depends on, at the device's resolution.
QString fontKey(const QFont& font, const QPaintDevice* device) {
    return font.key() + u'|' + QString::number(font.kerning()) + u'|' +
           QString::number(font.hintingPreference()) + u'|' +
           QString::number(device ? device->logicalDpiX() : 0) + u'|' +
           QString::number(device ? device->logicalDpiY() : 0);
}

QByteArray lineKey(const QString& fontKey, const QString& text) {
    QByteArray key;
    key.reserve((fontKey.size() + 1 + text.size()) * qsizetype(sizeof(char16_t)));
    key.append(reinterpret_cast<const char*>(fontKey.utf16()),
               fontKey.size() * qsizetype(sizeof(char16_t)));
    key.append(char(0)).append(char(0));
    key.append(reinterpret_cast<const char*>(text.utf16()),
               text.size() * qsizetype(sizeof(char16_t)));
    return key;
}

/// Whether `face` has a glyph for every character: then Qt would lay the text out in that face
/// alone, with no fallback face.
bool holdsEveryCharacter(const QRawFont& face, const QString& text) {
    if (!face.isValid())
        return false;
    QStringIterator it(text);
    while (it.hasNext())
        if (!face.supportsCharacter(it.next()))
            return false;
    return true;
}

/// The width QFontMetricsF::horizontalAdvance gives: the text up to the first U+009C (Qt's
/// mark between a text's variants), measured by the layout that has shaped it.
double measuredAdvance(QTextLayout& layout, const QString& text) {
    const qsizetype mark = text.indexOf(QChar(0x9c));
    const int length = int(mark >= 0 ? mark : text.size());
    return length == 0 ? 0 : layout.engine()->width(0, length).toReal();
}

} // namespace

void TextShaper::forgetOldFaces() {
    if (fontGeneration_ == fontGeneration())
        return;
    fontGeneration_ = fontGeneration();
    fonts_.clear();
    lines_ = {};
    linesThisRun_ = 0;
    emojiFace_ = {};
    emojiFaceLooked_ = false;
}

TextShaper::FontFacts& TextShaper::facts(const QFont& font, const QPaintDevice* device) {
    forgetOldFaces();
    const QString key = fontKey(font, device);
    if (const auto it = fonts_.find(key); it != fonts_.end())
        return *it;
    if (fonts_.size() > 64)
        fonts_.clear();
    FontFacts found;
    found.key = key;
    found.font = device ? QFont(font, device) : font;
    found.face = rawFontOf(found.font);
    found.maxWidth = QFontMetricsF(font, device).maxWidth();
    return *fonts_.insert(key, found);
}

const QRawFont& TextShaper::face(const QFont& font, const QPaintDevice* device) {
    return facts(font, device).face;
}

double TextShaper::maxWidth(const QFont& font, const QPaintDevice* device) {
    return facts(font, device).maxWidth;
}

const QRawFont& TextShaper::emojiFace() {
    forgetOldFaces();
    if (!emojiFaceLooked_) {
        emojiFaceLooked_ = true;
        if (const QFont* emoji = emojiShapingFont())
            emojiFace_ = rawFontOf(*emoji);
    }
    return emojiFace_;
}

ShapedLine TextShaper::line(const QString& text, const QFont& font, const QPaintDevice* device) {
    const FontFacts& found = facts(font, device);
    const QByteArray key = lineKey(found.key, text);
    if (const ShapedLine* kept = lines_.find(key))
        return *kept;

    QTextLayout layout(text, font, const_cast<QPaintDevice*>(device));
    // In the font's own face Qt lays out exactly as through the font, without its lock.
    if (holdsEveryCharacter(found.face, text))
        layout.setRawFont(found.face);
    const QTextLine textLine = layOutOneLine(layout);
    ShapedLine shaped;
    shaped.advance = measuredAdvance(layout, text);
    shaped.valid = textLine.isValid();
    if (shaped.valid) {
        shaped.ascent = textLine.ascent();
        shaped.runs = textLine.glyphRuns();
    }
    if (++linesThisRun_ > kMaxLinesPerRun)
        beginRun();
    lines_.keep(key, shaped);
    return shaped;
}

QList<TextRun> TextShaper::runs(const QString& text, const QFont& font,
                                const QPaintDevice* device) {
    if (!mayHoldEmoji(text))
        return {TextRun{text, false}};
    return splitEmojiRuns(text, face(font, device), emojiFace());
}

double TextShaper::advance(const QString& text, const QFont& font, const QPaintDevice* device) {
    const QList<TextRun> pieces = runs(text, font, device);
    noteIfBeyondCatalog(pieces, face(font, device));
    return runsAdvance(pieces, emSize(font, device),
                       [&](const QString& plain) { return line(plain, font, device).advance; });
}

} // namespace pictavo
