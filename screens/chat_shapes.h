#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>

namespace pictavo::chat {

// Outlines of the conversation's bubbles, cards and marks, in twips.

/// The tail of the bubble `box`, pointing at the sender's avatar: right for mine, left for others'.
QPainterPath bubbleTail(const QRectF& box, bool tailRight);
QPainterPath roundedBox(const QRectF& box, double radius);
/// The lower part of a card below `top`, its bottom corners rounded like the card's.
QPainterPath cardFooter(const QRectF& card, double top);

/// The marks on a card, centred on `centre`: two opposed arrows in a ring (a transfer sent), a
/// check mark in a ring (received), a clock in a ring (expired).
QPainterPath transferArrowsMark(QPointF centre);
QPainterPath checkMark(QPointF centre);
QPainterPath clockMark(QPointF centre);
/// A red packet's envelope (its body and its flap) with its `topLeft`; an opened one has its
/// flap turned up.
QPainterPath envelopeBody(QPointF topLeft);
QPainterPath envelopeFlap(QPointF topLeft, bool opened);
QPainterPath envelopeSeal(QPointF topLeft, bool opened);
/// The line along a closed flap's edge and the ring on the seal, drawn darker.
QPainterPath envelopeFlapEdge(QPointF topLeft);
QPainterPath envelopeSealRing(QPointF topLeft, bool opened);
/// The sound waves of a voice message, fanning out to the right, or mirrored to the left.
QPainterPath voiceWaves(QPointF centre, bool toRight);

/// `picture`'s middle part in the proportion of `size` (pixels), scaled to it with its corners
/// rounded by `radius` pixels; transparent outside them.
QImage roundedPicture(const QImage& picture, QSize size, double radius);

} // namespace pictavo::chat
