/*
 * Redraws single parts of a template's status bar with a chosen clock, battery level or signal
 * level. Each draw function picks a fixed area and a text edit of the template's SVG, gets the
 * edited area as an image at the canvas's scale, and paints it back over the same place. The edits
 * find their elements by regular expression and return the SVG unchanged when the pattern does not
 * match. Rendered areas are kept in one mutex-guarded table shared by all three draw functions.
 * The two parsers at the end turn typed text into values within the ranges that the drawing
 * expects.
 */
#include "status_bar.h"

#include "artwork.h"
#include "fonts.h"
#include "numbers.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>
#include <mutex>

namespace pictavo {

namespace {

// Areas of the status bar in template pixels: everything left of the signal icon, the signal
// bars up to the Wi-Fi icon, and the battery with room around it.
const QRectF kClockArea(0, 0, 354, 18);
const QRectF kSignalArea(354, 0, 26, 18);
// The strip from x = 380 to 400 belongs to no area, so what the template shows there is never
// repainted from here.
const QRectF kBatteryArea(400, 0, 50, 18);
constexpr char kLowBatteryColor[] = "#F04A3A";

QByteArray withClock(const QByteArray& svg, const QString& clock) {
    static const QRegularExpression element(
        QStringLiteral(R"re(<text id="clock"[^>]*>([^<]*)</text>)re"));
    QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch match = element.match(text);
    if (!match.hasMatch())
        return svg;
    // Only the text between the tags is replaced, so the element keeps its position and font
    // attributes. Escaping keeps a typed "<" or "&" from breaking the markup.
    text.replace(match.capturedStart(1), match.capturedLength(1), clock.toHtmlEscaped());
    return text.toUtf8();
}

QByteArray withBattery(const QByteArray& svg, double percent) {
    static const QRegularExpression element(QStringLiteral(
        R"re(<rect id="battery-level"([^>]*) width="([0-9.]+)"([^>]*) fill="([^"]*)")re"));
    QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch match = element.match(text);
    if (!match.hasMatch())
        return svg;
    // The template's own width stands for 100 percent: a width of 20 at 35 percent becomes 7.000.
    // Above kLowBatteryPercent the template's fill stays; at exactly 20 the red one is used.
    const double full = match.captured(2).toDouble();
    const QString color =
        percent <= kLowBatteryPercent ? QString::fromLatin1(kLowBatteryColor) : match.captured(4);
    const QString level = QStringLiteral(R"re(<rect id="battery-level"%1 width="%2"%3 fill="%4")re")
                              .arg(match.captured(1))
                              .arg(full * percent / 100, 0, 'f', 3)
                              .arg(match.captured(3), color);
    text.replace(match.capturedStart(), match.capturedLength(), level);
    return text.toUtf8();
}

QByteArray withSignal(const QByteArray& svg, int bars) {
    // The bars take their colour from the group around them.
    static const QRegularExpression group(
        QStringLiteral(R"re(<g fill="([^"]*)">\s*<rect id="signal-bar-1")re"));
    QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch colour = group.match(text);
    if (!colour.hasMatch())
        return svg;
    // An unfilled bar is its outline, drawn inside the filled bar's place.
    constexpr double kStroke = 0.6;
    // Bars up to `bars` stay as the template draws them: 2 turns bars 3 and 4 into outlines, and 4
    // changes nothing. Each bar is searched for afresh because the replacement before it shifts
    // the offsets in `text`.
    for (int bar = bars + 1; bar <= kSignalBars; ++bar) {
        const QRegularExpression element(
            QStringLiteral(R"re(<rect id="signal-bar-%1" x="([0-9.]+)" y="([0-9.]+)" )re"
                           R"re(width="([0-9.]+)" height="([0-9.]+)"([^>]*?)/>)re")
                .arg(bar));
        const QRegularExpressionMatch match = element.match(text);
        if (!match.hasMatch())
            continue;
        // A stroke is centred on its edge, so moving the corner in by half its width and shrinking
        // the size by all of it keeps the outer edge in place: x 10, width 3 becomes x 10.3, width
        // 2.4, painted from 10 to 13.
        const auto inset = [&match](int index, double by) {
            return QString::number(match.captured(index).toDouble() + by, 'f', 3);
        };
        const QString outline =
            QStringLiteral(R"re(<rect id="signal-bar-%1" x="%2" y="%3" width="%4" height="%5"%6 )re"
                           R"re(fill="none" stroke="%7" stroke-width="%8"/>)re")
                .arg(bar)
                .arg(inset(1, kStroke / 2), inset(2, kStroke / 2), inset(3, -kStroke),
                     inset(4, -kStroke), match.captured(5), colour.captured(1))
                .arg(kStroke);
        text.replace(match.capturedStart(), match.capturedLength(), outline);
    }
    return text.toUtf8();
}

/// An area of the template drawn with an edited source; the few values in use are kept.
QImage statusBarArea(const QString& templateName, const QRectF& area, int scale,
                     const QString& what, const std::function<QByteArray(QByteArray)>& edit) {
    static std::mutex mutex;
    static DrawnWithFonts<QHash<QString, QImage>> kept;
    // The area is not part of the key, so `what` must tell areas apart as well as values; the
    // callers do so with their "clock:", "battery:" and "signal:" prefixes.
    const QString key = QStringLiteral("%1|%2|%3").arg(templateName).arg(scale).arg(what);
    {
        std::lock_guard lock(mutex);
        QHash<QString, QImage>& drawn = kept.current();
        if (auto it = drawn.constFind(key); it != drawn.constEnd())
            return *it;
    }
    // Rendered without the lock, so a slow drawing does not hold up other threads. Two threads may
    // draw the same key at once; the later insert then replaces an equal picture.
    const QImage picture = renderArtworkArea(templateName, area, scale, edit);
    std::lock_guard lock(mutex);
    QHash<QString, QImage>& drawn = kept.current();
    if (drawn.size() >= 64)
        drawn.clear();
    drawn.insert(key, picture);
    return picture;
}

void paintArea(Canvas& canvas, const QImage& picture, const QRectF& area) {
    canvas.PaintPicture(picture, area.x() * kTwipsPerPixel, area.y() * kTwipsPerPixel,
                        area.width() * kTwipsPerPixel, area.height() * kTwipsPerPixel);
}

} // namespace

void drawStatusBarClock(Canvas& canvas, const QString& templateName, const QString& clock) {
    const QImage area =
        statusBarArea(templateName, kClockArea, canvas.scale(), QStringLiteral("clock:") + clock,
                      [&clock](QByteArray svg) { return withClock(svg, clock); });
    paintArea(canvas, area, kClockArea);
}

// The percentage enters the key with 17 significant digits, enough to keep any two different
// doubles apart, so no level is shown with another's picture.
void drawStatusBarBattery(Canvas& canvas, const QString& templateName, double percent) {
    const QImage area =
        statusBarArea(templateName, kBatteryArea, canvas.scale(),
                      QStringLiteral("battery:") + QString::number(percent, 'g', 17),
                      [percent](QByteArray svg) { return withBattery(svg, percent); });
    paintArea(canvas, area, kBatteryArea);
}

void drawStatusBarSignal(Canvas& canvas, const QString& templateName, int bars) {
    const QImage area = statusBarArea(templateName, kSignalArea, canvas.scale(),
                                      QStringLiteral("signal:") + QString::number(bars),
                                      [bars](QByteArray svg) { return withSignal(svg, bars); });
    paintArea(canvas, area, kSignalArea);
}

std::optional<int> signalBars(const QString& text) {
    bool whole = false;
    const int bars = text.trimmed().toInt(&whole);
    // `whole` is what rejects empty or non-numeric text: toInt returns 0 for it, which would
    // otherwise pass as no bars.
    if (!whole || bars < 0 || bars > kSignalBars)
        return std::nullopt;
    return bars;
}

std::optional<double> batteryPercent(const QString& text) {
    const std::optional<double> value = parseLocaleNumber(text.trimmed());
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!value || !(*value >= 0 && *value <= 100))
        return std::nullopt;
    return value;
}

} // namespace pictavo
