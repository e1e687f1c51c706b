#include "chat_shapes.h"

#include "canvas.h"
#include "picture_loader.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace pictavo::chat {

namespace {

constexpr double px(double pixels) {
    return pixels * kTwipsPerPixel;
}

/// A line drawn `width` pixels wide with round ends and joins, as a fillable outline.
QPainterPath stroked(const QPainterPath& line, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(px(width));
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

/// Both outlines as one to fill: path operations that merge them cost more than the drawing.
/// Only for outlines that do not cross, whose windings then add up.
QPainterPath joined(QPainterPath first, const QPainterPath& second) {
    first.setFillRule(Qt::WindingFill);
    first.addPath(second);
    return first;
}

QPainterPath ring(QPointF centre) {
    QPainterPath circle;
    circle.addEllipse(centre, px(20), px(20));
    return stroked(circle, 2);
}

} // namespace

QPainterPath roundedBox(const QRectF& box, double radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QPainterPath bubbleTail(const QRectF& box, bool tailRight) {
    // The tail sits level with the middle of the avatar's upper part, as on the cards.
    const double top = box.top() + px(13), bottom = box.top() + px(26);
    const double edge = tailRight ? box.right() - px(1) : box.left() + px(1);
    const double tip = tailRight ? box.right() + px(7) : box.left() - px(7);
    QPainterPath tail;
    tail.moveTo(edge, top);
    tail.lineTo(tip, (top + bottom) / 2);
    tail.lineTo(edge, bottom);
    tail.closeSubpath();
    return tail;
}

QPainterPath cardFooter(const QRectF& card, double top) {
    // Square upper corners: the card's body goes on above.
    const double r = std::min(px(5), (card.bottom() - top) / 2);
    QPainterPath path;
    path.moveTo(card.left(), top);
    path.lineTo(card.right(), top);
    path.lineTo(card.right(), card.bottom() - r);
    path.arcTo(QRectF(card.right() - 2 * r, card.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(card.left() + r, card.bottom());
    path.arcTo(QRectF(card.left(), card.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.closeSubpath();
    return path;
}

QPainterPath transferArrowsMark(QPointF centre) {
    QPainterPath arrows;
    arrows.moveTo(centre + QPointF(px(-11), px(-5)));
    arrows.lineTo(centre + QPointF(px(11), px(-5)));
    arrows.lineTo(centre + QPointF(px(5.5), px(-10.5)));
    arrows.moveTo(centre + QPointF(px(11), px(6)));
    arrows.lineTo(centre + QPointF(px(-11), px(6)));
    arrows.lineTo(centre + QPointF(px(-5.5), px(11.5)));
    return joined(ring(centre), stroked(arrows, 2));
}

QPainterPath checkMark(QPointF centre) {
    QPainterPath check;
    check.moveTo(centre + QPointF(px(-9.5), px(0.5)));
    check.lineTo(centre + QPointF(px(-2.5), px(7)));
    check.lineTo(centre + QPointF(px(10), px(-6.5)));
    return joined(ring(centre), stroked(check, 2.2));
}

QPainterPath clockMark(QPointF centre) {
    QPainterPath hands;
    hands.moveTo(centre + QPointF(0, px(-11)));
    hands.lineTo(centre);
    hands.lineTo(centre + QPointF(px(8), px(5)));
    return joined(ring(centre), stroked(hands, 2.2));
}

QPainterPath envelopeBody(QPointF topLeft) {
    return roundedBox(QRectF(topLeft, QSizeF(px(32), px(42))), px(4));
}

QPainterPath envelopeFlap(QPointF topLeft, bool opened) {
    const double x = topLeft.x(), y = topLeft.y();
    QPainterPath flap;
    if (opened) {
        // Turned up: a lid above the body's top edge.
        flap.moveTo(x, y + px(6));
        flap.cubicTo(x + px(8), y - px(4), x + px(24), y - px(4), x + px(32), y + px(6));
        flap.lineTo(x + px(32), y + px(8));
        flap.lineTo(x, y + px(8));
        flap.closeSubpath();
        return flap;
    }
    flap.moveTo(x, y + px(8));
    flap.cubicTo(x + px(8), y + px(16), x + px(24), y + px(16), x + px(32), y + px(8));
    flap.lineTo(x + px(32), y + px(4));
    flap.arcTo(QRectF(x + px(24), y, px(8), px(8)), 0, 90);
    flap.lineTo(x + px(4), y);
    flap.arcTo(QRectF(x, y, px(8), px(8)), 90, 90);
    flap.closeSubpath();
    return flap;
}

QPainterPath envelopeSeal(QPointF topLeft, bool opened) {
    QPainterPath seal;
    seal.addEllipse(topLeft + QPointF(px(16), px(opened ? 16 : 13)), px(6), px(6));
    return seal;
}

QPainterPath envelopeFlapEdge(QPointF topLeft) {
    const double x = topLeft.x(), y = topLeft.y();
    QPainterPath edge;
    edge.moveTo(x, y + px(8));
    edge.cubicTo(x + px(8), y + px(16), x + px(24), y + px(16), x + px(32), y + px(8));
    QPainterPathStroker stroker;
    stroker.setWidth(px(1));
    return stroker.createStroke(edge);
}

QPainterPath envelopeSealRing(QPointF topLeft, bool opened) {
    QPainterPath ring;
    ring.addEllipse(topLeft + QPointF(px(16), px(opened ? 16 : 13)), px(3.2), px(3.2));
    QPainterPathStroker stroker;
    stroker.setWidth(px(1));
    return stroker.createStroke(ring);
}

QPainterPath voiceWaves(QPointF centre, bool toRight) {
    // A dot and two arcs around it, opening towards the far side of the bubble.
    const double turn = toRight ? 1 : -1;
    QPainterPath waves;
    waves.setFillRule(Qt::WindingFill);
    waves.moveTo(centre + QPointF(turn * px(-5.6), 0));
    waves.lineTo(centre + QPointF(turn * px(-0.6), px(-4.1)));
    waves.lineTo(centre + QPointF(turn * px(-0.6), px(4.1)));
    waves.closeSubpath();
    for (const double radius : {6.0, 11.0}) {
        QPainterPath arc;
        const QRectF round(centre.x() + turn * px(-5) - px(radius), centre.y() - px(radius),
                           px(2 * radius), px(2 * radius));
        const double start = toRight ? -45 : 135;
        arc.arcMoveTo(round, start);
        arc.arcTo(round, start, 90);
        waves.addPath(stroked(arc, 1.8));
    }
    return waves;
}

QImage roundedPicture(const QImage& picture, QSize size, double radius) {
    if (picture.isNull() || size.isEmpty())
        return {};
    // Made again only for a picture or size not seen lately: the same avatar beside many
    // messages, the same conversation drawn again.
    struct Key {
        qint64 picture;
        QSize size;
        double radius;
        bool operator==(const Key&) const = default;
    };
    struct Rounded {
        Key key;
        QImage image;
    };
    thread_local QList<Rounded> recent;
    const Key key{picture.cacheKey(), size, radius};
    for (qsizetype i = 0; i < recent.size(); ++i)
        if (recent[i].key == key) {
            if (i > 0)
                recent.move(i, 0);
            return recent.front().image;
        }

    // The middle of the picture in the box's proportion, so nothing is stretched.
    const double wanted = double(size.width()) / size.height();
    QRectF part(picture.rect());
    if (part.width() / part.height() > wanted)
        part.setWidth(part.height() * wanted);
    else
        part.setHeight(part.width() / wanted);
    part.moveCenter(QRectF(picture.rect()).center());
    const QImage scaled = scalablePicture(picture.copy(part.toAlignedRect()))
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QImage rounded(size, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    {
        QPainter painter(&rounded);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(scaled));
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    }
    recent.prepend({key, rounded});
    // A few screens' worth of pictures per thread; a batch runs one thread per core.
    constexpr qsizetype kKeptBytes = 16 * 1024 * 1024;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < recent.size(); ++i) {
        kept += recent[i].image.sizeInBytes();
        if (i > 0 && kept > kKeptBytes) {
            recent.resize(i);
            break;
        }
    }
    return rounded;
}

} // namespace pictavo::chat
