/*
 * Lays out page parts whose place depends on what was drawn above them. A y coordinate runs
 * through the drawing: printPostBody takes a top, opens the text and then the picture through
 * beginShifted, and returns the y below them for whatever follows. The shifts read by shiftOf are
 * added to the flowed place, so moving the text down moves the picture down too. paintPanel builds
 * its rounded corners from template pieces that paintPiece copies. These functions keep no state
 * of their own; what they draw and the open item live in the canvas.
 */
#include "moments_flow.h"

#include "moments_text.h"
#include "text_fit.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace pictavo::moments_flow {

QPointF shiftOf(const Composition& input, const QString& xField, const QString& yField) {
    const auto shift = [&](const QString& field) {
        const std::optional<double> value = moments::numberText(input, field);
        return value && std::isfinite(*value) ? *value : 0.0;
    };
    return {shift(xField), shift(yField)};
}

void shiftFromFlow(QList<FieldDef>& fields) {
    for (FieldDef& field : fields)
        if (field.kind == FieldKind::Number &&
            (field.name.endsWith(QLatin1String("_x")) || field.name.endsWith(QLatin1String("_y"))))
            field.flowDefault = QStringLiteral("0");
}

// The canvas is told the unshifted place and the caller gets the shifted one. With a flowed y of
// 3000 and a y field of "150", beginItem receives 3000 and drawing starts at 3150.
QPointF beginShifted(Canvas& canvas, const Composition& input, const QString& name,
                     const QStringList& fields, const QString& xField, const QString& yField,
                     QPointF flowed) {
    canvas.beginItem(name, fields, xField, yField, flowed);
    return flowed + shiftOf(input, xField, yField);
}

double printPostBody(Canvas& canvas, const Composition& input, ComposeResult& result, QPointF at,
                     double width, const TextStyle& style) {
    // The gap between the text's last line and the picture.
    constexpr double kAfterText = 120;
    const auto field = [](const char* name) { return QString::fromLatin1(name); };
    const QPointF textAt = beginShifted(canvas, input, field("text"), {field("text")},
                                        field("text_x"), field("text_y"), at);
    double below = text_fit::printLines(
        canvas, text_fit::wrapText(canvas, input.text(field("text")), style, width), textAt, style);

    const std::optional<double> pictureWidth =
        moments::numberText(input, field("attachment_width"));
    const std::optional<double> pictureHeight =
        moments::numberText(input, field("attachment_height"));
    // Without a picture or a readable size the body ends under the text, and the 120-twip gap is
    // not added.
    if (!moments::pictureGiven(input, field("attachment")) || !pictureWidth || !pictureHeight)
        return below;
    const QImage attachment = loadPictureField(input, field("attachment"), result);
    // Only shrinks: a 6000 by 4000 picture in a 4500 column gets 0.75 and is drawn 4500 by 3000,
    // while a narrower one keeps its size.
    const double fit = *pictureWidth > width ? width / *pictureWidth : 1.0;
    const QPointF pictureAt =
        beginShifted(canvas, input, field("attachment"),
                     {field("attachment"), field("attachment_width"), field("attachment_height")},
                     field("attachment_x"), field("attachment_y"), {at.x(), below + kAfterText});
    canvas.PaintPicture(attachment, pictureAt.x(), pictureAt.y(), *pictureWidth * fit,
                        *pictureHeight * fit);
    // A negative height counts as zero here, so it cannot pull the following content up over the
    // picture's top.
    return pictureAt.y() + std::max(0.0, *pictureHeight * fit);
}

double onPixel(double twips) {
    // Floor, not truncation, keeps the move downward below zero too: at 15 twips a pixel, 4507
    // gives 4500 and -1 gives -15.
    return std::floor(twips / kTwipsPerPixel) * kTwipsPerPixel;
}

void paintPiece(Canvas& canvas, const QRect& piece, QPointF at) {
    // The template picture is stored at the canvas's scale, so a 4 by 4 piece is read as 8 by 8
    // pixels at scale 2, yet its size in twips stays the same.
    const int scale = canvas.scale();
    const QImage picture =
        canvas.templatePicture().copy(QRect(piece.topLeft() * scale, piece.size() * scale));
    canvas.PaintPicture(picture, at.x(), at.y(), piece.width() * kTwipsPerPixel,
                        piece.height() * kTwipsPerPixel);
}

void paintPanel(Canvas& canvas, const QRectF& box, const QColor& color,
                const QRect& templatePanel) {
    canvas.FillBox(box.x(), box.y(), box.width(), box.height(), color);
    // The template's corners, where the panel's rounding meets the white page: small pictures of
    // their own, not part of the panel's box.
    canvas.endItem();
    constexpr int kCorner = 4;
    const double corner = kCorner * kTwipsPerPixel;
    // A box narrower or lower than two corners keeps its square fill, as the corner pieces would
    // overlap.
    if (box.width() < 2 * corner || box.height() < 2 * corner)
        return;
    const QPoint left = templatePanel.topLeft();
    // QRect::right() is the last column inside the rectangle, hence the + 1: for columns 10 to 109
    // the corner starts at 106 and covers 106 to 109. QRectF::right() below is the edge itself and
    // needs none.
    const QPoint right(templatePanel.right() + 1 - kCorner, templatePanel.top());
    const int bottom = templatePanel.bottom() + 1 - kCorner;
    paintPiece(canvas, QRect(left, QSize(kCorner, kCorner)), box.topLeft());
    paintPiece(canvas, QRect(right, QSize(kCorner, kCorner)), {box.right() - corner, box.top()});
    paintPiece(canvas, QRect(QPoint(left.x(), bottom), QSize(kCorner, kCorner)),
               {box.left(), box.bottom() - corner});
    paintPiece(canvas, QRect(QPoint(right.x(), bottom), QSize(kCorner, kCorner)),
               {box.right() - corner, box.bottom() - corner});
}

QList<int> entryNumbers(const Composition& input, const QRegularExpression& entryField) {
    // A set, because one entry usually has several fields and may appear among both texts and
    // pictures. A number too large for int fails to convert and is skipped.
    QSet<int> found;
    const auto look = [&](const QString& name) {
        const QRegularExpressionMatch match = entryField.match(name);
        bool ok = false;
        const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
        if (ok && number >= 0)
            found.insert(number);
    };
    for (auto it = input.fields.keyBegin(); it != input.fields.keyEnd(); ++it)
        look(*it);
    for (auto it = input.pictures.keyBegin(); it != input.pictures.keyEnd(); ++it)
        look(*it);
    QList<int> numbers(found.begin(), found.end());
    // Sorted as numbers, so entry 10 follows entry 2, which the text order of the keys would not
    // give.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace pictavo::moments_flow
