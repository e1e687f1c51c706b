#include "canvas.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

/// Colours that change from pixel to pixel, so that every sample of a stretch shows; with
/// `alpha`, a premultiplied picture that lets the canvas show through by varying amounts.
QImage busyPicture(QSize size, int seed, bool alpha) {
    QImage picture(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor color((x * 7 + y + seed) % 256, (y * 3 + seed) % 256, (x ^ y) % 256,
                               alpha ? (x * 5 + y * 3) % 256 : 255);
            picture.setPixel(x, y, qPremultiply(color.rgba()));
        }
    return picture;
}

struct Case {
    const char* what;
    int scale;
    bool alpha;
    double x, y, width, height; // twips; a negative size mirrors
};

const Case kCases[] = {
    {"opaque, on whole pixels", 1, false, 1500, 1500, 3000, 2250},
    {"opaque, fractional box", 1, false, 1507.5, 1493.3, 2993.7, 2251.1},
    {"with alpha, fractional box at 2x", 2, true, 1507.5, 1493.3, 2993.7, 2251.1},
    {"mirrored both ways at 3x", 3, false, 4500.4, 3750.6, -2990.2, -2240.8},
    {"cut by the left and top edges", 1, true, -1203.3, -807.7, 3000, 2250},
    {"cut by the right and bottom edges", 2, false, 5000.2, 10000.9, 3000, 2250},
};

/// One run: a text under the pictures, then two pictures, the second over the first.
QImage drawRun(Canvas& canvas, const Case& c, const QImage& first, const QImage& second,
               const QString& text) {
    canvas.Cls();
    canvas.FontSize = 28;
    canvas.ForeColor = QColor(0x20, 0x40, 0x80);
    canvas.CurrentX = 1200;
    canvas.CurrentY = 1700;
    canvas.Print(text);
    canvas.PaintPicture(first, c.x, c.y, c.width, c.height);
    canvas.PaintPicture(second, c.x + 700.5, c.y + 600.25, c.width / 2, c.height / 2);
    return canvas.Image();
}

QImage freshRun(const Case& c, const QImage& first, const QImage& second, const QString& text) {
    Canvas canvas(busyPicture(canvasSizePx(c.scale), 1, false), c.scale);
    return drawRun(canvas, c, first, second, text);
}

// A canvas that draws its pictures again gives the very pixels a fresh canvas gives: when
// nothing changed, when the text under them changed, and back again.
TEST(DrawnPictures, RedrawsGiveTheFreshCanvasPixels) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const QImage first = busyPicture({120, 90}, 2, c.alpha);
        const QImage second = busyPicture({64, 48}, 3, c.alpha);
        const QString same = QStringLiteral("底下的字 Under");
        const QString changed = QStringLiteral("换了的字 Other");
        const QImage expected = freshRun(c, first, second, same);
        const QImage expectedChanged = freshRun(c, first, second, changed);
        ASSERT_NE(expected, expectedChanged);

        Canvas canvas(busyPicture(canvasSizePx(c.scale), 1, false), c.scale);
        EXPECT_EQ(drawRun(canvas, c, first, second, same), expected);
        EXPECT_EQ(drawRun(canvas, c, first, second, same), expected);
        EXPECT_EQ(drawRun(canvas, c, first, second, changed), expectedChanged);
        EXPECT_EQ(drawRun(canvas, c, first, second, same), expected);
    }
}

// A picture changed in place (same object, new pixels), moved or mirrored is drawn afresh.
TEST(DrawnPictures, ChangedOrMovedPicturesAreDrawnAfresh) {
    const Case c = kCases[1];
    QImage first = busyPicture({120, 90}, 2, false);
    const QImage second = busyPicture({64, 48}, 3, false);
    const QString text = QStringLiteral("字");
    Canvas canvas(busyPicture(canvasSizePx(1), 1, false), 1);
    drawRun(canvas, c, first, second, text);

    first.setPixel(60, 45, qRgb(255, 0, 0));
    EXPECT_EQ(drawRun(canvas, c, first, second, text), freshRun(c, first, second, text));

    Case moved = c;
    moved.x += 15;
    EXPECT_EQ(drawRun(canvas, moved, first, second, text), freshRun(moved, first, second, text));
    EXPECT_EQ(drawRun(canvas, c, first, second, text), freshRun(c, first, second, text));

    // The same box, mirrored: a negative width starts from the box's right edge.
    Case flipped = c;
    flipped.x += c.width;
    flipped.width = -c.width;
    EXPECT_EQ(drawRun(canvas, flipped, first, second, text),
              freshRun(flipped, first, second, text));
}

} // namespace
