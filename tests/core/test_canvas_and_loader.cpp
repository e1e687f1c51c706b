/*
 * Tests how picture data becomes an image, and how a Canvas draws text and pictures. The loader
 * tests build their input in memory or in a temporary folder, nest SVG drawings through small
 * helpers that return markup, and compare the result with an exact problem text or with an empty
 * image. The canvas tests take positions and sizes in twips and check pixels, usually by comparing
 * the canvas with a freshly made one, so they rely on a new Canvas having the same background each
 * time. Expected problem texts are matched word for word in Chinese, so they must change together
 * with the loader's wording.
 */
#include "canvas.h"
#include "fonts.h"
#include "picture_loader.h"
#include "svg_examination.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace pictavo;
using test::pngClaiming;

namespace {

/// A 1 x 1 GIF; Qt reads GIF but does not write it.
const QByteArray kTinyGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                          35);

// The four encoded files end in .jpg whatever they hold, so PNG data sits in picture-PNG.jpg, and
// a loader that chose its decoder by suffix would fail on three of them.
TEST(LoadPictureFile, ReadsByContentWhateverTheName) {
    QTemporaryDir dir;
    const QImage red = test::solidPicture(Qt::red, 30, 20);
    for (const char* format : {"PNG", "BMP", "JPG", "ICO"}) {
        const QString path = test::writeBytes(dir, QStringLiteral("picture-%1.jpg").arg(format),
                                              test::encoded(red, format));
        const QImage loaded = LoadPictureFile(path);
        ASSERT_FALSE(loaded.isNull()) << format;
        // Only the size is compared, because JPG is lossy and need not give back the exact red.
        EXPECT_EQ(loaded.size(), QSize(30, 20)) << format;
    }
    EXPECT_EQ(LoadPictureFile(test::writeBytes(dir, "gif.jpg", kTinyGif)).size(), QSize(1, 1));
}

// Failure is reported through a null image alone, so a caller of LoadPictureFile can test isNull()
// for damaged data, oversized headers, missing files, an empty path and a folder alike.
TEST(LoadPictureFile, UnreadableFilesGiveAnEmptyPicture) {
    QTemporaryDir dir;
    const QByteArray png = test::encoded(test::solidPicture(Qt::red, 64, 64), "PNG");
    // The two header cases stand for sizes that must not be allocated: 100000 x 100000 is ten
    // thousand million pixels, and a row of 0x7fffffff pixels at four bytes each is beyond what a
    // 32-bit byte count can hold. The truncated PNG keeps its opening bytes but loses the last two
    // thirds.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty.jpg", QByteArray()},
        {"text.jpg", QByteArray("this is not a picture\n")},
        {"truncated.png", png.left(png.size() / 3)},
        {"huge-header.png", pngClaiming(100000, 100000)},
        {"wide-header.png", pngClaiming(0x7fffffff, 1)},
        {"garbage.bmp", QByteArray("BM") + QByteArray(100, '\xff')},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_TRUE(LoadPictureFile(test::writeBytes(dir, name, bytes)).isNull()) << name;
    EXPECT_TRUE(LoadPictureFile(dir.filePath("does-not-exist.png")).isNull());
    EXPECT_TRUE(LoadPictureFile(QString()).isNull());
    EXPECT_TRUE(LoadPictureFile(dir.path()).isNull()); // a folder
}

/// An SVG drawing of `width` x `height` around `body`.
QByteArray svgAround(const QString& body, int width = 60, int height = 60) {
    // The body goes in last because each arg() call replaces the lowest-numbered marker left in
    // the text: a marker inside the body would otherwise be filled by a later call.
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                          R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="%1" height="%2">)"
                          "%3</svg>")
        .arg(width)
        .arg(height)
        .arg(body)
        .toUtf8();
}

/// An <image> element that holds `bytes` as a data: link.
QString embedding(const QByteArray& bytes, const char* type = "image/svg+xml") {
    // The bytes are encoded as base64, so a whole SVG, quotes and angle brackets included, fits
    // inside the attribute without breaking the markup around it.
    return QStringLiteral(R"(<image width="20" height="20" xlink:href="data:%1;base64,%2"/>)")
        .arg(QLatin1String(type), QString::fromLatin1(bytes.toBase64()));
}

