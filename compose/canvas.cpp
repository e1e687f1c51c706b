#include "canvas.h"

#include "drawn_pictures.h"
#include "emoji_runs.h"
#include "face_catalog.h"
#include "fonts.h"
#include "glyph_outlines.h"
#include "picture_memory.h"
#include "text_coverage.h"
#include "watermark.h"

#include <QDataStream>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <cmath>
#include <cstring>

namespace pictavo {

namespace {

QImage blankCanvasPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The canvas picture is always the scale's size in RGB32, recorded as 96 dpi, whatever the
// template was.
QImage normalisedTemplate(QImage picture, int scale) {
    const QSize size = canvasSizePx(scale);
    if (picture.isNull())
        picture = blankCanvasPicture(size);
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    picture.setDotsPerMeterX(kDotsPerMeter96Dpi);
    picture.setDotsPerMeterY(kDotsPerMeter96Dpi);
    return picture;
}

bool isFinite(double v) {
    return std::isfinite(v);
}

/// The canvas's own picture, in memory that a single run can map with few page faults.
QImage ownCopy(const QImage& picture) {
    QImage copy = newPictureImage(picture.size(), picture.format());
    if (copy.isNull() || copy.bytesPerLine() != picture.bytesPerLine())
        return picture.copy();
    std::memcpy(copy.bits(), picture.constBits(), static_cast<size_t>(picture.sizeInBytes()));
    copy.setDotsPerMeterX(picture.dotsPerMeterX());
    copy.setDotsPerMeterY(picture.dotsPerMeterY());
    return copy;
}

} // namespace

int scaleOfPictureSize(QSize size) {
    for (int scale = kMinScale; scale <= kMaxScale; ++scale)
        if (size == canvasSizePx(scale))
            return scale;
    return 0;
}

int scaleOfPageSize(QSize size) {
    for (int scale = kMinScale; scale <= kMaxScale; ++scale)
        if (size.width() == kCanvasWidthPx * scale && size.height() >= kCanvasHeightPx * scale &&
            size.height() % scale == 0)
            return scale;
    return 0;
}

Canvas::Canvas(QImage templatePicture, int scale)
    : scale_(std::clamp(scale, kMinScale, kMaxScale)),
      screenTemplate_(normalisedTemplate(std::move(templatePicture), scale_)),
      template_(screenTemplate_), image_(ownCopy(template_)) {}

void Canvas::Cls() {
    // Reuse the picture's own memory when nothing else shares it: fresh pages cost more than
    // the copy.
    if (image_.isDetached() && !image_.isNull() && image_.size() == template_.size() &&
        image_.format() == template_.format() &&
        image_.bytesPerLine() == template_.bytesPerLine()) {
        std::memcpy(image_.bits(), template_.constBits(),
                    static_cast<size_t>(template_.sizeInBytes()));
    } else {
        image_ = template_;
    }
    CurrentX = 0;
    CurrentY = 0;
    layout_.clear();
    keptText_.beginRun();
    keptPictures_.beginRun();
    shaper_.beginRun();
    endItem();
}

void Canvas::drawMark(const QString& text) {
    drawWatermark(image_, text, scale_);
}

void Canvas::beginItem(const QString& name, const QStringList& fields, const QString& xField,
                       const QString& yField, QPointF fieldOffset) {
    pending_ = LayoutItem{
        name, LayoutItem::Kind::Text, fields, xField, yField, fieldOffset, {}, {}, {}, {}};
    pendingOpen_ = true;
    openItem_ = -1;
}

void Canvas::endItem() {
    pendingOpen_ = false;
    openItem_ = -1;
}

void Canvas::cutLayoutAt(double bottomTwips) {
    endItem();
    layout_.removeIf(
        [bottomTwips](const LayoutItem& item) { return item.twips.top() >= bottomTwips; });
    for (LayoutItem& item : layout_)
        if (item.twips.bottom() > bottomTwips)
            item.twips.setBottom(bottomTwips);
}

void Canvas::record(LayoutItem::Kind kind, const QRectF& twips, const QString& text,
                    const QFont& font) {
    if (openItem_ >= 0 && layout_[openItem_].kind != kind) {
        // Its box would hide the item's own, and the item's fields don't place it.
        LayoutItem other;
        other.kind = kind;
        other.twips = twips;
        other.text = text;
        if (kind == LayoutItem::Kind::Text) {
            other.font = font;
            other.color = ForeColor;
        }
        layout_.append(std::move(other));
        return;
    }
    if (openItem_ >= 0) {
        LayoutItem& item = layout_[openItem_];
        item.twips = item.twips.united(twips);
        if (!text.isEmpty())
            item.text += (item.text.isEmpty() ? QString() : QStringLiteral("\n")) + text;
        return;
    }
    LayoutItem item = pendingOpen_ ? pending_ : LayoutItem{};
    item.kind = kind;
    item.twips = twips;
    item.text = text;
    if (kind == LayoutItem::Kind::Text) {
        item.font = font;
        item.color = ForeColor;
    }
    layout_.append(std::move(item));
    if (pendingOpen_)
        openItem_ = layout_.size() - 1;
}

void Canvas::resetDrawingState() {
    // The member initialisers of canvas.h.
    CurrentX = 0;
    CurrentY = 0;
    ForeColor = Qt::black;
    FontSize = 9;
    FontBold = false;
    FontName = QStringLiteral("微软雅黑");
}

QFont Canvas::fontOf(const QString& name, double pointSize, bool bold) {
    QFont font(resolveFontFamily(name));
    // Sizes are points on the 96 dpi canvas; a non-positive or absurd size draws nothing useful,
    // so it is kept inside what the font engine handles.
    double size = isFinite(pointSize) ? pointSize : 9.0;
    font.setPointSizeF(std::clamp(size, 1.0, 1000.0));
    font.setBold(bold);
    // The same pixels whatever platform plug-in or desktop settings the process runs under.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::NoSubpixelAntialias | QFont::PreferAntialias));
    font.setKerning(true);
    return font;
}

QFont Canvas::currentFont() const {
    return fontOf(FontName, FontSize, FontBold);
}

double Canvas::TextWidth(const QString& text) const {
    return shaper_.advance(text, currentFont(), &image_) * kTwipsPerPixel;
}

double Canvas::textWidth(const QString& text, const TextStyle& style) const {
    const QFont font = fontOf(style.font, style.pointSize.value_or(FontSize), style.bold);
    return shaper_.advance(text, font, &image_) * kTwipsPerPixel;
}

void Canvas::setTextStyle(const TextStyle& style) {
    ForeColor = style.color;
    if (style.pointSize)
        FontSize = *style.pointSize;
    FontBold = style.bold;
    FontName = style.font;
}

void Canvas::print(const QString& text, QPointF at, const TextStyle& style, LineEnd end) {
    CurrentX = at.x();
    CurrentY = at.y();
    setTextStyle(style);
    Print(text, end == LineEnd::StayOnLine);
}

double Canvas::textHeight(const TextStyle& style) const {
    return lineHeightPx(fontOf(style.font, style.pointSize.value_or(FontSize), style.bold)) *
           kTwipsPerPixel;
}

double Canvas::TextHeight() const {
    return lineHeightPx(currentFont()) * kTwipsPerPixel;
}

double Canvas::lineHeightPx(const QFont& font) const {
    return kLineHeightEm * emSize(font, &image_);
}

namespace {

/// Everything a filled text line's pixels depend on but its colour.
QByteArray textDrawKey(const QString& text, const QFont& font, QPointF baseline, int scale,
                       QSize size) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << text << font.key() << baseline << scale << size;
    return key;
}

} // namespace

