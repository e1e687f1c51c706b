#include "composer_layout.h"
#include "redpacket_detail.h"
#include "screen.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

using namespace pictavo;
using test::CheckCase;
using test::TextSpot;

namespace {

const ScreenDef& screen() {
    return test::screenNamed("redpacket-detail");
}

/// The window's defaults in the fixed places, with `given` over them.
Composition fields(QMap<QString, QString> given = {}) {
    given.insert(kPlacementField, kFixedPlacement);
    return screen().withDefaults(Composition(given));
}

class RedPacketDetailChecks : public ::testing::TestWithParam<CheckCase> {};

// The base input is the plain defaults, so they have to pass all checks themselves, or rows that
// expect no prompt would fail.
TEST_P(RedPacketDetailChecks, FirstFailingCheckPromptsAndLeavesCanvas) {
    test::expectCheckRow(screen(), fields(), GetParam());
}

// Twelve characters pass and thirteen do not. Thirteen zeros are refused for their value, not
// their length, so the minimum of 0.01 is checked first. The nickname comes before the amount, as
// the first row blanks both.
INSTANTIATE_TEST_SUITE_P(
    Table, RedPacketDetailChecks,
    ::testing::Values(CheckCase{{{"nickname", ""}, {"amount", ""}}, "请输入畅聊名"},
                      CheckCase{{{"amount", ""}, {"greeting", ""}}, "请输入钱包金额"},
                      CheckCase{{{"amount", "0.009"}}, "金额不得小于0.01"},
                      CheckCase{{{"amount", "-5"}}, "金额不得小于0.01"},
                      CheckCase{{{"amount", "abc"}}, "金额不得小于0.01"},
                      CheckCase{{{"amount", "0000000000000"}}, "金额不得小于0.01"},
                      CheckCase{{{"amount", "1000000000000"}}, "位数不得超过12位"},
                      CheckCase{{{"amount", "100000000000"}}, ""},
                      CheckCase{{{"amount", "0.01"}}, ""},
                      // The greeting is not checked.
                      CheckCase{{{"greeting", ""}}, ""}, CheckCase{{{"nickname", " "}}, ""},
                      CheckCase{{{"amount_x", "abc"}, {"name_y", ""}}, ""}));

// The limit is the value 1 itself: "1.0" is not above it and stays as typed, while "1.001" is and
// becomes "1.00". Only text that reads as a number loses its trailing point, so "1." turns into
// "1" but "0.5." is kept.
TEST(RedPacketDetailAmountText, TwoDecimalsOnlyAboveOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"10000", "10,000.00"},
        {"1", "1"},
        {"0.5", "0.5"},
        {"0.01", "0.01"},
        {"1.0", "1.0"},
        {"1.5", "1.50"},
        {"1.001", "1.00"},
        {"1234.567", "1,234.57"},
        {"100000000000", "100,000,000,000.00"},
        // A trailing point on an amount drawn as typed disappears.
        {"1.", "1"},
        {"0.5.", "0.5."},
        {"12abc", "12abc"},
    };
    for (const auto& [field, drawn] : cases)
        EXPECT_EQ(redpacket_detail::amountText(QString::fromUtf8(field)), QString::fromUtf8(drawn))
            << field;
}

// Shared by the expected list and the line height measurement, so both refer to the same text.
const QString kGreeting = QStringLiteral("恭喜发财，大吉大利！");

/// The page's texts: nickname line, greeting and the amount at the given twips, "元" after it.
QList<TextSpot> texts(QPointF name, QPointF greeting, QPointF amount,
                      const QString& amountText = QStringLiteral("10,000.00"),
                      const QString& greetingText = kGreeting) {
    const QColor ink(37, 37, 37);
    // Kept in a variable because its measured width, in this font, size and weight, decides where
    // the unit starts.
    const TextSpot digits{
        amountText, amount.x(), amount.y(), 50, ink, true, QStringLiteral("方正正纤黑简体")};
    QList<TextSpot> spots{
        {QStringLiteral("老婆的红包"), name.x(), name.y(), 13, QColor(48, 48, 48)}};
    // An empty greeting leaves no pixels to look for, so it gets no entry in the list.
    if (!greetingText.isEmpty())
        spots.append({greetingText, greeting.x(), greeting.y(), 11, QColor(182, 182, 182)});
    spots.append(digits);
    // Small and regular, right after the digits, its top at a fixed 5850.
    spots.append({QStringLiteral("元"), amount.x() + test::spotWidth(digits), 5850, 13, ink});
    return spots;
}

