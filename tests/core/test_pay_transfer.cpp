#include "composer_layout.h"
#include "pay_transfer.h"
#include "screen.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

using namespace pictavo;
using test::CheckCase;
using test::TextSpot;

namespace {

// The definition is looked up by name, so the tests run against the registered screen and its own
// defaults.
const ScreenDef& screen() {
    return test::screenNamed("pay-transfer");
}

/// The window's defaults with the avatar picked, in the fixed places.
Composition withAvatar(const QString& avatar, const QMap<QString, QString>& more = {}) {
    QMap<QString, QString> fields = more;
    fields.insert(kPlacementField, kFixedPlacement);
    fields.insert(QStringLiteral("avatar"), avatar);
    return screen().withDefaults(Composition(fields));
}

class PayTransferChecks : public ::testing::TestWithParam<CheckCase> {};

// "me.png" is never written to disk here: the checks need a path text, and an unreadable picture
// is reported only when drawing.
TEST_P(PayTransferChecks, FirstFailingCheckPromptsAndLeavesCanvas) {
    test::expectCheckRow(screen(), withAvatar(QStringLiteral("me.png")), GetParam());
}

// Rows blank later fields too, which proves the order: avatar, partner, amount, its value, its
// length, transfer time, clock. Eleven zeros are too long as well, yet they give the 0.01 prompt,
// so the value is checked before the length.
INSTANTIATE_TEST_SUITE_P(
    Table, PayTransferChecks,
    ::testing::Values(CheckCase{{{"avatar", ""}, {"partner", ""}, {"clock", ""}}, "请选择用户头像"},
                      CheckCase{{{"partner", ""}, {"amount", ""}, {"clock", ""}}, "请输入转账用户"},
                      CheckCase{{{"amount", ""}, {"transfer_time", ""}}, "请输入转账金额"},
                      CheckCase{{{"amount", "0.009"}}, "金额不得小于0.01"},
                      CheckCase{{{"amount", "-5"}}, "金额不得小于0.01"},
                      CheckCase{{{"amount", "abc"}}, "金额不得小于0.01"},
                      CheckCase{{{"amount", "00000000000"}}, "金额不得小于0.01"},
                      // Eleven characters are too many here; ten pass.
                      CheckCase{{{"amount", "10000000000"}, {"transfer_time", ""}},
                                "位数不得超过10位"},
                      CheckCase{{{"amount", "1000000000"}}, ""},
                      CheckCase{{{"amount", "1,000.50"}}, ""},
                      CheckCase{{{"transfer_time", ""}, {"clock", ""}}, "请输入转账时间"},
                      CheckCase{{{"clock", ""}}, "请输入手机时间"},
                      // Blanks are a text; coordinates are never checked.
                      CheckCase{{{"partner", " "}, {"transfer_time", " "}, {"clock", " "}}, ""},
                      CheckCase{{{"time_x", "abc"}, {"time_y", ""}}, ""}));

// Amounts above 0.99 are rounded to two decimals and grouped, without a leading zero: "0.991"
// becomes ".99", while "0.99" stays as typed. Text that is not a number, such as "1.2.3", is
// returned unchanged.
TEST(PayTransferAmountText, NoCurrencySignTwoDecimalsAboveZeroPointNineNine) {
    const std::pair<const char*, const char*> cases[] = {
        {"500", "500.00"},          {"1", "1.00"},      {"0.5", "0.5"},
        {"0.99", "0.99"},           {"0.991", ".99"},   {"123456.789", "123,456.79"},
        {"12345.678", "12,345.68"}, {"1.", "1.00"},     {"1,000", "1,000.00"},
        {"12abc", "12abc"},         {"1.2.3", "1.2.3"},
    };
    for (const auto& [field, drawn] : cases)
        EXPECT_EQ(pay_transfer::amountText(QString::fromUtf8(field)), QString::fromUtf8(drawn))
            << field;
}

class PayTransferDrawing : public ::testing::Test {
protected:
    // The directory is deleted with the fixture, so the path in `red` is valid only while its test
    // runs.
    QTemporaryDir dir;
    QString red;
    QImage bare = test::plainTemplate();
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The source is 40 x 70, not square, so finding red in exactly the 50 x 50 box shows that
        // the box does not follow the picture's own shape.
        red =
            test::writePicture(dir, QStringLiteral("me.png"), test::solidPicture(Qt::red, 40, 70));
    }
};

// 5850, 2140 twips is pixel 390, 142.67: the 50 x 50 pixel box lands on the nearest row.
const QRect kAvatarPx(390, 143, 50, 50);

