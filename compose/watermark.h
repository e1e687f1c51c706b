#pragma once

#include <QImage>
#include <QString>

namespace pictavo {

/// Draws `text` across `picture` as the mark of a mock-up: one line of large translucent
/// letters with a light edge, centred on the picture along its rising diagonal, over everything
/// drawn, so that it reads on light and dark screens alike and cannot be cropped away. A long
/// text is made smaller to fit. `scale` is the picture's pixels per canvas pixel: the mark lands
/// alike at every scale. Blank text draws nothing.
void drawWatermark(QImage& picture, const QString& text, int scale = 1);

} // namespace pictavo