QPainterPath Canvas::textOutline(const QString& text, const QFont& font, QPointF baseline) const {
    const ShapedLine line = shaper_.line(text, font, &image_);
    if (!line.valid)
        return {};

    const double reach = shaper_.maxWidth(font, &image_) + 2;
    const QPointF origin(baseline.x(), baseline.y() - line.ascent);
    QPainterPath outline;
    for (const QGlyphRun& run : line.runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPointF at = origin + positions[i];
            if (at.x() + reach < 0 || at.x() - reach > image_.width() / scale_)
                continue;
            outline.addPath(glyphOutline(raw, glyphs[i]).translated(at));
        }
    }
    // At a higher scale the 1x outlines, scaled, are filled at the picture's resolution: the
    // glyphs sit exactly where the 1x text has them.
    if (scale_ != 1)
        outline = QTransform::fromScale(scale_, scale_).map(outline);
    return outline;
}

void Canvas::drawTextOutline(const QString& text, const QFont& font, QPointF baseline) {
    if (activeFaceCatalog() && !drawnByCatalogFaces(text, shaper_.face(font, &image_)))
        noteTextBeyondCatalog();
    // Glyph outlines filled as a path: the raster engine's glyph cache draws text slightly
    // differently depending on what the process drew before, and equal fields must give equal
    // pixels in every process. Only glyphs that can reach the picture are outlined, so a very
    // long line costs its shaping, not thousands of outlines.
    if (ForeColor.alpha() != 255) {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ForeColor);
        painter.drawPath(textOutline(text, font, baseline));
        return;
    }
    // An opaque fill is a blend of its coverage, which a redraw of the same text finds kept.
    const QByteArray key = textDrawKey(text, font, baseline, scale_, image_.size());
    TextCoverage coverage = keptText_.find(key);
    if (coverage.box.isNull()) {
        coverage = coverageOf(textOutline(text, font, baseline), image_.size());
        keptText_.keep(key, coverage);
    }
    blendCoverage(image_, coverage, ForeColor);
}

