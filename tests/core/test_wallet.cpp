#include "artwork.h"
#include "screen.h"
#include "test_pictures.h"
#include "wallet.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

struct CheckCase {
    const char* field;
    const char* prompt; // empty: passes
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << "amount=" << (*c.field ? c.field : "\"\"");
}

class WalletChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WalletChecks, PromptsInOrder) {
    const CheckCase c = GetParam();
    EXPECT_EQ(wallet::checkAmount(QString::fromUtf8(c.field)), QString::fromUtf8(c.prompt));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WalletChecks,
    ::testing::Values(CheckCase{"", "请输入钱包金额"}, CheckCase{"abc", "请输入钱包金额"},
                      CheckCase{"0.005", "金额不得小于0.01"}, CheckCase{"0.01", ""},
                      CheckCase{"-5", "金额不得小于0.01"},
                      // 13 zeros: the minimum check comes before the length check.
                      CheckCase{"0000000000000", "金额不得小于0.01"},
                      CheckCase{"1234567890123", "位数不得超过12位"}, CheckCase{"123456789012", ""},
                      // The leading number stops at a comma: 0,5 reads as 0.
                      CheckCase{"0,5", "金额不得小于0.01"}, CheckCase{"1,000", ""}));

TEST(WalletAmountText, FormatsAsThePageShowsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"1000", "￥1,000.00"},
        {"12.3", "￥12.30"},
        {"1234.56", "￥1,234.56"},
        {"1", "￥1.00"},
        {"1,000", "￥1,000.00"},
        {"0.5", "￥0.5"},
        {"0.50", "￥0.50"},
        {"0.99", "￥0.99"},
        {"999999999999", "￥999,999,999,999.00"},
        {" 7 ", "￥7.00"},
        // Just above 0.99 the pattern drops the zero whole part.
        {"0.991", "￥.99"},
    };
    for (const auto& [field, drawn] : cases)
        EXPECT_EQ(wallet::amountText(QString::fromUtf8(field)), QString::fromUtf8(drawn)) << field;
}

TEST(WalletFieldFilter, AcceptsNumbersOnly) {
    for (const char* ok : {"1000", "12.5", "0.5", "1.", "1,000", " 12 ", "-3", "+4", "1e3"})
        EXPECT_TRUE(wallet::acceptsAmountText(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"12a", "1.2.3", "-", ".", "", "1e", "１２"})
        EXPECT_FALSE(wallet::acceptsAmountText(QString::fromUtf8(bad))) << bad;
}

TEST(WalletCompose, DrawsCentredAmountInDarkGreyAndLeavesCanvasOnPrompt) {
    const ScreenDef* screen = findScreen(QStringLiteral("wallet"));
    ASSERT_NE(screen, nullptr);
    const QImage bare = templatePicture(screen->templateName);
    Canvas canvas(bare);

    ComposeResult result = renderScreen(*screen, screen->withDefaults({}), canvas);
    ASSERT_TRUE(result.ok());
    const QRect box = test::changedBox(bare, canvas.Image());
    ASSERT_FALSE(box.isEmpty());
    // Top of the line at y 4280 twips = 285 px; 35 pt glyphs sit within the line below it.
    EXPECT_GE(box.top(), 285);
    EXPECT_LE(box.bottom(), 285 + 70);
    // The line is centred on 6780 / 2 twips: it starts at (6780 - width) / 2 and its ink lies
    // within the line's advance.
    const double width = canvas.TextWidth(wallet::amountText(QStringLiteral("1000")));
    const double left = (6780 - width) / 2 / 15;
    EXPECT_GE(box.left(), std::floor(left));
    EXPECT_LE(box.right(), std::ceil(left + width / 15));
    EXPECT_GT(box.width(), 0.8 * width / 15);
    // Regular weight RGB(37,37,37) ink is present.
    EXPECT_FALSE(test::colorBox(canvas.Image(), QColor(37, 37, 37), 6, box).isEmpty());

    // A failed check leaves the previous picture.
    const QImage drawn = canvas.Image();
    result = renderScreen(*screen, Composition({{QStringLiteral("amount"), QString()}}), canvas);
    EXPECT_EQ(result.prompt, QStringLiteral("请输入钱包金额"));
    EXPECT_EQ(canvas.Image(), drawn);

    // Same fields twice: same picture (the canvas is cleared first).
    renderScreen(*screen, screen->withDefaults({}), canvas);
    EXPECT_EQ(canvas.Image(), drawn);
}

TEST(WalletCompose, TwelveDigitsOverflowBothEdges) {
    const ScreenDef* screen = findScreen(QStringLiteral("wallet"));
    Canvas canvas(templatePicture(screen->templateName));
    ASSERT_TRUE(
        renderScreen(*screen,
                     Composition({{QStringLiteral("amount"), QStringLiteral("123456789012")},
                                  {kPlacementField, kFixedPlacement}}),
                     canvas)
            .ok());
    // The text is wider than the canvas, so it starts left of it and runs off the right edge.
    EXPECT_GT(canvas.TextWidth(wallet::amountText(QStringLiteral("123456789012"))), 6780.0);
    const QRect box = test::changedBox(templatePicture(screen->templateName), canvas.Image());
    EXPECT_EQ(box.right(), 449);
}

} // namespace
