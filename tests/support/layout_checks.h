#pragma once

#include "canvas.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <utility>

// Checks over what a composer reports it drew: texts that collide, items that leave the picture.
namespace pictavo::layout_checks {

/// Two items whose boxes may meet: a name drawn on the cover, a text on its own bubble.
using AllowedOverlap = std::pair<QString, QString>;

/// Boxes that share less than a pixel each way only touch.
inline constexpr double kTouchTwips = kTwipsPerPixel;

/// The whole canvas picture, in twips.
inline QRectF pictureTwips() {
    return {0, 0, kCanvasWidthPx * kTwipsPerPixel, kCanvasHeightPx * kTwipsPerPixel};
}

inline bool overlap(const QRectF& a, const QRectF& b) {
    const QRectF shared = a.intersected(b);
    return shared.width() > kTouchTwips && shared.height() > kTouchTwips;
}

inline QString describe(const LayoutItem& item) {
    const QRectF box = item.pixelBox();
    return QStringLiteral("%1 (%2,%3 %4x%5 px)")
        .arg(item.name.isEmpty() ? QStringLiteral("unnamed") : item.name)
        .arg(box.x(), 0, 'f', 1)
        .arg(box.y(), 0, 'f', 1)
        .arg(box.width(), 0, 'f', 1)
        .arg(box.height(), 0, 'f', 1);
}

/// What is wrong with `layout`, one line each (empty: nothing): a text whose box meets another
/// text's or a picture's, unless the pair is allowed; a text that reaches past `within` by more
/// than a pixel. Pictures may bleed off the edge (a cover drawn wider than the screen), and empty
/// texts and rules (fills) are not compared.
inline QStringList layoutProblems(const QList<LayoutItem>& layout,
                                  const QList<AllowedOverlap>& allowed = {},
                                  const QRectF& within = pictureTwips()) {
    const auto isAllowed = [&](const QString& a, const QString& b) {
        return allowed.contains({a, b}) || allowed.contains({b, a});
    };
    const auto counts = [](const LayoutItem& item) {
        return item.kind == LayoutItem::Kind::Picture ||
               (item.kind == LayoutItem::Kind::Text && !item.text.trimmed().isEmpty());
    };
    QStringList problems;
    const QRectF inside = within.adjusted(-kTouchTwips, -kTouchTwips, kTouchTwips, kTouchTwips);
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const LayoutItem& item = layout[i];
        if (!counts(item))
            continue;
        if (item.kind != LayoutItem::Kind::Text)
            continue;
        if (!inside.contains(item.twips))
            problems << QStringLiteral("%1 runs off the picture").arg(describe(item));
        for (qsizetype j = 0; j < layout.size(); ++j) {
            const LayoutItem& other = layout[j];
            // Each pair of texts once; a text against every picture.
            if (j == i || !counts(other) || (other.kind == LayoutItem::Kind::Text && j < i))
                continue;
            if (overlap(item.twips, other.twips) && !isAllowed(item.name, other.name))
                problems << QStringLiteral("%1 overlaps %2").arg(describe(item), describe(other));
        }
    }
    return problems;
}

/// How far, in twips, the middle of `item` is from the line that the composers centre texts on.
inline double offCentre(const LayoutItem& item) {
    return item.twips.center().x() - kCanvasOuterWidthTwips / 2;
}

/// The item named `name`, or null.
inline const LayoutItem* itemNamed(const QList<LayoutItem>& layout, const QString& name) {
    for (const LayoutItem& item : layout)
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace pictavo::layout_checks