TEST(RedPacketDetailDrawing, DefaultsLandWhereThePageShowsThem) {
    const QImage bare = test::plainTemplate();
    Canvas canvas(bare);
    const ComposeResult result = renderScreen(screen(), fields(), canvas);
    ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
    // The unit's x moves with the amount but its y does not: the amount's top is 5200 here, the
    // unit's 5850.
    test::expectLayout(bare, canvas.Image(), texts({2450, 4040}, {2240, 4450}, {900, 5200}));

    // Bold is switched back off for "元": a second run draws the same picture.
    const QImage first = canvas.Image();
    // The used canvas is passed in again, so a font setting left over from the first run would
    // change the second picture.
    ASSERT_TRUE(renderScreen(screen(), fields(), canvas).ok());
    EXPECT_EQ(canvas.Image(), first);
}

TEST(RedPacketDetailDrawing, FieldsAndCoordinatesMoveTheirTexts) {
    const double nameLine = test::spotLineHeight({QStringLiteral("老婆的红包"), 0, 0, 13});
    const double greetingLine = test::spotLineHeight({kGreeting, 0, 0, 11});
    struct Case {
        QMap<QString, QString> given;
        QList<TextSpot> expected;
    };
    const QImage bare = test::plainTemplate();
    const Case cases[] = {
        {{{QStringLiteral("amount"), QStringLiteral("0.5")},
          {QStringLiteral("amount_x"), QStringLiteral("2000")},
          {QStringLiteral("amount_y"), QStringLiteral("6000.5")}},
         texts({2450, 4040}, {2240, 4450}, {2000, 6000.5}, QStringLiteral("0.5"))},
        // A longer amount pushes "元" right.
        {{{QStringLiteral("amount"), QStringLiteral("1234.567")}},
         texts({2450, 4040}, {2240, 4450}, {900, 5200}, QStringLiteral("1,234.57"))},
        // An empty greeting draws nothing but still ends its line.
        {{{QStringLiteral("greeting"), QString()},
          {QStringLiteral("amount_y"), QStringLiteral("?")}},
         texts({2450, 4040}, {}, {900, 4450 + greetingLine}, QStringLiteral("10,000.00"), {})},
        // Coordinates that do not read as numbers keep the position the text before left.
        {{{QStringLiteral("name_x"), QStringLiteral("a")},
          {QStringLiteral("name_y"), QStringLiteral("b")},
          {QStringLiteral("greeting_y"), QString()},
          {QStringLiteral("amount_x"), QStringLiteral("1e")}},
         texts({0, 0}, {2240, nameLine}, {0, 5200})},
        {{{QStringLiteral("greeting_x"), QStringLiteral(" -50 ")},
          {QStringLiteral("amount_y"), QStringLiteral("x")}},
         texts({2450, 4040}, {-50, 4450}, {900, 4450 + greetingLine})},
    };
    for (const Case& c : cases) {
        Canvas canvas(bare);
        ASSERT_TRUE(renderScreen(screen(), fields(c.given), canvas).ok());
        SCOPED_TRACE(c.expected[0].text.toStdString());
        test::expectLayout(bare, canvas.Image(), c.expected);
    }
}

TEST(RedPacketDetailHostileInput, NeitherCrashesNorHangs) {
    // The defaults are the starting point, and the list names the four prompts from the check
    // table. There is none for the greeting, which may be empty.
    test::renderWithHostileValues(screen(), fields(),
                                  {QStringLiteral("请输入畅聊名"), QStringLiteral("请输入钱包金额"),
                                   QStringLiteral("金额不得小于0.01"),
                                   QStringLiteral("位数不得超过12位")});
}

} // namespace
