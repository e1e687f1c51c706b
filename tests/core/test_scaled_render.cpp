// Pictures at 2x and 3x: the same layout as at 1x, drawn at the higher resolution, from the
// composers, the command line and a batch.

#include "artwork.h"
#include "canvas.h"
#include "process_run.h"
#include "qt_print.h"
#include "screen.h"
#include "test_pictures.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

/// A picture like a photo or an avatar: smooth shading and a large round shape. (Fine detail
/// would alias when the 1x picture shrinks it into a small box, and the comparison would
/// measure that rather than the scaling.)
QImage photoLikePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            // Integer test for a circle around the middle with a radius of a third of the height:
            // at 480x360, the size the screen test asks for, that is 120 px around (240, 180).
            const bool face = dx * dx + dy * dy < (height / 3) * (height / 3);
            // Multiplying before dividing keeps the shading gradual in integers: at width 480, x =
            // 479 gives 60 + 149 = 209, while x / width alone would be 0 in every column.
            image.setPixel(x, y,
                           face ? qRgb(250, 215, 180)
                                : qRgb(60 + x * 150 / width, 90 + y * 120 / height, 200));
        }
    return image;
}

/// The screen's defaults with every picture field given a picture and every empty text filled,
/// so that every part of the page is drawn.
Composition filledInput(const ScreenDef& screen, const QString& picture) {
    Composition input = screen.withDefaults({});
    for (const FieldDef& field : shownFields(screen)) {
        if (field.kind == FieldKind::Picture)
            input.set(field.name, picture);
        else if (input.text(field.name).isEmpty())
            input.set(field.name, field.kind == FieldKind::Number ? QStringLiteral("2400")
                                                                  : QStringLiteral("测试 Text 12"));
    }
    return input;
}

QImage rendered(const ScreenDef& screen, const Composition& input, int scale) {
    Canvas canvas(templatePicture(screen.templateName, scale), scale);
    const ComposeResult result = renderScreen(screen, input, canvas);
    EXPECT_TRUE(result.ok()) << qPrintable(result.prompt);
    EXPECT_TRUE(result.unreadableFiles.isEmpty());
    return canvas.Image();
}

/// Peak signal-to-noise ratio of two pictures of one size over their RGB channels, in dB.
double psnr(const QImage& a, const QImage& b) {
    // Both pictures must have the same size, since the loops run over the first one's rows and
    // columns and index the second with them. RGB32 gives one QRgb per pixel, which the scan line
    // casts rely on.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double squares = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d[3] = {qRed(p[col]) - qRed(q[col]), qGreen(p[col]) - qGreen(q[col]),
                              qBlue(p[col]) - qBlue(q[col])};
            squares += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    }
    const double mse = squares / (3.0 * x.width() * x.height());
    // Equal pictures would divide by zero, so they count as infinitely close and pass any lower
    // bound. For comparison, a difference of 8 in every channel gives an mse of 64 and 10 *
    // log10(65025 / 64), about 30.1 dB, just above the limit the screen test uses.
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

class ScaledScreen : public ::testing::TestWithParam<QString> {};

TEST_P(ScaledScreen, ScaledDownMatchesTheOneTimesPicture) {
    const ScreenDef& screen = *findScreen(GetParam());
    QTemporaryDir dir;
    const QString picture =
        test::writePicture(dir, QStringLiteral("photo.png"), photoLikePicture(480, 360));
    const Composition input = filledInput(screen, picture);
    const QImage one = rendered(screen, input, 1);
    ASSERT_NE(one, templatePicture(screen.templateName)) << "nothing was drawn";

    for (int scale : {2, 3}) {
        const QImage big = rendered(screen, input, scale);
        ASSERT_EQ(big.size(), canvasSizePx(scale));
        const QImage down = big.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GE(psnr(down, one), 30.0) << scale << "x";
        // Drawn at the resolution, not stretched up from 1x: the 1x picture stretched up is a
        // poorer match for the real one.
        const QImage stretched =
            one.scaled(big.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(psnr(stretched, big), psnr(down, one)) << scale << "x";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllScreens, ScaledScreen,
    [] {
        // ValuesIn copies the ids into its generator, so the local vector may end with the lambda.
        // A screen added to allScreens() is tested without a change here.
        std::vector<QString> ids;
        for (const ScreenDef& screen : allScreens())
            ids.push_back(screen.id);
        return ::testing::ValuesIn(ids);
    }(),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so hyphens are replaced in a
        // copy of the id. Two ids differing only in that character would clash.
        QString name = info.param;
        return name.replace(u'-', u'_').toStdString();
    });

TEST(ScaledCanvas, PicturesLandInExactlyScaledBoxes) {
    // A 750-twip box at (5850, 2040) is 50 px at (390, 136) at 1x.
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        Canvas canvas(QImage(), scale);
        canvas.PaintPicture(test::solidPicture(Qt::red, 7, 7), 5850, 2040, 750, 750);
        EXPECT_EQ(test::colorBox(canvas.Image(), Qt::red, 0),
                  QRect(390 * scale, 136 * scale, 50 * scale, 50 * scale))
            << scale << "x";
    }
}

