#include "svg_examination.h"

#include "picture_loader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>

namespace pictavo {

namespace {

QString refersOutside() {
    return QCoreApplication::translate("Files", "SVG 图片引用了外部文件");
}

QString tooComplex() {
    return QCoreApplication::translate("Files", "SVG 图片过于复杂");
}

/// One element of the drawing, with what it repeats.
struct Element {
    QList<int> children;
    QString useTarget; // the id a <use> repeats
};

/// The bytes of a data: link as Qt's SVG reader takes them: the base64 text after the last
/// "base64,", decoded leniently. Null when the reader would draw nothing from it.
QByteArray embeddedBytes(QStringView link) {
    const qsizetype at = link.lastIndexOf(QLatin1String("base64,"));
    if (at < 0)
        return {};
    return QByteArray::fromBase64(link.mid(at + 7).toLatin1());
}

/// The elements of each id. Ids should be unique, but a drawing may repeat one: a <use> then
/// counts as the costliest of them.
using Ids = QHash<QString, QList<int>>;

/// How many elements drawing `root` draws, each <use> as what it repeats; beyond `limit`
/// counts as limit + 1, and so does a <use> that repeats itself. Walked without recursion:
/// the nesting of elements has no bound of its own.
qint64 drawnElements(const QList<Element>& elements, const Ids& ids, int root, qint64 limit) {
    enum State : char { Unseen, Open, Done };
    QList<State> state(elements.size(), Unseen);
    QList<qint64> cost(elements.size(), 0);
    const QList<int> none;
    const auto targetsOf = [&](const Element& element) -> const QList<int>& {
        const auto found = element.useTarget.isEmpty() ? ids.end() : ids.find(element.useTarget);
        return found == ids.end() ? none : *found;
    };
    QList<int> stack{root};
    while (!stack.isEmpty()) {
        const int at = stack.last();
        const Element& element = elements[at];
        if (state[at] == Unseen) {
            state[at] = Open;
            for (int child : element.children)
                stack << child;
            for (int target : targetsOf(element)) {
                // Open: everything above it on the stack came from it, this <use> too.
                if (state[target] == Open)
                    return limit + 1;
                if (state[target] == Unseen)
                    stack << target;
            }
            continue;
        }
        stack.removeLast();
        if (state[at] == Done)
            continue;
        qint64 total = 1;
        for (int child : element.children)
            total += cost[child];
        qint64 repeated = 0;
        for (int target : targetsOf(element))
            repeated = std::max(repeated, cost[target]);
        cost[at] = std::min(total + repeated, limit + 1);
        state[at] = Done;
    }
    return cost[root];
}

/// A paint engine that paints nothing: it adds up the pixels each shape would cover, and stops
/// looking once the walk has taken too long.
class PaintedPixels final : public QPaintEngine {
public:
    PaintedPixels() : QPaintEngine(QPaintEngine::AllFeatures) {}

    double pixels() const { return pixels_; }
    bool tooLong() const { return tooLong_; }

