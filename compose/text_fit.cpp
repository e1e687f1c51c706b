#include "text_fit.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace pictavo::text_fit {

namespace {

/// What stays before "…": no spaces, and no opening bracket or quote left without its text.
QString beforeEllipsis(QStringView kept) {
    qsizetype end = kept.size();
    while (end > 0 && (kept[end - 1].isSpace() ||
                       kept[end - 1].category() == QChar::Punctuation_Open ||
                       kept[end - 1].category() == QChar::Punctuation_InitialQuote))
        --end;
    return kept.left(end).toString();
}

/// A line as drawn: the spaces it ends with hang past the edge and are not drawn.
QString withoutTrailingSpaces(QStringView line) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return line.left(end).toString();
}

/// Positions after `from` where `paragraph` may break, each the start of what follows; the last is
/// the paragraph's end.
std::vector<qsizetype> boundaries(const QString& paragraph, QTextBoundaryFinder::BoundaryType type,
                                  qsizetype from) {
    std::vector<qsizetype> found;
    QTextBoundaryFinder finder(type, paragraph);
    finder.setPosition(from);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        found.push_back(at);
    if (found.empty() || found.back() != paragraph.size())
        found.push_back(paragraph.size());
    return found;
}

/// The last index of `ends` (from 0, all > `from`) whose text from `from` fits, or -1 when even
/// the first does not. Widths grow with the index, so a gallop then a halving finds it while
/// measuring texts no longer than twice the line.
template <typename Fits>
qsizetype lastFitting(const std::vector<qsizetype>& ends, qsizetype first, Fits fits) {
    if (first >= qsizetype(ends.size()) || !fits(ends[first]))
        return -1;
    qsizetype good = first, step = 1;
    qsizetype bad = qsizetype(ends.size());
    while (good + step < bad) {
        if (!fits(ends[good + step])) {
            bad = good + step;
            break;
        }
        good += step;
        step *= 2;
    }
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        if (fits(ends[middle]))
            good = middle;
        else
            bad = middle;
    }
    return good;
}

void wrapParagraph(const Canvas& canvas, const QString& paragraph, const TextStyle& style,
                   double widthTwips, QStringList& lines) {
    if (paragraph.isEmpty()) {
        lines << QString();
        return;
    }
    const std::vector<qsizetype> breaks = boundaries(paragraph, QTextBoundaryFinder::Line, 0);
    qsizetype start = 0;
    while (start < paragraph.size()) {
        const auto fitsFrom = [&](qsizetype from) {
            return [&, from](qsizetype end) {
                const QString line =
                    withoutTrailingSpaces(QStringView(paragraph).mid(from, end - from));
                return canvas.textWidth(line, style) <= widthTwips;
            };
        };
        const qsizetype first =
            std::upper_bound(breaks.begin(), breaks.end(), start) - breaks.begin();
        qsizetype end = 0;
        if (const qsizetype fit = lastFitting(breaks, first, fitsFrom(start)); fit >= 0) {
            end = breaks[fit];
        } else {
            // A word wider than the line: as many of its characters as fit, at least one.
            const qsizetype wordEnd = breaks[first];
            std::vector<qsizetype> characters =
                boundaries(paragraph, QTextBoundaryFinder::Grapheme, start);
            characters.erase(std::upper_bound(characters.begin(), characters.end(), wordEnd),
                             characters.end());
            const qsizetype partFit = lastFitting(characters, 0, fitsFrom(start));
            end = characters[std::max<qsizetype>(partFit, 0)];
        }
        lines << withoutTrailingSpaces(QStringView(paragraph).mid(start, end - start));
        start = end;
    }
}

} // namespace

QStringList wrapText(const Canvas& canvas, const QString& text, const TextStyle& style,
                     double widthTwips) {
    static const QRegularExpression typedBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& paragraph : text.split(typedBreak))
        wrapParagraph(canvas, paragraph, style, widthTwips, lines);
    return lines;
}

QString elideText(const Canvas& canvas, const QString& text, const TextStyle& style,
                  double widthTwips) {
    if (canvas.textWidth(text, style) <= widthTwips)
        return text;
    const std::vector<qsizetype> characters = boundaries(text, QTextBoundaryFinder::Grapheme, 0);
    const auto fits = [&](qsizetype end) {
        return canvas.textWidth(beforeEllipsis(QStringView(text).left(end)) + kEllipsis,
                                style) <= widthTwips;
    };
    const qsizetype fit = lastFitting(characters, 0, fits);
    return fit < 0 ? kEllipsis : beforeEllipsis(QStringView(text).left(characters[fit])) + kEllipsis;
}

TextStyle shrinkToFit(const Canvas& canvas, const QString& text, const TextStyle& style,
                      double widthTwips, double minimumPoints) {
    TextStyle sized = style;
    double points = style.pointSize.value_or(canvas.FontSize);
    sized.pointSize = points;
    while (points > minimumPoints && canvas.textWidth(text, sized) > widthTwips) {
        points = std::max(minimumPoints, points - 0.5);
        sized.pointSize = points;
    }
    return sized;
}

double lineHeight(const Canvas& canvas, const TextStyle& style) {
    return canvas.textHeight(style);
}

double printLines(Canvas& canvas, const QStringList& lines, QPointF at, const TextStyle& style,
                  double widthTwips, Align align) {
    const double step = lineHeight(canvas, style);
    double y = at.y();
    for (const QString& line : lines) {
        double x = at.x();
        if (align != Align::Left) {
            const double room = widthTwips - canvas.textWidth(line, style);
            x += align == Align::Centre ? room / 2 : room;
        }
        canvas.print(line, {x, y}, style);
        y += step;
    }
    return y;
}

} // namespace pictavo::text_fit