TEST(ScaledCanvas, TextsMeasureAndMoveAsAtOneTimes) {
    const QString text = QStringLiteral("转账给 ￥1,000.00 Wg");
    Canvas reference;
    reference.FontSize = 13;
    reference.CurrentX = 2720;
    reference.CurrentY = 2760;
    // Passing true leaves the pen at the end of the printed text, so the next Print continues on
    // the same line.
    reference.Print(text, true);
    const QPointF endOfLine(reference.CurrentX, reference.CurrentY);
    reference.Print(text);
    const QRect inkAt1x = test::changedBox(Canvas().Image(), reference.Image());

    for (int scale : {2, 3}) {
        Canvas canvas(QImage(), scale);
        canvas.FontSize = 13;
        EXPECT_EQ(canvas.TextWidth(text), reference.TextWidth(text)) << scale << "x";
        EXPECT_EQ(canvas.TextHeight(), reference.TextHeight()) << scale << "x";
        canvas.CurrentX = 2720;
        canvas.CurrentY = 2760;
        canvas.Print(text, true);
        EXPECT_EQ(QPointF(canvas.CurrentX, canvas.CurrentY), endOfLine) << scale << "x";
        canvas.Print(text);
        EXPECT_EQ(canvas.CurrentY, reference.CurrentY) << scale << "x";
        // Outlines at the resolution: the ink covers the scaled 1x ink to within a pixel or two
        // of anti-aliasing.
        const QRect ink = test::changedBox(Canvas(QImage(), scale).Image(), canvas.Image());
        // The corner and the size are scaled, not the right and bottom edges, because QRect's
        // right() is left + width - 1: ink over columns 10 to 19 becomes 20 to 39 at 2x, where
        // doubling the right edge would give 38.
        const QRect expected(inkAt1x.topLeft() * scale, inkAt1x.size() * scale);
        EXPECT_LE(std::abs(ink.left() - expected.left()), scale) << scale << "x";
        EXPECT_LE(std::abs(ink.top() - expected.top()), scale) << scale << "x";
        EXPECT_LE(std::abs(ink.right() - expected.right()), scale) << scale << "x";
        EXPECT_LE(std::abs(ink.bottom() - expected.bottom()), scale) << scale << "x";
    }
}

test::ProcessRun runCli(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(PICTAVO_CLI), arguments);
    // Closing the channel sends end of file once the input is written; a batch reading standard
    // input would otherwise wait for more lines.
    process.write(input);
    process.closeWriteChannel();
    return test::finishRun(process);
}

QSize pictureSize(const QString& path) {
    return QImageReader(path).size();
}

TEST(ScaleOnTheCommandLine, RenderWritesTheScalesSizeAndRefusesOthers) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("wallet.png"));
    const QStringList render = {QStringLiteral("render"), QStringLiteral("wallet"),
                                QStringLiteral("-o"), out};
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        const test::ProcessRun run =
            runCli(render + QStringList{QStringLiteral("--scale"), QString::number(scale)});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.errors);
        EXPECT_EQ(pictureSize(out), canvasSizePx(scale));
        // The same picture as the composer draws in process at that scale.
        const ScreenDef& wallet = *findScreen(QStringLiteral("wallet"));
        // PNG is lossless, so the match is exact. The command line sets no values, hence the bare
        // defaults here, and the conversion is needed because QImage equality also compares the
        // pixel format.
        EXPECT_EQ(QImage(out).convertToFormat(QImage::Format_RGB32),
                  rendered(wallet, wallet.withDefaults({}), scale));
    }
    // Clears the last good picture, so that a file found below can only come from a refused run.
    QFile::remove(out);
    for (const char* bad : {"0", "4", "2.5", "two", "-1", ""}) {
        const test::ProcessRun run =
            runCli(render + QStringList{QStringLiteral("--scale"), QString::fromLatin1(bad)});
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_TRUE(run.errors.contains(QStringLiteral("放大倍数只能是 1、2 或 3"))) << bad;
        EXPECT_FALSE(QFile::exists(out)) << bad;
    }
    const test::ProcessRun missing = runCli(render + QStringList{QStringLiteral("--scale")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("--scale 需要")))
        << qPrintable(missing.errors);
}

TEST(ScaleOnTheCommandLine, BatchLinesCarryTheirOwnScale) {
    QTemporaryDir dir;
    // The scale is pasted in as raw JSON, so the caller decides its type: 2 is a number, "3" with
    // its quotes a string, [3] an array. A null pointer leaves the field out.
    const auto line = [&](const char* name, const char* scale) {
        QByteArray text =
            "{\"screen\":\"wallet\",\"output\":\"" + dir.filePath(name).toUtf8() + '"';
        if (scale)
            text += QByteArray(",\"scale\":") + scale;
        return text + "}\n";
    };
    const test::ProcessRun run =
        runCli({QStringLiteral("render"), QStringLiteral("--batch"), QStringLiteral("-")},
               line("plain.png", nullptr) + line("double.png", "2") + line("triple.bmp", "\"3\"") +
                   line("bad.png", "5") + line("worse.png", "[3]"));
    // Exit code 1 marks a batch in which some lines failed, as opposed to 2 for a command line
    // that is refused. The three good pictures are still written.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(pictureSize(dir.filePath(QStringLiteral("plain.png"))), canvasSizePx(1));
    EXPECT_EQ(pictureSize(dir.filePath(QStringLiteral("double.png"))), canvasSizePx(2));
    EXPECT_EQ(pictureSize(dir.filePath(QStringLiteral("triple.bmp"))), canvasSizePx(3));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad.png"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("worse.png"))));
    // One message for each bad line: the first failure does not end the batch.
    EXPECT_EQ(run.errors.count(QStringLiteral("放大倍数只能是 1、2 或 3")), 2)
        << qPrintable(run.errors);

    // In a batch the scale belongs to each line, so the option beside --batch is refused as a
    // usage error.
    const test::ProcessRun mixed =
        runCli({QStringLiteral("render"), QStringLiteral("--batch"), QStringLiteral("-"),
                QStringLiteral("--scale"), QStringLiteral("2")});
    EXPECT_EQ(mixed.exitCode, 2);
}

} // namespace