    bool begin(QPaintDevice* device) override {
        area_ = QRectF(0, 0, device->width(), device->height());
        clock_.start();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & DirtyTransform)
            transform_ = changed.transform();
        if (changed.state() & DirtyPen)
            penWidth_ =
                changed.pen().style() == Qt::NoPen ? 0 : std::max(changed.pen().widthF(), 1.0);
    }
    void drawPath(const QPainterPath& path) override { cover(path.controlPointRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        cover(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override {
        cover(QPolygon(QList<QPoint>(points, points + count)).boundingRect());
    }
    void drawPixmap(const QRectF& target, const QPixmap&, const QRectF&) override {
        cover(target, false);
    }
    void drawImage(const QRectF& target, const QImage&, const QRectF&,
                   Qt::ImageConversionFlags) override {
        cover(target, false);
    }
    void drawTiledPixmap(const QRectF& target, const QPixmap&, const QPointF&) override {
        cover(target, false);
    }
    void drawTextItem(const QPointF& at, const QTextItem& text) override {
        cover(QRectF(at.x(), at.y() - text.ascent(), text.width(), text.ascent() + text.descent()));
    }

private:
    /// Counts the part of the picture that `bounds` (in the drawing's units) covers, its outline
    /// drawn too unless it is a picture.
    void cover(QRectF bounds, bool outlined = true) {
        if (tooLong_)
            return;
        if (clock_.elapsed() > kMaxSvgWalkMilliseconds) {
            tooLong_ = true;
            return;
        }
        if (outlined && penWidth_ > 0)
            bounds.adjust(-penWidth_, -penWidth_, penWidth_, penWidth_);
        const QRectF covered = transform_.mapRect(bounds).intersected(area_);
        // Even a shape that covers nothing costs the painter a little.
        pixels_ += 1 + std::max(0.0, covered.width()) * std::max(0.0, covered.height());
    }

    QRectF area_;
    QTransform transform_;
    double penWidth_ = 0;
    double pixels_ = 0;
    bool tooLong_ = false;
    QElapsedTimer clock_;
};

/// A picture of a given size that PaintedPixels paints on, measured as a QImage of that size.
class MeasuringDevice final : public QPaintDevice {
public:
    explicit MeasuringDevice(QSize size) : size_(size), reference_(1, 1, QImage::Format_ARGB32) {}

    PaintedPixels& counted() const { return engine_; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / reference_.logicalDpiX());
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / reference_.logicalDpiY());
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
            return reference_.logicalDpiX();
        case PdmDpiY:
            return reference_.logicalDpiY();
        case PdmPhysicalDpiX:
            return reference_.physicalDpiX();
        case PdmPhysicalDpiY:
            return reference_.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    QImage reference_;
    mutable PaintedPixels engine_;
};

} // namespace

QString svgPaintingProblem(const QByteArray& svg, QSize size) {
    if (size.isEmpty())
        return {};
    QSvgRenderer renderer;
    if (!renderer.load(svg))
        return {};
    MeasuringDevice device(size);
    {
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer.render(&painter);
    }
    const PaintedPixels& counted = device.counted();
    if (counted.tooLong() || counted.pixels() > double(kMaxSvgPaintedPixels))
        return QCoreApplication::translate("Files", "SVG 图片绘制起来费时过多");
    return {};
}

SvgExamination examineSvg(const QByteArray& svg, int nesting) {
    if (nesting > kMaxSvgNesting)
        return {tooComplex()};
    SvgExamination seen;
    QList<Element> elements;
    Ids ids;
    QList<int> open;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!open.isEmpty())
                open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const int index = int(elements.size());
        elements.append(Element{});
        if (!open.isEmpty())
            elements[open.last()].children << index;
        open << index;
        const bool picture = xml.name() == QLatin1String("image");
        const bool use = xml.name() == QLatin1String("use");
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name() == QLatin1String("id")) {
                ids[attribute.value().toString()] << index;
                continue;
            }
            if (attribute.name() != QLatin1String("href"))
                continue;
            const QStringView link = attribute.value().trimmed();
            // A picture is drawn from a file unless its link holds the data itself.
            if (link.startsWith(QLatin1String("data:"))) {
                if (!picture)
                    continue;
                const QByteArray bytes = embeddedBytes(link);
                if (bytes.isEmpty())
                    continue;
                const PictureExamination inner = examinePicture(bytes, nesting + 1);
                if (!inner.problem.isEmpty())
                    return {inner.problem};
                seen.embeddedPixels += inner.pixels;
                if (seen.embeddedPixels > kMaxPicturePixels)
                    return {QCoreApplication::translate("Files", "图片过大")};
                continue;
            }
            if (picture || !link.startsWith(u'#'))
                return {refersOutside()};
            if (use)
                elements[index].useTarget = link.mid(1).toString();
        }
    }
    if (!elements.isEmpty() &&
        drawnElements(elements, ids, 0, kMaxSvgDrawnElements) > kMaxSvgDrawnElements)
        return {tooComplex()};
    return seen;
}

} // namespace pictavo