/// `levels` groups in a row, each repeating the one before `fanOut` times with <use>, the first
/// the element `first` (with the id "g0").
QString repeated(const QString& first, int levels, int fanOut) {
    // The shape count is fanOut to the power of levels while the text grows only with their
    // product. With 4 levels of 10, g1 repeats g0 ten times, g2 repeats g1 ten times, and g4
    // stands for 10,000 shapes written with 40 <use> elements.
    QString body = QStringLiteral("<defs>") + first;
    for (int level = 1; level <= levels; ++level) {
        body += QStringLiteral(R"(<g id="g%1">)").arg(level);
        // The x offset cycles through 0, 1 and 2, so copies shift by at most 2 units a level and
        // stay practically on top of each other.
        for (int i = 0; i < fanOut; ++i)
            body += QStringLiteral(R"(<use xlink:href="#g%1" x="%2"/>)").arg(level - 1).arg(i % 3);
        body += QStringLiteral("</g>");
    }
    // Content of <defs> is not drawn by itself, so this last <use> is what puts the top group on
    // the picture, once.
    return body + QStringLiteral(R"(</defs><use xlink:href="#g%1"/>)").arg(levels);
}

/// repeated() of a green square of `side`.
QString repeatedGroups(int levels, int fanOut, int side = 4) {
    // One arg() call fills both %1 markers, which makes the rectangle square.
    return repeated(
        QStringLiteral(R"(<rect id="g0" width="%1" height="%1" fill="green"/>)").arg(side), levels,
        fanOut);
}

// What an SVG draws is bounded and its own: no file is read through it, however deep the link
// sits in drawings it embeds, no <use> multiplies the work beyond a budget, and embedded
// pictures count against the pixel limit with the drawing.
TEST(LoadPictureFile, SvgDrawingsAreCheckedWithEverythingTheyEmbed) {
    QTemporaryDir dir;
    // The linked picture really exists, so a refusal can't come from a missing file.
    const QString secret =
        test::writePicture(dir, QStringLiteral("secret.png"), test::solidPicture(Qt::red, 20, 20));
    const QString fileLink =
        QStringLiteral(R"(<image width="20" height="20" xlink:href="%1"/>)").arg(secret);
    const QByteArray smallPng = test::encoded(test::solidPicture(Qt::blue, 8, 8), "PNG");
    // Starts with a drawing that links the file and wraps it twice, which leaves the link two
    // embedded drawings below the outermost one.
    QByteArray nested = svgAround(fileLink);
    for (int level = 0; level < 2; ++level)
        nested = svgAround(embedding(nested));
    QByteArray tooDeep = svgAround(QStringLiteral("<rect width='5' height='5'/>"));
    // The bound is inclusive, so this wraps kMaxSvgNesting + 1 times. The innermost drawing is a
    // plain rectangle, which leaves the depth as the only thing to refuse.
    for (int level = 0; level <= kMaxSvgNesting; ++level)
        tooDeep = svgAround(embedding(tooDeep));

    const QString outside = QStringLiteral("SVG 图片引用了外部文件");
    const QString complex = QStringLiteral("SVG 图片过于复杂");
    const QString tooLarge = QStringLiteral("图片过大");
    struct Case {
        const char* label;
        QByteArray svg;
        QString problem; // empty: drawn
    };
    // The numbers sit on either side of the limits. 4 levels of 10 make 10,000 shapes and are
    // drawn; 9 levels make 1,000,000,000 and are not. Two pictures of 6000 x 6000 have 36 million
    // pixels each but 72 million together, above the 67,108,864 of 8192 x 8192. A drawing of
    // exactly that size goes over with 64 pixels more, from the 8 x 8 PNG. An <image> that links
    // an id counts as outside, although <use> may link one.
    const Case cases[] = {
        {"shapes, <use> and an embedded PNG",
         svgAround(QStringLiteral(R"(<defs><rect id="r" width="30" height="30"/></defs>)"
                                  R"(<use xlink:href="#r"/>)") +
                   embedding(smallPng, "image/png")),
         {}},
        {"an embedded drawing of its own shapes",
         svgAround(embedding(svgAround(QStringLiteral("<circle r='9' cx='9' cy='9'/>")))),
         {}},
        {"ten thousand shapes through <use>", svgAround(repeatedGroups(4, 10)), {}},
        {"a drawing of no size", QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"),
         QStringLiteral("图片无法解码")},
        {"a picture from a file", svgAround(fileLink), outside},
        {"a picture linked by id", svgAround(QStringLiteral(R"(<image xlink:href="#p"/>)")),
         outside},
        {"an embedded drawing that links a file", svgAround(embedding(svgAround(fileLink))),
         outside},
        {"a file link two embedded drawings deep", nested, outside},
        {"embedded drawings nested too deep", tooDeep, complex},
        {"a billion shapes through nested <use>", svgAround(repeatedGroups(9, 10)), complex},
        {"a <use> that repeats its own group",
         svgAround(QStringLiteral(R"(<g id="loop"><rect width="2" height="2"/>)"
                                  R"(<use xlink:href="#loop" x="1"/></g>)")),
         complex},
        {"embedded pictures beyond the pixel limit together",
         svgAround(embedding(pngClaiming(6000, 6000), "image/png") +
                   embedding(pngClaiming(6000, 6000), "image/png")),
         tooLarge},
        {"a drawing at the pixel limit embedding one more picture",
         svgAround(embedding(smallPng, "image/png"), 8192, 8192), tooLarge},
        {"an embedded picture beyond the limit inside an embedded drawing",
         svgAround(embedding(svgAround(embedding(pngClaiming(9000, 9000), "image/png")))),
         tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LoadedPicture loaded = decodePicture(c.svg);
        EXPECT_EQ(loaded.problem, c.problem);
        // The image and the problem exclude each other: a refused drawing must not hand back a
        // partly painted picture, and an empty image must come with a reason.
        EXPECT_EQ(loaded.image.isNull(), !c.problem.isEmpty());
    }
}

// A drawing of few elements may still keep the painter busy for minutes when each covers the
// whole picture: what it would paint is counted before a pixel is painted, in embedded drawings
// too.
TEST(LoadPictureFile, SvgDrawingsThatWouldPaintTooMuchAreRefusedBeforePainting) {
    const QString tooMuch = QStringLiteral("SVG 图片绘制起来费时过多");
    // At 4096 x 4096 the drawing has 16,777,216 pixels, a quarter of the 8192 x 8192 limit, so the
    // pixel limit can't be what refuses it.
    const int side = 4096;
    // Translucent, so that each layer is blended with the ones below: about a minute of painting.
    const QString layers = repeated(
        QStringLiteral(R"(<rect id="g0" width="%1" height="%1" fill="red" fill-opacity="0.5"/>)")
            .arg(side),
        2, 100);
    // 2 levels of 4 give 16 layers, about 268 million painted pixels, which must still be
    // accepted.
    const QByteArray sixteenLayers = svgAround(repeatedGroups(2, 4, side), side, side);
    struct Case {
        const char* label;
        QByteArray svg;
        QString problem; // empty: drawn
    };
    // Shapes outside the picture cost nothing: moved by -9000 and at most 8 back, a square 4096
    // wide ends at -4896. The embedded drawing is shown at 20 x 20 yet refused, so its own size
    // counts, not the size it is shown at. The lines span one unit, so their cost shows only if
    // the stroke width is counted. The raw string there needs its svg delimiter because the
    // transform contains a bracket followed by a quote, which would end a plain one.
    const Case cases[] = {
        {"sixteen shapes over the whole picture", sixteenLayers, {}},
        {"ten thousand shapes far outside the picture",
         svgAround(QStringLiteral(R"svg(<g transform="translate(-9000 0)">%1</g>)svg")
                       .arg(repeatedGroups(4, 10, side)),
                   side, side),
         {}},
        {"ten thousand shapes over the whole picture", svgAround(layers, side, side), tooMuch},
        {"the same drawing embedded small in another",
         svgAround(embedding(svgAround(layers, side, side))), tooMuch},
        {"a thousand wide outlines over the picture",
         svgAround(
             repeated(QStringLiteral(R"(<line id="g0" x1="0" y1="0" x2="1" y2="1" )"
                                     R"(stroke="red" stroke-opacity="0.5" stroke-width="9000"/>)"),
                      3, 10),
             side, side),
         tooMuch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LoadedPicture loaded = decodePicture(c.svg);
        EXPECT_EQ(loaded.problem, c.problem);
        EXPECT_EQ(loaded.image.isNull(), !c.problem.isEmpty());
    }
    // What may be drawn is drawn as the reader alone draws it.
    EXPECT_EQ(decodePicture(sixteenLayers).image, QImage::fromData(sixteenLayers));
}

// Counts the pixels that printing a sample changes, as a measure of stroke weight. Only the top
// 120 rows are scanned, which is where text printed from the starting position lands: 50 points
// are about 67 pixels.
int inkPixels(const QString& face, bool bold) {
    Canvas canvas;
    canvas.FontName = face;
    canvas.FontBold = bold;
    canvas.FontSize = 50;
    canvas.Print(QStringLiteral("88.88"));
    const QImage before = Canvas().Image();
    int count = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 450; ++x)
            count += canvas.Image().pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    return count;
}

// Checks a face in two ways: by the family and style that Qt resolves, and by the ink that reaches
// the picture, since a font can report a weight that the drawing doesn't show.
TEST(CanvasFonts, BothFacesDrawInTheCjkFamilyItselfWithItsOwnWeights) {
    ASSERT_TRUE(isFontInstalled(QString::fromLatin1(kLightTextFamily)))
        << "the Light weight (fonts-noto-cjk-extra) is not installed";
    struct Case {
        const char* face;
        bool bold;
        const char* family;
        const char* style;
    };
    // A name that is not known falls back to the regular text family instead of failing.
    const Case cases[] = {
        {"微软雅黑", false, kTextFamily, "Regular"},
        {"微软雅黑", true, kTextFamily, "Bold"},
        {"Some Other Face", false, kTextFamily, "Regular"},
        // The thin face has no bold of its own; set bold it stays the thin face.
        {"方正正纤黑简体", false, kLightTextFamily, "Light"},
        {"方正正纤黑简体", true, kLightTextFamily, "Light"},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.FontName = QString::fromUtf8(c.face);
        canvas.FontBold = c.bold;
        canvas.FontSize = 20;
        // The face itself, not whatever fontconfig substitutes for a missing one.
        const QFontInfo info(canvas.currentFont());
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.face << c.bold;
        EXPECT_EQ(info.styleName(), QString::fromLatin1(c.style)) << c.face << c.bold;
        // QRawFont stands for one physical font, so a character missing from it is not quietly
        // taken from a fallback font, as it could be when drawing with a QFont.
        const QRawFont raw = QRawFont::fromFont(canvas.currentFont());
        for (QChar ch : QStringLiteral("￥零钱转账红包朋友圈"))
            EXPECT_TRUE(raw.supportsCharacter(ch)) << c.face << " " << int(ch.unicode());
    }
    // The outlines drawn carry the weight: thin, regular, bold.
    const int light = inkPixels(QStringLiteral("方正正纤黑简体"), false);
    const int regular = inkPixels(QStringLiteral("微软雅黑"), false);
    const int bold = inkPixels(QStringLiteral("微软雅黑"), true);
    EXPECT_LT(light, regular);
    EXPECT_LT(regular, bold);
}

// An inch is 1440 twips and 96 pixels, so 15 twips make one pixel; the twip positions in the other
// canvas tests convert by the same factor.
TEST(Canvas, PointSizesAndTwipsMeanWhatTheyDoAt96Dpi) {
    Canvas canvas;
    canvas.FontSize = 72; // one inch: 96 px, 1440 twips
    EXPECT_NEAR(canvas.currentFont().pointSizeF(), 72.0, 1e-9);
    EXPECT_EQ(QFontInfo(canvas.currentFont()).pixelSize(), 96);

    // A picture painted at (1500, 3000) twips, 750 x 450 twips lands on (100, 200), 50 x 30 px.
    const QImage before = canvas.Image();
    canvas.PaintPicture(test::solidPicture(Qt::green, 7, 3), 1500, 3000, 750, 450);
    EXPECT_EQ(test::changedBox(before, canvas.Image()), QRect(100, 200, 50, 30));
}

TEST(Canvas, PrintMovesToNextLineOrStaysOnLine) {
    Canvas canvas;
    canvas.FontSize = 12;
    canvas.CurrentX = 300;
    canvas.CurrentY = 600;
    // Measured before printing, with the font that Print will use, since the expected position is
    // the start plus this width.
    const double width = canvas.TextWidth(QStringLiteral("朋友圈"));
    canvas.Print(QStringLiteral("朋友圈"), /*stayOnLine=*/true);
    EXPECT_DOUBLE_EQ(canvas.CurrentX, 300 + width);
    EXPECT_DOUBLE_EQ(canvas.CurrentY, 600);
    // This print ends the line: x returns to 0, not to the 300 where the line began, and y moves
    // down one text height from 600.
    canvas.Print(QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(canvas.CurrentX, 0);
    EXPECT_DOUBLE_EQ(canvas.CurrentY, 600 + canvas.TextHeight());

    // Cls restores the picture and the position, not the font or colour.
    canvas.ForeColor = Qt::red;
    canvas.Cls();
    EXPECT_EQ(canvas.CurrentX, 0);
    EXPECT_EQ(canvas.CurrentY, 0);
    EXPECT_EQ(canvas.ForeColor, QColor(Qt::red));
    EXPECT_EQ(canvas.FontSize, 12);
    // An empty box means that no pixel differs from a new canvas.
    EXPECT_EQ(test::changedBox(Canvas().Image(), canvas.Image()), QRect());
}

// CurrentX and CurrentY give the top left corner of the text, not its baseline. 1500 twips are 100
// pixels, and the few pixels of slack on the left leave room for the blank margin inside the
// glyph's cell.
TEST(Canvas, TextTopLeftSitsAtTheDrawingPosition) {
    Canvas canvas;
    canvas.ForeColor = Qt::black;
    canvas.FontSize = 30;
    canvas.CurrentX = 1500;
    canvas.CurrentY = 1500;
    canvas.Print(QStringLiteral("国"));
    const QRect box = test::changedBox(Canvas().Image(), canvas.Image());
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 100);
    EXPECT_LE(box.left(), 106);
    EXPECT_GE(box.top(), 100);
    // TextHeight() is in twips, so it is divided by 15 before it is added to a pixel row.
    EXPECT_LE(box.bottom(), 100 + canvas.TextHeight() / 15);
}

TEST(Canvas, AbsurdPositionsSizesAndTextsDoNotCrash) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1.7e308 is finite, but adding it to itself overflows to infinity, so a far edge computed as
    // position plus size can be infinite even when both inputs are finite.
    const double values[] = {1e300, -1e300, 1.7e308, inf, -inf, nan, -5, 0, 1e9};
    const QImage picture = test::solidPicture(Qt::magenta, 8, 8);
    // Covers a very long line, control characters, characters made of surrogate pairs, a lone
    // surrogate that is not valid text, and an empty string.
    const QString texts[] = {QString(10000, u'字'), QStringLiteral("\x01\x02\t\r\n"),
                             QStringLiteral("😀👍🏽"), QString(QChar(0xD800)), QString()};
    Canvas canvas;
    Canvas threeTimes({}, 3);
    for (double v : values) {
        canvas.PaintPicture(picture, v, v, v, v);
        canvas.PaintPicture(picture, 0, 0, v, 100);
        // Mirrored from a place on the picture: the far edge is far off, the near one shows.
        for (Canvas* on : {&canvas, &threeTimes}) {
            on->PaintPicture(picture, 1150, 0, -v, 100);
            on->PaintPicture(picture, 0, 1150, 100, -v);
        }
        canvas.FontSize = v;
        for (const QString& text : texts) {
            // The position is set again for each text because Print moves it, and the absurd value
            // would otherwise be tried with the first text only.
            canvas.CurrentX = v;
            canvas.CurrentY = 0;
            canvas.Print(text);
            (void)canvas.TextWidth(text);
        }
    }
    // Apart from surviving, the canvas must keep its size: no drawing call may enlarge or replace
    // the picture.
    EXPECT_EQ(canvas.Image().size(), QSize(450, 800));
}

// With a negative width the given x stays as the right edge and the picture runs leftwards,
// flipped, so its red left pixel ends up next to x.
TEST(Canvas, NegativeSizeMirrorsAboutTheStartingEdge) {
    Canvas canvas;
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 0, 255));
    // Width -600 twips from x 1500: the box spans 900..1500 twips (60..100 px), mirrored.
    canvas.PaintPicture(halves, 1500, 0, -600, 150);
    // Each source pixel becomes 20 pixels wide, blue over 60 to 80 and red over 80 to 100. The
    // samples lie near the outer edges, away from the middle, where smooth scaling could mix the
    // colours.
    EXPECT_EQ(QColor(canvas.Image().pixel(62, 5)), QColor(Qt::blue));
    EXPECT_EQ(QColor(canvas.Image().pixel(97, 5)), QColor(Qt::red));
}

} // namespace
