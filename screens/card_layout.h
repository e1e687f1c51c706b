#pragma once

#include "canvas.h"
#include "screen.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

// What the chat and payment screens share while they flow: the grey time pill sized to its text,
// and the shift that a coordinate field holds from the place the flow gives.
namespace pictavo::card_layout {

/// A template's time pill: where the template draws it, and how a pill of another width looks.
struct TimePill {
    QRectF templateBox;    ///< the template's own pill, in pixels
    double radiusPx = 0;   ///< its corners
    QColor fill;           ///< its colour
    QColor background;     ///< the chat's background around it, which covers the template's pill
    double textTop = 0;    ///< the top of the text in it, twips
    double paddingPx = 0;  ///< room left and right of the text
    double maxWidthPx = 0; ///< the widest pill; a longer text is shortened with "…"
};

/// The time pill of the 畅聊 chat screens (a transfer or red-packet card under it).
inline const TimePill kChatTimePill{.templateBox = QRectF(188, 99, 74, 21),
                                    .radiusPx = 4,
                                    .fill = QColor(0xC3, 0xC3, 0xC3),
                                    .background = QColor(0xED, 0xED, 0xED),
                                    .textTop = 1500,
                                    .paddingPx = 7.5,
                                    .maxWidthPx = 360};

/// The layout item a text opens: its name, the fields behind it and the coordinate fields that
/// move it (empty where nothing does).
struct ItemNames {
    QString name;
    QStringList fields;
    QString xField = {};
    QString yField = {};
};

/// `fields` with the coordinate fields named `names` defaulting to no shift while the screen
/// flows.
QList<FieldDef> shiftingWhileFlowing(QList<FieldDef> fields, const QStringList& names);

/// The shift in twips that the coordinate fields `xField` and `yField` hold while a screen flows;
/// an empty field or one that does not read as a number is no shift.
QPointF shiftOf(const Composition& input, const QString& xField, const QString& yField);

/// Draws `text` centred in a pill sized to it, the pill centred where the template's is (which it
/// covers), both moved by `shift`. The text's item is placed by its coordinate fields from the
/// place the flow gives it.
void drawTimePill(Canvas& canvas, const TimePill& pill, const QString& text, const TextStyle& style,
                  const ItemNames& item, QPointF shift = {});

/// `style` shrunk until `text` fits `widthTwips` (down to `minimumPoints`), and the top at which
/// it keeps the vertical middle of a line of `style` whose top is `top`.
struct FittedLine {
    TextStyle style;
    double top = 0;
};
FittedLine shrinkKeepingMiddle(const Canvas& canvas, const QString& text, const TextStyle& style,
                               double widthTwips, double minimumPoints, double top);

} // namespace pictavo::card_layout
