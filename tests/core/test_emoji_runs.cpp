// Emoji typed into any text draw as colour pictures beside the outlined text, as on a phone.

#include "canvas.h"
#include "emoji_runs.h"
#include "fonts.h"
#include "test_pictures.h"

#include <QList>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

QFont textFace() {
    return Canvas().currentFont();
}

TextRun plain(const char* text) {
    return {QString::fromUtf8(text), false};
}

TextRun emoji(const char* text) {
    return {QString::fromUtf8(text), true};
}

/// Pixels whose channels spread far apart: colour, which outlined text in black or grey lacks.
int colourfulPixels(const QImage& image) {
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            const int spread =
                std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            count += spread > 80 ? 1 : 0;
        }
    return count;
}

Canvas blackTextCanvas(double points) {
    Canvas canvas;
    canvas.ForeColor = Qt::black;
    canvas.FontSize = points;
    canvas.CurrentX = 300;
    canvas.CurrentY = 300;
    return canvas;
}

TEST(EmojiRuns, WholeClustersBecomeEmojiAndTheRestStaysText) {
    ASSERT_TRUE(isFontInstalled(QString::fromLatin1(kEmojiFamily)))
        << "the colour emoji face is not installed";
    const std::pair<const char*, QList<TextRun>> cases[] = {
        {"你好，世界", {plain("你好，世界")}},
        // Symbols the text face has, and a smiley asked for as text, stay text.
        {"★—©½ ☺︎", {plain("★—©½ ☺︎")}},
        {"说😀好", {plain("说"), emoji("😀"), plain("好")}},
        {"👍🏽👨‍👩‍👧", {emoji("👍🏽"), emoji("👨‍👩‍👧")}},
        {"🇨🇳🇯🇵🇫", {emoji("🇨🇳"), emoji("🇯🇵"), emoji("🇫")}},
        {"#️⃣1⃣", {emoji("#️⃣"), emoji("1⃣")}},
        {"❤️❤", {emoji("❤️"), emoji("❤")}},
        {"🏴󠁧󠁢󠁳󠁣󠁴󠁿a", {emoji("🏴󠁧󠁢󠁳󠁣󠁴󠁿"), plain("a")}},
        {"", {plain("")}},
    };
    for (const auto& [text, runs] : cases) {
        const QList<TextRun> found = splitEmojiRuns(QString::fromUtf8(text), textFace());
        ASSERT_EQ(found.size(), runs.size()) << text;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(found[i].text, runs[i].text) << text << " run " << i;
            EXPECT_EQ(found[i].emoji, runs[i].emoji) << text << " run " << i;
        }
    }
}

TEST(CanvasEmoji, EmojiDrawInColourAndTextDoesNot) {
    for (const char* text : {"😀", "👍🏽", "👩🏽‍💻", "🇨🇳", "❤️"}) {
        Canvas canvas = blackTextCanvas(14);
        canvas.Print(QString::fromUtf8(text));
        EXPECT_GT(colourfulPixels(canvas.Image()), 30) << text;
    }
    Canvas canvas = blackTextCanvas(14);
    canvas.Print(QStringLiteral("你好★"));
    EXPECT_NE(canvas.Image(), Canvas().Image());
    EXPECT_EQ(colourfulPixels(canvas.Image()), 0);
}

TEST(CanvasEmoji, SequencesDrawAsOnePicture) {
    // A family, a keycap or a flag is one emoji as wide as any other, not its pieces in a row.
    const Canvas canvas = blackTextCanvas(14);
    const double one = canvas.TextWidth(QStringLiteral("😀"));
    for (const char* text :
         {"👨‍👩‍👧", "#️⃣", "🇨🇳", "👍🏽", "🏴󠁧󠁢󠁳󠁣󠁴󠁿"})
        EXPECT_DOUBLE_EQ(canvas.TextWidth(QString::fromUtf8(text)), one) << text;
}

TEST(CanvasEmoji, EmojiGrowWithTheTextAroundThem) {
    // Drawn for the size of the text, not at the bitmap's own size.
    QList<QRect> inks;
    QList<double> widths;
    for (double points : {11.0, 33.0}) {
        Canvas canvas = blackTextCanvas(points);
        canvas.Print(QStringLiteral("😀"));
        inks << test::changedBox(Canvas().Image(), canvas.Image());
        widths << canvas.TextWidth(QStringLiteral("😀"));
    }
    ASSERT_FALSE(inks[0].isEmpty());
    EXPECT_NEAR(inks[1].height(), 3 * inks[0].height(), 3);
    EXPECT_NEAR(inks[1].width(), 3 * inks[0].width(), 3);
    EXPECT_NEAR(widths[1], 3 * widths[0], 0.01);
    // As wide as a phone shows them beside text: a little more than a Chinese character.
    Canvas canvas = blackTextCanvas(11);
    EXPECT_GT(widths[0], canvas.TextWidth(QStringLiteral("字")));
    EXPECT_LT(widths[0], 1.5 * canvas.TextWidth(QStringLiteral("字")));
}

TEST(CanvasEmoji, DrawnAtThePictureScaleWhereThe1xLayoutPutsThem) {
    QList<QRect> inks;
    for (int scale : {1, 3}) {
        Canvas canvas(QImage(), scale);
        canvas.FontSize = 14;
        canvas.CurrentX = 300;
        canvas.CurrentY = 300;
        canvas.Print(QStringLiteral("字😀"));
        const QImage bare = Canvas(QImage(), scale).Image();
        inks << test::changedBox(bare, canvas.Image());
        EXPECT_GT(colourfulPixels(canvas.Image()), 30 * scale * scale) << scale;
    }
    EXPECT_NEAR(inks[1].left(), 3 * inks[0].left(), 3);
    EXPECT_NEAR(inks[1].right(), 3 * inks[0].right(), 4);
    EXPECT_NEAR(inks[1].top(), 3 * inks[0].top(), 4);
    EXPECT_NEAR(inks[1].bottom(), 3 * inks[0].bottom(), 4);
}

TEST(CanvasEmoji, TextAfterAnEmojiLandsWhereTheMeasuredWidthSays) {
    const QString before = QStringLiteral("你好👍🏽");
    const QString after = QStringLiteral("世界 ok");
    Canvas mixed = blackTextCanvas(14);
    mixed.Print(before + after, true);
    EXPECT_DOUBLE_EQ(mixed.CurrentX, 300 + mixed.TextWidth(before) + mixed.TextWidth(after));

    // The same text drawn in two goes, the second where the first one's width ends.
    Canvas split = blackTextCanvas(14);
    split.Print(before, true);
    split.Print(after, true);
    EXPECT_EQ(mixed.Image(), split.Image());

    // The line's ink stays within the width that centring and wrapping use.
    const QRect ink = test::changedBox(Canvas().Image(), mixed.Image());
    EXPECT_GE(ink.left(), 300 / kTwipsPerPixel - 1);
    EXPECT_LE(ink.right(), mixed.CurrentX / kTwipsPerPixel + 1);
    EXPECT_GT(ink.right(), mixed.CurrentX / kTwipsPerPixel - 20);
}

TEST(CanvasEmoji, SameTextSamePixelsWhateverWasDrawnBefore) {
    const QString text = QStringLiteral("早安☀️🇨🇳👩🏽‍💻");
    Canvas first = blackTextCanvas(12);
    first.Print(text);
    Canvas other = blackTextCanvas(40);
    other.Print(QStringLiteral("😀🌸") + text);
    Canvas again = blackTextCanvas(12);
    again.Print(text);
    EXPECT_EQ(first.Image(), again.Image());
}

} // namespace
