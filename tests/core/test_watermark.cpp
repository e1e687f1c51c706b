// The mock-up mark: where it lands, how large, and that it reads on any screen.
#include "canvas.h"
#include "watermark.h"

#include "test_pictures.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

QImage plain(QColor color, int scale = 1) {
    QImage picture(canvasSizePx(scale), QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

QImage marked(QImage picture, const QString& text, int scale = 1) {
    drawWatermark(picture, text, scale);
    return picture;
}

/// The largest difference of one channel between the pictures.
int strongestChange(const QImage& before, const QImage& after) {
    int strongest = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            strongest = std::max({strongest, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    return strongest;
}

TEST(Watermark, LiesAcrossTheMiddleAndFitsThePicture) {
    const QImage white = plain(Qt::white);
    struct Case {
        const char* text;
        int minWidth; ///< the mark's box, pixels: a rising line is about as wide as half its height
        int minHeight;
    };
    const Case cases[] = {
        {"示例", 80, 150},
        {"MOCK-UP", 170, 330},
        // Too long for the letters' largest size: made smaller, still inside.
        {"MOCK-UP 示例 for review only, not a real screen", 280, 560},
    };
    QRect last;
    for (const Case& c : cases) {
        const QRect box = test::changedBox(white, marked(white, QString::fromUtf8(c.text)));
        EXPECT_NEAR(box.center().x(), kCanvasWidthPx / 2, 3) << c.text;
        EXPECT_NEAR(box.center().y(), kCanvasHeightPx / 2, 3) << c.text;
        EXPECT_GE(box.width(), c.minWidth) << c.text;
        EXPECT_GE(box.height(), c.minHeight) << c.text;
        EXPECT_TRUE(white.rect().adjusted(10, 10, -10, -10).contains(box)) << c.text;
        // Rising along the diagonal: taller than wide, as the picture is.
        EXPECT_GT(box.height(), box.width()) << c.text;
        EXPECT_GT(box.width(), last.width()) << c.text;
        last = box;
    }
}

TEST(Watermark, ReadsOnLightAndDarkScreens) {
    for (const QColor background : {QColor(Qt::white), QColor(Qt::black), QColor(0xED, 0x4F, 0x3B),
                                    QColor(0x2E, 0x31, 0x38)}) {
        const QImage before = plain(background);
        EXPECT_GE(strongestChange(before, marked(before, QStringLiteral("示例"))), 40)
            << background.name().toStdString();
    }
}

TEST(Watermark, LandsAlikeAtEveryScale) {
    const QRect at1 = test::changedBox(plain(Qt::white), marked(plain(Qt::white), "MOCK-UP"));
    for (int scale : {2, 3}) {
        const QImage white = plain(Qt::white, scale);
        const QRect box = test::changedBox(white, marked(white, QStringLiteral("MOCK-UP"), scale));
        EXPECT_NEAR(box.left(), at1.left() * scale, 2 * scale) << scale;
        EXPECT_NEAR(box.top(), at1.top() * scale, 2 * scale) << scale;
        EXPECT_NEAR(box.right(), at1.right() * scale, 2 * scale) << scale;
        EXPECT_NEAR(box.bottom(), at1.bottom() * scale, 2 * scale) << scale;
    }
}

TEST(Watermark, BlankTextDrawsNothing) {
    const QImage white = plain(Qt::white);
    for (const char* text : {"", "   ", "\n\t"})
        EXPECT_EQ(marked(white, QString::fromLatin1(text)), white) << "'" << text << "'";
}

// On a canvas the mark comes over what was drawn and goes with the next Cls(): the run after
// it starts from the bare template.
TEST(Watermark, CanvasMarkLastsOneRun) {
    const QImage base = plain(Qt::white);
    Canvas canvas(base);
    canvas.FillBox(0, 5000, 6750, 2000, Qt::blue);
    const QImage unmarked = canvas.Image();
    canvas.drawMark(QStringLiteral("示例"));
    EXPECT_EQ(canvas.Image(), marked(unmarked, QStringLiteral("示例")));
    canvas.Cls();
    EXPECT_EQ(canvas.Image(), base);
}

} // namespace
