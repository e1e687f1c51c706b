#include "layout_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <limits>

namespace pictavo {

namespace {

/// A coordinate as JSON can hold it: a box pushed past the range of doubles by far-off fields
/// ends at the largest finite value instead of an infinity that JSON writes as null.
double finite(double value) {
    if (std::isnan(value))
        return 0;
    return std::clamp(value, std::numeric_limits<double>::lowest(),
                      std::numeric_limits<double>::max());
}

QJsonObject itemJson(const LayoutItem& item, double scale) {
    const QRectF oneX = item.pixelBox();
    const QRectF box(finite(oneX.x() * scale), finite(oneX.y() * scale),
                     finite(oneX.width() * scale), finite(oneX.height() * scale));
    QJsonObject object{
        {QStringLiteral("name"), item.name},
        {QStringLiteral("kind"), item.kind == LayoutItem::Kind::Text ? QStringLiteral("text")
                                 : item.kind == LayoutItem::Kind::Picture
                                     ? QStringLiteral("picture")
                                     : QStringLiteral("fill")},
        {QStringLiteral("fields"), QJsonArray::fromStringList(item.fields)},
        {QStringLiteral("box"), QJsonObject{{QStringLiteral("x"), box.x()},
                                            {QStringLiteral("y"), box.y()},
                                            {QStringLiteral("width"), box.width()},
                                            {QStringLiteral("height"), box.height()}}},
    };
    if (!item.xField.isEmpty())
        object.insert(QStringLiteral("x_field"), item.xField);
    if (!item.yField.isEmpty())
        object.insert(QStringLiteral("y_field"), item.yField);
    // In twips, as the fields are, so they don't scale with the picture.
    if (!item.xField.isEmpty() && item.fieldOffset.x() != 0)
        object.insert(QStringLiteral("x_offset"), item.fieldOffset.x());
    if (!item.yField.isEmpty() && item.fieldOffset.y() != 0)
        object.insert(QStringLiteral("y_offset"), item.fieldOffset.y());
    if (item.kind == LayoutItem::Kind::Text)
        object.insert(QStringLiteral("text"), item.text);
    return object;
}

} // namespace

QJsonObject layoutJson(const QString& screenId, QSize pictureSize,
                       const QList<LayoutItem>& layout) {
    // Boxes are in the picture's own pixels, whatever its scale.
    const double scale = double(pictureSize.width()) / kCanvasWidthPx;
    // The scale comes from the width alone and is used for heights too, so the picture must have
    // been enlarged evenly in both directions.
    QJsonArray items;
    for (const LayoutItem& item : layout)
        items.append(itemJson(item, scale));
    return {{QStringLiteral("screen"), screenId},
            {QStringLiteral("width"), pictureSize.width()},
            {QStringLiteral("height"), pictureSize.height()},
            {QStringLiteral("items"), items}};
}

QByteArray layoutJsonText(const QString& screenId, QSize pictureSize,
                          const QList<LayoutItem>& layout) {
    return QJsonDocument(layoutJson(screenId, pictureSize, layout)).toJson(QJsonDocument::Indented);
}

} // namespace pictavo