void Canvas::drawTextLine(const QString& text, const QFont& font, QPointF baseline) {
    const QList<TextRun> runs = shaper_.runs(text, font, &image_);
    if (runs.size() == 1 && !runs.front().emoji) {
        drawTextOutline(text, font, baseline);
        return;
    }
    // Emoji are colour pictures between the outlined pieces of text.
    const double pixelSize = emSize(font, &image_);
    QPointF pen = baseline;
    for (const TextRun& run : runs) {
        if (!run.emoji) {
            drawTextOutline(run.text, font, pen);
            pen.rx() += shaper_.line(run.text, font, &image_).advance;
            continue;
        }
        // Laid out at 1x like the outlines, drawn from the bitmaps at the picture's resolution.
        const double advance = emojiAdvance(run.text, pixelSize);
        if (pen.x() + advance > 0 && pen.x() < image_.width() / scale_)
            drawEmoji(image_, run.text, pen * scale_, pixelSize * scale_);
        pen.rx() += advance;
    }
}

void Canvas::Print(const QString& text, bool stayOnLine) {
    // Laid out and measured in the 1x font at every scale (see the class comment).
    const QFont font = currentFont();
    const double lineHeight = lineHeightPx(font);
    const double widthPx = shaper_.advance(text, font, &image_);
    const double xPx = CurrentX / kTwipsPerPixel;
    const double yPx = CurrentY / kTwipsPerPixel;

    // Only draw what can reach the picture; far-off positions would overflow the rasteriser.
    const bool visible = isFinite(xPx) && isFinite(yPx) && xPx < image_.width() / scale_ &&
                         xPx + widthPx > 0 && yPx < image_.height() / scale_ &&
                         yPx + lineHeight > 0;
    if (visible && !text.isEmpty())
        drawTextLine(text, font, QPointF(xPx, yPx + kLineAscentEm * emSize(font, &image_)));
    if (!text.isEmpty() && isFinite(xPx) && isFinite(yPx))
        record(LayoutItem::Kind::Text,
               QRectF(CurrentX, CurrentY, widthPx * kTwipsPerPixel, lineHeight * kTwipsPerPixel),
               text, font);

    if (stayOnLine) {
        CurrentX += widthPx * kTwipsPerPixel;
    } else {
        CurrentX = 0;
        CurrentY += lineHeight * kTwipsPerPixel;
    }
}

