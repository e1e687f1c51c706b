#include "canvas.h"
#include "test_pictures.h"

#include <gtest/gtest.h>
#include <optional>

using namespace pictavo;

namespace {

const QString kLightFace = QStringLiteral("方正正纤黑简体");

struct PrintCase {
    const char* label;
    QString text;
    QPointF at;
    TextStyle style;
    LineEnd end = LineEnd::NextLine;
};

/// Texts in each part of a style, so that a part that print() dropped or mixed up shows.
QList<PrintCase> printCases() {
    return {
        {"default style", QStringLiteral("转账给 Wg"), {300, 600}, {}},
        {"size and colour",
         QStringLiteral("￥1,000.00"),
         {900, 4280},
         {.pointSize = 35, .color = QColor(37, 37, 37)}},
        {"bold",
         QStringLiteral("畅聊名"),
         {1600, 7110},
         {.pointSize = 10.5, .bold = true, .color = QColor(119, 128, 135)}},
        {"other face",
         QStringLiteral("10,000.00"),
         {900, 5200},
         {.font = kLightFace, .pointSize = 50, .bold = true, .color = QColor(37, 37, 37)}},
        {"translucent",
         QStringLiteral("半透明"),
         {100, 20},
         {.pointSize = 12, .color = QColor(0, 0, 255, 128)}},
        {"stays on its line",
         QStringLiteral("向对方转账"),
         {2600, 2760},
         {.pointSize = 16.3, .color = Qt::red},
         LineEnd::StayOnLine},
        {"where x and y differ", QStringLiteral("x"), {4500, 150}, {.pointSize = 20}},
    };
}

/// What setting the canvas's properties one by one and printing gives.
void printByProperties(Canvas& canvas, const PrintCase& c) {
    canvas.CurrentX = c.at.x();
    canvas.CurrentY = c.at.y();
    canvas.ForeColor = c.style.color;
    if (c.style.pointSize)
        canvas.FontSize = *c.style.pointSize;
    canvas.FontBold = c.style.bold;
    canvas.FontName = c.style.font;
    canvas.Print(c.text, c.end == LineEnd::StayOnLine);
}

} // namespace

TEST(TextStyle, PrintDrawsMovesAndKeepsTheStyleAsSettingEachPropertyDoes) {
    for (const PrintCase& c : printCases()) {
        SCOPED_TRACE(c.label);
        Canvas expected, styled;
        // A canvas that drew before in another style: nothing of it may show in the text.
        for (Canvas* canvas : {&expected, &styled}) {
            canvas->FontSize = 30;
            canvas->FontBold = !c.style.bold;
            canvas->ForeColor = Qt::green;
            canvas->FontName = c.style.font == kLightFace ? QStringLiteral("微软雅黑") : kLightFace;
        }
        printByProperties(expected, c);
        styled.beginItem(QStringLiteral("item"));
        styled.print(c.text, c.at, c.style, c.end);

        EXPECT_NE(test::changedBox(Canvas().Image(), styled.Image()), QRect()) << "drew nothing";
        EXPECT_EQ(styled.Image(), expected.Image());
        EXPECT_EQ(styled.position(), QPointF(expected.CurrentX, expected.CurrentY));
        ASSERT_EQ(styled.layout().size(), 1);
        EXPECT_EQ(styled.layout().front().twips,
                  QRectF(c.at, QSizeF(expected.TextWidth(c.text), expected.TextHeight())));
        // The style stays the canvas's for what is measured and printed next.
        EXPECT_EQ(styled.ForeColor, c.style.color);
        EXPECT_EQ(styled.FontSize, *c.style.pointSize);
        EXPECT_EQ(styled.FontBold, c.style.bold);
        EXPECT_EQ(styled.FontName, c.style.font);
    }
}

TEST(TextStyle, AStyleWithoutASizeKeepsTheSizeOfTheTextBefore) {
    const TextStyle sizeless{.pointSize = std::nullopt, .color = QColor(99, 110, 133)};
    const QString name = QStringLiteral("畅聊名");
    struct Case {
        std::optional<double> before; ///< the size the text before was printed in; none: none
        double expectedPoints;
    };
    const Case cases[] = {{20, 20}, {7.5, 7.5}, {std::nullopt, Canvas().FontSize}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.value_or(-1));
        Canvas canvas;
        if (c.before)
            canvas.print(QStringLiteral("前"), {0, 0}, {.pointSize = c.before});
        Canvas reference;
        reference.FontSize = c.expectedPoints;

        EXPECT_DOUBLE_EQ(canvas.textWidth(name, sizeless), reference.TextWidth(name));
        canvas.Cls();
        canvas.print(name, {1140, 1450}, sizeless);
        EXPECT_DOUBLE_EQ(canvas.FontSize, c.expectedPoints);
        reference.CurrentX = 1140;
        reference.CurrentY = 1450;
        reference.ForeColor = sizeless.color;
        reference.Print(name);
        EXPECT_EQ(canvas.Image(), reference.Image());
    }
}

TEST(TextStyle, TextWidthMeasuresInTheStyleAndLeavesTheCanvasAlone) {
    const QString text = QStringLiteral("￥12,345.68 Wg");
    const TextStyle styles[] = {
        {},
        {.pointSize = 35},
        {.pointSize = 13, .bold = true},
        {.font = kLightFace, .pointSize = 50, .bold = true},
    };
    for (const TextStyle& style : styles) {
        SCOPED_TRACE(style.pointSize.value_or(-1));
        Canvas canvas;
        canvas.FontSize = 17;
        canvas.FontBold = !style.bold;
        canvas.ForeColor = Qt::red;
        canvas.CurrentX = 123;
        const double width = canvas.textWidth(text, style);
        EXPECT_EQ(canvas.FontSize, 17);
        EXPECT_EQ(canvas.FontBold, !style.bold);
        EXPECT_EQ(canvas.ForeColor, QColor(Qt::red));
        EXPECT_EQ(canvas.position(), QPointF(123, 0));

        Canvas styled;
        styled.setTextStyle(style);
        EXPECT_DOUBLE_EQ(width, styled.TextWidth(text));
        styled.print(text, {0, 0}, style, LineEnd::StayOnLine);
        EXPECT_DOUBLE_EQ(styled.CurrentX, width);
    }
}
