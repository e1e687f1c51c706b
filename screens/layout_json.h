#pragma once

#include "canvas.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>

namespace pictavo {

/// Where a rendered screen's texts and pictures landed, as JSON: the screen, the picture's size
/// and one object per drawn item with its kind, the fields it comes from, the coordinate fields
/// that place it (when it has them) with the twips its box sits from their place (when not
/// zero) and its box in pixels of a picture of `pictureSize` (2x and
/// 3x pictures have their boxes scaled with them).
QJsonObject layoutJson(const QString& screenId, QSize pictureSize, const QList<LayoutItem>& layout);

/// The same, as indented UTF-8 text ending in a line break.
QByteArray layoutJsonText(const QString& screenId, QSize pictureSize,
                          const QList<LayoutItem>& layout);

} // namespace pictavo
