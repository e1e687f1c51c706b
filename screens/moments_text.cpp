#include "moments_text.h"

#include "numbers.h"

#include <QHash>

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

} // namespace

QStringList wrapPostText(const QString& text, const Canvas& canvas) {
    QHash<QString, double> advances;
    QStringList lines;
    QString pending;
    double width = 0;
    bool endedByWidth = false; // the pending line was started by a full line, not a break

    qsizetype i = 0;
    while (i < text.size()) {
        if (const qsizetype breakLen = breakLength(text, i)) {
            if (!endedByWidth)
                lines << pending;
            pending.clear();
            width = 0;
            endedByWidth = false;
            i += breakLen;
            continue;
        }

        const qsizetype len = characterLength(text, i);
        const QString character = text.mid(i, len);
        auto it = advances.constFind(character);
        if (it == advances.constEnd())
            it = advances.insert(character, canvas.TextWidth(character));
        pending += character;
        width += *it;
        endedByWidth = false;
        i += len;

        if (width >= kPostLineWidthTwips) {
            lines << pending;
            pending.clear();
            width = 0;
            endedByWidth = true;
        }
    }
    lines << pending;
    return lines;
}

void printPostText(Canvas& canvas, const QString& text, std::optional<double> x) {
    for (const QString& line : wrapPostText(text, canvas)) {
        moveTo(canvas, x, std::nullopt);
        canvas.Print(line);
    }
}

std::optional<double> numberText(const ScreenInput& input, const QString& field) {
    return parseLocaleNumber(input.text(field));
}

void moveTo(Canvas& canvas, std::optional<double> x, std::optional<double> y) {
    if (x)
        canvas.CurrentX = *x;
    if (y)
        canvas.CurrentY = *y;
}

bool pictureGiven(const ScreenInput& input, const QString& field) {
    return input.directPicture(field) != nullptr || !input.text(field).isEmpty();
}

void paintPictureInBox(Canvas& canvas, const QImage& picture, std::optional<double> x,
                       std::optional<double> y, std::optional<double> width,
                       std::optional<double> height) {
    if (x && y && width && height)
        canvas.PaintPicture(picture, *x, *y, *width, *height);
}

} // namespace pictavo::moments