void Canvas::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
    if (picture.isNull() || !isFinite(x) || !isFinite(y) || !isFinite(width) || !isFinite(height) ||
        width == 0 || height == 0)
        return;

    // A negative size mirrors the picture about its starting edge.
    const bool mirroredX = width < 0, mirroredY = height < 0;
    if (mirroredX) {
        x += width;
        width = -width;
    }
    if (mirroredY) {
        y += height;
        height = -height;
    }

    record(LayoutItem::Kind::Picture, QRectF(x, y, width, height));
    QRectF target(toPixels(x), toPixels(y), toPixels(width), toPixels(height));
    // Twips near the ends of the range of doubles overflow that product at 2x and 3x; divided
    // first they stay finite, with a rounding that only such boxes see.
    if (!isFinite(target.x()) || !isFinite(target.y()) || !isFinite(target.width()) ||
        !isFinite(target.height())) {
        const double perTwip = 1.0 / kTwipsPerPixel;
        target = QRectF(x * perTwip * scale_, y * perTwip * scale_, width * perTwip * scale_,
                        height * perTwip * scale_);
    }
    const QRectF visible = target.intersected(QRectF(image_.rect()));
    if (visible.isEmpty())
        return;

    // Draw only the part of the source that lands on the picture, so huge boxes stay cheap.
    const double sx = picture.width() / target.width();
    const double sy = picture.height() / target.height();
    const QRectF sourceRect((visible.x() - target.x()) * sx, (visible.y() - target.y()) * sy,
                            visible.width() * sx, visible.height() * sy);

    // A smooth, unantialiased stretch sets only the pixels whose centres lie in `visible`; the
    // box leaves a pixel more on each side.
    const QRect box = visible.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(image_.rect());
    const QByteArray key =
        DrawnPictureStore::keyOf(picture, mirroredX, mirroredY, visible, sourceRect, image_.size());
    if (keptPictures_.redraw(key, box, image_))
        return;
    QImage before = DrawnPictureStore::fits(box) ? image_.copy(box) : QImage();
    {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(visible,
                          mirroredX || mirroredY ? picture.mirrored(mirroredX, mirroredY) : picture,
                          sourceRect);
    }
    keptPictures_.keep(key, picture, box, std::move(before), image_);
}

} // namespace pictavo

namespace pictavo {

void Canvas::FillBox(double x, double y, double width, double height, const QColor& color) {
    const QRectF box =
        QRectF(toPixels(x), toPixels(y), toPixels(width), toPixels(height)).normalized();
    const QRectF visible = box.intersected(QRectF(image_.rect()));
    if (!isFinite(x) || !isFinite(y) || !isFinite(width) || !isFinite(height) || visible.isEmpty())
        return;
    record(LayoutItem::Kind::Fill, QRectF(x, y, width, height).normalized());
    QPainter painter(&image_);
    painter.fillRect(visible, color);
}

} // namespace pictavo

namespace pictavo {

void Canvas::fillPath(const QPainterPath& outline, const QColor& color) {
    const QRectF box = outline.boundingRect();
    if (outline.isEmpty() || !isFinite(box.x()) || !isFinite(box.y()) || !isFinite(box.width()) ||
        !isFinite(box.height()))
        return;
    record(LayoutItem::Kind::Fill, box);
    const double perTwip = scale_ / kTwipsPerPixel;
    if (!QRectF(box.x() * perTwip, box.y() * perTwip, box.width() * perTwip, box.height() * perTwip)
             .intersects(QRectF(image_.rect())))
        return;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(QTransform::fromScale(perTwip, perTwip).map(outline));
}

void Canvas::setPageHeight(double heightTwips, double fromTwips) {
    const int screenHeight = screenTemplate_.height();
    const int height =
        isFinite(heightTwips)
            ? std::max(screenHeight, int(std::lround(heightTwips / kTwipsPerPixel)) * scale_)
            : screenHeight;
    if (height == template_.height())
        return;
    if (height == screenHeight) {
        template_ = screenTemplate_;
        return;
    }
    const int from = std::clamp(int(std::lround(toPixels(fromTwips))), 0, screenHeight - 1);
    QImage page(screenTemplate_.width(), height, screenTemplate_.format());
    page.setDotsPerMeterX(screenTemplate_.dotsPerMeterX());
    page.setDotsPerMeterY(screenTemplate_.dotsPerMeterY());
    const qsizetype rowBytes = screenTemplate_.bytesPerLine();
    const int gap = height - screenHeight;
    for (int y = 0; y < height; ++y) {
        const int source = y < from ? y : y < from + gap ? from : y - gap;
        std::memcpy(page.scanLine(y), screenTemplate_.constScanLine(source), size_t(rowBytes));
    }
    template_ = std::move(page);
}

} // namespace pictavo
