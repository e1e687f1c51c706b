#include "canvas.h"
#include "fonts.h"
#include "text_coverage.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

/// A background where every blend shows: colours change from pixel to pixel.
QImage busyPicture(QSize size, QImage::Format format) {
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
    return picture;
}

QPainterPath textPath(const QString& text, const char* family, double pointSize, bool bold,
                      QPointF at, double scale) {
    QFont font(resolveFontFamily(QString::fromUtf8(family)));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(at, font, text);
    return QTransform::fromScale(scale, scale).map(path);
}

struct Case {
    const char* what;
    const char* text;
    const char* family;
    double pointSize;
    bool bold;
    QPointF at;
    double scale;
    QRgb color;
};

// Blending the kept coverage must give the very bytes the anti-aliased fill gives, on opaque and
// premultiplied pictures, at every scale, with glyphs cut by the picture's edges.
TEST(TextCoverage, BlendsExactlyAsTheFillDoes) {
    const Case cases[] = {
        {"Chinese", "恭喜发财，大吉大利！", "微软雅黑", 10.5, false, {12.3, 40.7}, 1, 0xff252525},
        {"kerned Latin", "AV To Wa 1,000.00", "微软雅黑", 26, false, {3.1, 80.45}, 1, 0xff000000},
        {"bold digits at 2x", "￥88,888.88", "微软雅黑", 20, true, {40.01, 60.99}, 2, 0xfffa9d3b},
        {"light at 3x", "88.88 元", "方正正纤黑简体", 36, false, {10.5, 120.25}, 3, 0xffd84e43},
        {"cut by the left and top",
         "左上被切掉的字",
         "微软雅黑",
         30,
         false,
         {-25.6, 8.2},
         1,
         0xff1aad19},
        {"cut by the right and bottom",
         "右下 WAVY",
         "微软雅黑",
         30,
         false,
         {380.3, 798.6},
         1,
         0xffffffff},
        {"tiny", "小字 tiny", "微软雅黑", 5, false, {100.77, 100.33}, 1, 0xff576b95},
    };
    for (const Case& c : cases) {
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const QSize size = canvasSizePx(static_cast<int>(c.scale));
            const QPainterPath path =
                textPath(QString::fromUtf8(c.text), c.family, c.pointSize, c.bold, c.at, c.scale);
            QImage filled = busyPicture(size, format);
            {
                QPainter painter(&filled);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgba(c.color));
                painter.drawPath(path);
            }
            QImage blended = busyPicture(size, format);
            const TextCoverage coverage = coverageOf(path, size);
            blendCoverage(blended, coverage, QColor::fromRgba(c.color));
            ASSERT_NE(filled, busyPicture(size, format)) << c.what << ": nothing was drawn";
            EXPECT_EQ(blended, filled) << c.what << ", format " << format;
        }
    }
}

// A coverage taken from the shared scratch picture leaves it clean for the next one.
TEST(TextCoverage, NextCoverageStartsFromNothing) {
    const QSize size = canvasSizePx(1);
    const TextCoverage first =
        coverageOf(textPath(QStringLiteral("第一行"), "微软雅黑", 20, false, {10, 50}, 1), size);
    const QPainterPath second =
        textPath(QStringLiteral("二"), "微软雅黑", 20, false, {200, 300}, 1);
    const TextCoverage alone = coverageOf(second, size);
    EXPECT_FALSE(first.alpha.count('\0') == first.alpha.size());
    EXPECT_EQ(coverageOf(second, size).alpha, alone.alpha);
    EXPECT_EQ(coverageOf(QPainterPath(), size).alpha.count('\0'),
              coverageOf(QPainterPath(), size).alpha.size());
}

// A canvas draws the same picture on a redraw that blends the texts it kept as on its first
// draw, and again after a run that drew other texts.
TEST(TextCoverage, KeptCoverageDrawsTheSamePicture) {
    Canvas canvas(busyPicture(canvasSizePx(2), QImage::Format_RGB32), 2);
    const auto draw = [&canvas](const QString& first) {
        canvas.Cls();
        canvas.FontSize = 12;
        canvas.ForeColor = QColor(0x33, 0x66, 0x99);
        canvas.CurrentX = 300.5;
        canvas.CurrentY = 1200.25;
        canvas.Print(first);
        canvas.ForeColor = QColor(0x33, 0x66, 0x99, 128);
        canvas.Print(QStringLiteral("半透明的字"));
        canvas.ForeColor = Qt::red;
        canvas.Print(QStringLiteral("同一行字 Kept AV"));
        return canvas.Image();
    };
    const QImage fresh = draw(QStringLiteral("第一行"));
    EXPECT_NE(fresh, busyPicture(canvasSizePx(2), QImage::Format_RGB32));
    EXPECT_EQ(draw(QStringLiteral("第一行")), fresh);
    const QImage other = draw(QStringLiteral("另一行"));
    EXPECT_NE(other, fresh);
    EXPECT_EQ(draw(QStringLiteral("第一行")), fresh);
    EXPECT_EQ(draw(QStringLiteral("另一行")), other);
}

} // namespace

namespace {

// Texts are the same pixels in a process that has also drawn hinted text in the same face, as
// the window's own widgets do: equal fields give equal pictures in the window and on the
// command line.
TEST(CanvasText, SamePixelsAfterHintedTextInTheSameFace) {
    const QString text = QStringLiteral("L内容删除 清空 AV 1,000.00");
    const auto draw = [&text](int scale) {
        Canvas canvas({}, scale);
        for (const double size : {9.0, 10.5, 26.0}) {
            canvas.FontSize = size;
            canvas.CurrentX = 150.5;
            canvas.Print(text);
        }
        return canvas.Image();
    };
    const QImage before[] = {draw(1), draw(3)};
    for (const double size : {9.0, 10.5, 35.0}) {
        QImage elsewhere(600, 100, QImage::Format_ARGB32_Premultiplied);
        elsewhere.fill(Qt::white);
        QPainter painter(&elsewhere);
        QFont font(resolveFontFamily(QStringLiteral("微软雅黑")));
        font.setPointSizeF(size);
        painter.setFont(font);
        painter.drawText(10, 60, text);
    }
    EXPECT_EQ(draw(1), before[0]);
    EXPECT_EQ(draw(3), before[1]);
}

} // namespace
