#include "watermark.h"

#include "canvas.h"
#include "fonts.h"
#include "glyph_outlines.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace pictavo {

namespace {

/// The size the letters are laid out at, and the largest they are drawn at, in canvas pixels.
constexpr int kLayoutEmPx = 100;
constexpr double kLargestEmPx = 96;
/// How much of the diagonal a long text may take.
constexpr double kDiagonalShare = 0.72;

/// The text's outline at kLayoutEmPx, from the face files themselves, so that the mark's pixels
/// do not depend on what the process drew before (as with the canvas's texts).
QPainterPath outlineOf(const QString& text, const QPaintDevice* device) {
    QFont font(resolveFontFamily(QStringLiteral("微软雅黑")));
    font.setPixelSize(kLayoutEmPx);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    QTextLayout layout(text, font, device);
    const QTextLine line = layOutOneLine(layout);
    if (!line.isValid())
        return {};
    QPainterPath outline;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outline.addPath(glyphOutline(face, glyphs[i]).translated(positions[i]));
    }
    return outline;
}

/// The mark drawn once on its own, transparent around its letters, and where it goes on a
/// picture at its scale.
struct MarkOverlay {
    QString text;
    int scale = 0;
    QImage image;
    QPoint at;
    quint64 fonts = fontGeneration(); ///< the letters are in the faces of then
};

MarkOverlay drawnMark(const QString& line, int scale) {
    MarkOverlay overlay{line, scale, {}, {}};
    // Laid out as on the canvas, at 96 dpi, whatever picture it lands on.
    thread_local const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMeter96Dpi);
        image.setDotsPerMeterY(kDotsPerMeter96Dpi);
        return image;
    }();
    const QPainterPath outline = outlineOf(line, &device);
    const QRectF box = outline.boundingRect();
    if (box.isEmpty())
        return overlay;
    const double width = kCanvasWidthPx, height = kCanvasHeightPx;
    const double diagonal = std::hypot(width, height);
    const double size =
        std::min(kLargestEmPx / kLayoutEmPx, kDiagonalShare * diagonal / box.width());
    const double rising = -std::atan2(height, width) * 180 / std::numbers::pi;
    QTransform turn;
    turn.rotate(rising);
    turn.scale(size, size);
    QPainterPath mark = turn.map(outline);
    // Centred as it is seen: the turned letters' box, not the turned box of the letters.
    mark.translate(QPointF(width / 2, height / 2) - mark.boundingRect().center());
    mark = QTransform::fromScale(scale, scale).map(mark);

    // Room for the edge, which is drawn half outside the letters.
    const QRect bounds =
        mark.boundingRect().toAlignedRect().adjusted(-2 * scale, -2 * scale, 2 * scale, 2 * scale);
    overlay.at = bounds.topLeft();
    overlay.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    overlay.image.fill(Qt::transparent);
    QPainter painter(&overlay.image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(-overlay.at);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1.5 * scale));
    painter.setBrush(QColor(90, 90, 90, 80));
    painter.drawPath(mark);
    return overlay;
}

} // namespace

void drawWatermark(QImage& picture, const QString& text, int scale) {
    const QString line = text.simplified();
    if (line.isEmpty() || picture.isNull())
        return;
    // A batch marks picture after picture with the same text: the letters are drawn once per
    // thread and laid over each one.
    thread_local MarkOverlay last;
    if (last.text != line || last.scale != scale || last.fonts != fontGeneration())
        last = drawnMark(line, scale);
    if (last.image.isNull())
        return;
    // A page longer than a screen has the mark across its middle screen.
    const int below = std::max(0, picture.height() - kCanvasHeightPx * scale) / 2;
    QPainter painter(&picture);
    painter.drawImage(last.at + QPoint(0, below), last.image);
}

} // namespace pictavo
