#include "moments_text.h"

#include "page_state.h"

#include "emoji_runs.h"
#include "face_catalog.h"
#include "numbers.h"

#include <QFontMetricsF>
#include <QHash>
#include <utility>

namespace pictavo::moments {

namespace {

/// Length of the typed line break starting at `i`, 0 when there is none.
qsizetype breakLength(const QString& text, qsizetype i) {
    const QChar c = text.at(i);
    if (c == u'\r')
        return i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
    return c == u'\n' ? 1 : 0;
}

/// Length of the character starting at `i`: 2 for a well-formed surrogate pair, else 1.
qsizetype characterLength(const QString& text, qsizetype i) {
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
               ? 2
               : 1;
}

/// Where each emoji of `text` starts, with its length: an emoji is kept whole on one line.
QHash<qsizetype, qsizetype> emojiSpans(const QString& text, const QFont& font) {
    QHash<qsizetype, qsizetype> spans;
    qsizetype at = 0;
    for (const TextRun& run : splitEmojiRuns(text, font)) {
        if (run.emoji)
            spans.insert(at, run.text.size());
        at += run.text.size();
    }
    return spans;
}

} // namespace

QStringList wrapPostText(const QString& text, const Canvas& canvas) {
    // Measured as Canvas::TextWidth measures, with one metrics object for the whole text.
    const QFont font = canvas.currentFont();
    const QFontMetricsF metrics(font, &canvas.Image());
    noteIfBeyondCatalog(text, font);
    const QHash<qsizetype, qsizetype> emoji = emojiSpans(text, font);
    const auto widthOf = [&](const QString& s) {
        const double pixels =
            emoji.isEmpty() ? metrics.horizontalAdvance(s) : textAdvance(s, font, &canvas.Image());
        return pixels * kTwipsPerPixel;
    };
    QHash<QString, double> advances;
    const auto advanceOf = [&](const QString& character) {
        auto it = advances.constFind(character);
        if (it == advances.constEnd())
            it = advances.insert(character, widthOf(character));
        return *it;
    };
    // How much a character widens a line after `previous` (empty at the start of a line): its
    // advance together with the kerning between the two, measured once per pair.
    QHash<std::pair<QString, QString>, double> widening;
    const auto widenedBy = [&](const QString& previous, const QString& character) {
        if (previous.isEmpty())
            return advanceOf(character);
        const std::pair<QString, QString> key(previous, character);
        auto it = widening.constFind(key);
        if (it == widening.constEnd())
            it = widening.insert(key, widthOf(previous + character) - advanceOf(previous));
        return *it;
    };

    QStringList lines;
    QString pending;
    QString previous; // the last character of the pending line
    double width = 0;
    bool endedByWidth = false; // the pending line was started by a full line, not a break

    qsizetype i = 0;
    while (i < text.size()) {
        if (const qsizetype breakLen = breakLength(text, i)) {
            if (!endedByWidth)
                lines << pending;
            pending.clear();
            previous.clear();
            width = 0;
            endedByWidth = false;
            i += breakLen;
            continue;
        }

        const qsizetype len = emoji.value(i, characterLength(text, i));
        const QString character = text.mid(i, len);
        width += widenedBy(previous, character);
        pending += character;
        previous = character;
        endedByWidth = false;
        i += len;

        if (width >= kPostLineWidthTwips) {
            lines << pending;
            pending.clear();
            previous.clear();
            width = 0;
            endedByWidth = true;
        }
    }
    lines << pending;
    return lines;
}

void printPostText(Canvas& canvas, const QString& text, std::optional<double> x,
                   std::optional<double> y, const TextStyle& style) {
    QPointF at = placeAt(canvas, x, y);
    canvas.setTextStyle(style); // the lines break where they reach the width in this style
    for (const QString& line : wrapPostText(text, canvas)) {
        canvas.print(line, at, style);
        at = placeAt(canvas, x, std::nullopt);
    }
}

std::optional<double> numberText(const Composition& input, const QString& field) {
    return parseLocaleNumber(input.text(field));
}

QPointF placeAt(const Canvas& canvas, std::optional<double> x, std::optional<double> y) {
    return {x.value_or(canvas.CurrentX), y.value_or(canvas.CurrentY)};
}

FieldDef attachmentLockField() {
    return {QString::fromLatin1(kAttachmentLock), QStringLiteral("true"), FieldKind::Bool,
            QStringLiteral(QT_TRANSLATE_NOOP("Screens", "窗口里附件宽高的“锁定比例”")),
            QT_TRANSLATE_NOOP("Window", "锁定比例")};
}

FieldDef attachmentReferenceWidthField() {
    return {QString::fromLatin1(kAttachmentReferenceWidth),
            {},
            FieldKind::Number,
            QStringLiteral(QT_TRANSLATE_NOOP("Screens", "锁定比例所依据的附件宽度"))};
}

FieldDef attachmentReferenceHeightField() {
    return {QString::fromLatin1(kAttachmentReferenceHeight),
            {},
            FieldKind::Number,
            QStringLiteral(QT_TRANSLATE_NOOP("Screens", "锁定比例所依据的附件高度"))};
}

bool pictureGiven(const Composition& input, const QString& field) {
    return input.picture(field) != nullptr || !input.text(field).isEmpty();
}

void paintPictureInBox(Canvas& canvas, const QImage& picture, std::optional<double> x,
                       std::optional<double> y, std::optional<double> width,
                       std::optional<double> height) {
    if (x && y && width && height)
        canvas.PaintPicture(picture, *x, *y, *width, *height);
}

} // namespace pictavo::moments
