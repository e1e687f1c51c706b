/*
 * Places parts of a screen whose content changes size: a time pill centred on the template's pill
 * and sized to its text, and a line of text shrunk about its own middle. Pill geometry comes in
 * pixels and is turned into twips here, except textTop, which is in twips already. A shift read
 * with shiftOf() can be passed to drawTimePill(), which moves the new pill but not the patch over
 * the old one.
 */
#include "card_layout.h"

#include "text_fit.h"

#include <QPainterPath>

namespace pictavo::card_layout {

QList<FieldDef> shiftingWhileFlowing(QList<FieldDef> fields, const QStringList& names) {
    for (FieldDef& field : fields)
        if (names.contains(field.name))
            field.flowDefault = QStringLiteral("0");
    return fields;
}

QPointF shiftOf(const Composition& input, const QString& xField, const QString& yField) {
    return {numberField(input, xField), numberField(input, yField)};
}

void drawTimePill(Canvas& canvas, const TimePill& pill, const QString& text, const TextStyle& style,
                  const ItemNames& item, QPointF shift) {
    const double padding = pill.paddingPx * kTwipsPerPixel;
    const double maxText = pill.maxWidthPx * kTwipsPerPixel - 2 * padding;
    const QString shown = text_fit::elideText(canvas, text, style, maxText);
    const double textWidth = canvas.textWidth(shown, style);
    const QRectF templateTwips(
        pill.templateBox.x() * kTwipsPerPixel, pill.templateBox.y() * kTwipsPerPixel,
        pill.templateBox.width() * kTwipsPerPixel, pill.templateBox.height() * kTwipsPerPixel);
    // With kChatTimePill and a text 60 pixels wide, the pill is 75 wide and, centred on 225,
    // starts at 187.5 before the shift.
    const double width = textWidth + 2 * padding;
    const QRectF box(templateTwips.center().x() - width / 2 + shift.x(),
                     templateTwips.y() + shift.y(), width, templateTwips.height());

    // The template's pill goes, with a pixel around it for its soft edge.
    canvas.endItem();
    // The patch covers the place where the template drew its pill, so the shift is left out of it.
    const double edge = kTwipsPerPixel;
    canvas.FillBox(templateTwips.x() - edge, templateTwips.y() - edge,
                   templateTwips.width() + 2 * edge, templateTwips.height() + 2 * edge,
                   pill.background);
    canvas.beginItem(item.name + QStringLiteral("_pill"));
    QPainterPath outline;
    outline.addRoundedRect(box, pill.radiusPx * kTwipsPerPixel, pill.radiusPx * kTwipsPerPixel);
    canvas.fillPath(outline, pill.fill);

    const QPointF flowed(templateTwips.center().x() - textWidth / 2, pill.textTop);
    canvas.beginItem(item.name, item.fields, item.xField, item.yField, flowed);
    canvas.print(shown, flowed + shift, style);
}

FittedLine shrinkKeepingMiddle(const Canvas& canvas, const QString& text, const TextStyle& style,
                               double widthTwips, double minimumPoints, double top) {
    const TextStyle fitted = text_fit::shrinkToFit(canvas, text, style, widthTwips, minimumPoints);
    // Half the lost height goes above: 300 twips shrunk to 240 move the top by 30.
    const double lost = canvas.textHeight(style) - canvas.textHeight(fitted);
    return {fitted, top + lost / 2};
}

} // namespace pictavo::card_layout