/// The texts for an amount text, a date-and-time position and the other defaults.
QList<TextSpot> texts(const QString& amount, double timeX, double timeY) {
    // Built first because the unit's left edge is 2600 plus the measured width of this text.
    const TextSpot amountSpot{amount, 2600, 2760, 16.3};
    return {
        {QStringLiteral("Perry"), 1180, 550, 20},
        {QStringLiteral("向对方转账"), 2600, 2300, 14},
        amountSpot,
        // The unit follows the amount, 10 twips lower and smaller.
        {QStringLiteral("元"), 2600 + test::spotWidth(amountSpot), 2770, 15},
        {QStringLiteral("9月28日晚上 8:29"), timeX, timeY, 12},
        {QStringLiteral("晚上8:30"), 100, 20, 10, QColor(239, 239, 239)},
    };
}

TEST_F(PayTransferDrawing, DefaultsLandWhereTheScreenShowsThem) {
    Canvas canvas(bare);
    const ComposeResult result = renderScreen(screen(), withAvatar(red), canvas);
    ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
    EXPECT_EQ(test::colorBox(canvas.Image(), Qt::red), kAvatarPx);
    // The avatar's box is handed over separately because the text list does not account for its
    // pixels.
    test::expectLayout(bare, canvas.Image(), texts(QStringLiteral("500.00"), 2430, 1540),
                       {kAvatarPx});

    // The second run uses the canvas that was already drawn on. An equal picture shows that
    // nothing is left over from the first, neither pixels nor font settings.
    const QImage first = canvas.Image();
    ASSERT_TRUE(renderScreen(screen(), withAvatar(red), canvas).ok());
    EXPECT_EQ(canvas.Image(), first);
}

TEST_F(PayTransferDrawing, CoordinateFieldsMoveOnlyTheDateAndTime) {
    // A coordinate that does not read as a number stays where the unit "元" left the drawing
    // position: the left edge and the line below it.
    const double belowUnit = 2770 + test::spotLineHeight({QStringLiteral("元"), 0, 0, 15});
    struct Case {
        const char* x;
        const char* y;
        double atX, atY;
    };
    // x and y fall back separately: "abc" for x gives 0 while y keeps its 1540, and an empty y
    // gives belowUnit while x keeps its 2430. Blanks around a number and a thousands comma are
    // still read.
    const Case cases[] = {
        {"3000", "1000.5", 3000, 1000.5}, {" -300 ", "4000", -300, 4000},
        {"1,500", "1540", 1500, 1540},    {"abc", "1540", 0, 1540},
        {"2430", "", 2430, belowUnit},    {"2430", "12abc", 2430, belowUnit},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case keeps the texts of the case before out of the comparison.
        Canvas canvas(bare);
        ASSERT_TRUE(renderScreen(screen(),
                                 withAvatar(red, {{QStringLiteral("time_x"), c.x},
                                                  {QStringLiteral("time_y"), c.y}}),
                                 canvas)
                        .ok());
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        test::expectLayout(bare, canvas.Image(), texts(QStringLiteral("500.00"), c.atX, c.atY),
                           {kAvatarPx});
    }
}

// "1234567.89" has ten characters, the most the length check accepts. The two commas added for
// drawing do not count towards that limit.
TEST_F(PayTransferDrawing, LongerAmountPushesTheUnitRight) {
    Canvas canvas(bare);
    ASSERT_TRUE(
        renderScreen(screen(), withAvatar(red, {{QStringLiteral("amount"), "1234567.89"}}), canvas)
            .ok());
    test::expectLayout(bare, canvas.Image(), texts(QStringLiteral("1,234,567.89"), 2430, 1540),
                       {kAvatarPx});
}

TEST_F(PayTransferDrawing, UnreadableAvatarIsReportedAndTheRestDrawn) {
    // An empty file under a picture's name: the path passes the checks, but there is nothing to
    // decode.
    const QString broken = test::writeBytes(dir, QStringLiteral("gone.jpg"), {});
    Canvas canvas(bare);
    const ComposeResult result = renderScreen(screen(), withAvatar(broken), canvas);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.unreadableFiles, QStringList{broken});
    EXPECT_TRUE(test::changedBoxWithin(bare, canvas.Image(), kAvatarPx).isEmpty());
    // No avatar box is handed over this time, since nothing may have been drawn there.
    test::expectLayout(bare, canvas.Image(), texts(QStringLiteral("500.00"), 2430, 1540));
}

TEST(PayTransferHostileInput, NeitherCrashesNorHangs) {
    QTemporaryDir dir;
    const QString avatar =
        test::writePicture(dir, QStringLiteral("a.png"), test::solidPicture(Qt::green));
    // The list holds each prompt from the check table; a new check needs its prompt added in both
    // places.
    test::renderWithHostileValues(
        screen(), withAvatar(avatar),
        {QStringLiteral("请选择用户头像"), QStringLiteral("请输入转账用户"),
         QStringLiteral("请输入转账金额"), QStringLiteral("金额不得小于0.01"),
         QStringLiteral("位数不得超过10位"), QStringLiteral("请输入转账时间"),
         QStringLiteral("请输入手机时间")});
}

} // namespace
