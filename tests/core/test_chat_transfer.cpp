#include "artwork.h"
#include "chat_transfer.h"
#include "composer_layout.h"
#include "screen.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

using namespace pictavo;
using test::CheckCase;
using test::TextSpot;

namespace {

const ScreenDef& screen() {
    return test::screenNamed("chat-transfer");
}

/// The window's defaults with both avatars picked, in the fixed places.
Composition withAvatars(const QString& self, const QString& partner,
                        const QMap<QString, QString>& more = {}) {
    QMap<QString, QString> fields = more;
    fields.insert(kPlacementField, kFixedPlacement);
    fields.insert(QStringLiteral("self_avatar"), self);
    fields.insert(QStringLiteral("partner_avatar"), partner);
    return screen().withDefaults(Composition(fields));
}

class ChatTransferChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ChatTransferChecks, FirstFailingCheckPromptsAndLeavesCanvas) {
    // Neither picture is written to disk here. An avatar that cannot be read does not fail the
    // checks; it is only reported after drawing.
    test::expectCheckRow(screen(), withAvatars(QStringLiteral("me.png"), QStringLiteral("you.png")),
                         GetParam());
}

// Each row changes some fields of a valid input, and an empty prompt means the input passes. The
// checks run in this order: own avatar, partner's avatar, partner, amount missing, too small, too
// long, then time. For instance 100000000000 has 12 digits and passes, while 1000000000000 has 13.
// The amount check reads 1,000 as 1 and 12abc as 12, both large enough.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatTransferChecks,
    ::testing::Values(
        // Several fields empty: only the first failing check speaks.
        CheckCase{{{"self_avatar", ""}, {"partner_avatar", ""}, {"partner", ""}, {"time", ""}},
                  "请选择您的头像"},
        CheckCase{{{"partner_avatar", ""}, {"partner", ""}, {"amount", ""}}, "请选择收款人的头像"},
        CheckCase{{{"partner", ""}, {"amount", ""}, {"time", ""}}, "请输入收款人"},
        CheckCase{{{"amount", ""}, {"time", ""}}, "请输入金额"},
        CheckCase{{{"amount", "0.009"}}, "金额不得小于0.01"},
        CheckCase{{{"amount", "-5"}}, "金额不得小于0.01"},
        CheckCase{{{"amount", "abc"}}, "金额不得小于0.01"},
        // Blanks are skipped and a comma ends the number: 0,5 reads 0.
        CheckCase{{{"amount", " "}}, "金额不得小于0.01"},
        CheckCase{{{"amount", "0,5"}}, "金额不得小于0.01"},
        // Thirteen zeros: the minimum comes before the length.
        CheckCase{{{"amount", "0000000000000"}, {"time", ""}}, "金额不得小于0.01"},
        CheckCase{{{"amount", "1000000000000"}, {"time", ""}}, "位数不得超过12位"},
        CheckCase{{{"amount", "100000000000"}}, ""}, CheckCase{{{"amount", "0.01"}}, ""},
        CheckCase{{{"amount", "1,000"}}, ""}, CheckCase{{{"amount", "12abc"}}, ""},
        CheckCase{{{"time", ""}}, "请输入手机时间"},
        // Only an entirely empty text is missing.
        CheckCase{{{"partner", " "}, {"time", " "}}, ""}));

TEST(ChatTransferAmountText, SameRulesForBothCards) {
    // Up to 0.99 a number keeps the decimals it was typed with, so 0.5 stays 0.5. Whole amounts
    // and larger ones are grouped by thousands and rounded to two decimals: 12345.678 becomes
    // 12,345.68. Here 1,000 is read as a thousand, unlike in the amount check.
    const std::pair<const char*, const char*> cases[] = {
        {"100", "￥100.00"},
        {"1", "￥1.00"},
        {"0.5", "￥0.5"},
        {"0.50", "￥0.50"},
        {"0.99", "￥0.99"},
        {"0.01", "￥0.01"},
        // Just above 0.99 the pattern writes no zero whole part.
        {"0.991", "￥.99"},
        {"12345.678", "￥12,345.68"},
        {"1234567.891", "￥1,234,567.89"},
        {"100000000000", "￥100,000,000,000.00"},
        {"1,000", "￥1,000.00"},
        {" 7 ", "￥7.00"},
        {"1.", "￥1.00"},
        // Not a number as a whole: drawn as typed, a lone trailing point dropped.
        {"12abc", "￥12abc"},
        {"1.2.3", "￥1.2.3"},
        {"5元.", "￥5元"},
    };
    for (const auto& [field, drawn] : cases)
        EXPECT_EQ(chat_transfer::amountText(QString::fromUtf8(field)), QString::fromUtf8(drawn))
            << field;
}

class ChatTransferDrawing : public ::testing::Test {
protected:
    // The folder and its pictures are deleted with the fixture, so the paths below are valid only
    // during one test.
    QTemporaryDir dir;
    QString red, blue;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Each avatar has one strong colour of its own, so its place can be found later by
        // searching the canvas for that colour.
        red = test::writePicture(dir, QStringLiteral("me.png"), test::solidPicture(Qt::red));
        // Not square: it is stretched into its square all the same.
        blue = test::writePicture(dir, QStringLiteral("you.png"),
                                  test::solidPicture(Qt::blue, 90, 30));
    }
};

// These squares are in pixels, while the text positions below are in twips, 15 to a pixel.
const QRect kSelfAvatarPx(390, 136, 50, 50);
const QRect kPartnerAvatarPx(10, 278, 50, 50);

// The order matters: entries 3 and 7 are the amounts on the two cards, and a test below replaces
// them by index.
QList<TextSpot> defaultTexts() {
    const TextSpot lead{QStringLiteral("转账给"), 2750, 2300, 11};
    return {
        {QStringLiteral("老婆"), 1160, 600, 15},
        lead,
        // The name follows "转账给" on its line, one size larger.
        {QStringLiteral("老婆"), 2750 + test::spotWidth(lead), 2300, 12},
        {QStringLiteral("￥100.00"), 2720, 2760, 13},
        {QStringLiteral("晚上7:28"), 2930, 1500, 11},
        {QStringLiteral("晚上7:28"), 100, 20, 10, QColor(239, 239, 239)},
        {QStringLiteral("已收钱"), 2300, 4450, 12},
        {QStringLiteral("￥100.00"), 2280, 4900, 13},
    };
}

TEST_F(ChatTransferDrawing, DefaultsLandWhereTheScreenShowsThem) {
    // The canvas draws on its own copy, so the bare template stays as the reference for what has
    // changed.
    const QImage bare = test::plainTemplate();
    Canvas canvas(bare);
    const ComposeResult result = renderScreen(screen(), withAvatars(red, blue), canvas);
    ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
    EXPECT_TRUE(result.unreadableFiles.isEmpty());

    EXPECT_EQ(test::colorBox(canvas.Image(), Qt::red), kSelfAvatarPx);
    EXPECT_EQ(test::colorBox(canvas.Image(), Qt::blue), kPartnerAvatarPx);
    test::expectLayout(bare, canvas.Image(), defaultTexts(), {kSelfAvatarPx, kPartnerAvatarPx});

    // A second run on the same canvas gives the same picture.
    const QImage first = canvas.Image();
    // This holds only if rendering starts again from the bare picture. Drawn over the first
    // result, the half-transparent edges of the letters would blend twice and come out darker.
    ASSERT_TRUE(renderScreen(screen(), withAvatars(red, blue), canvas).ok());
    EXPECT_EQ(canvas.Image(), first);
}

TEST_F(ChatTransferDrawing, UnreadableAvatarLeavesItsPlaceAndIsReported) {
    const QString broken =
        test::writeBytes(dir, QStringLiteral("broken.jpg"), "not a picture at all");
    const QImage bare = test::plainTemplate();
    // Each avatar is broken in turn, with the other one readable.
    for (const bool selfBroken : {true, false}) {
        Canvas canvas(bare);
        const ComposeResult result = renderScreen(
            screen(), selfBroken ? withAvatars(broken, blue) : withAvatars(red, broken), canvas);
        // A picture that cannot be read is no failure: the result is still ok and the path is
        // listed, once.
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.unreadableFiles, QStringList{broken});
        const QRect gone = selfBroken ? kSelfAvatarPx : kPartnerAvatarPx;
        // No placeholder is drawn; the template shows through unchanged in the whole square.
        EXPECT_TRUE(test::changedBoxWithin(bare, canvas.Image(), gone).isEmpty());
        // Everything else is drawn as usual.
        if (selfBroken)
            EXPECT_EQ(test::colorBox(canvas.Image(), Qt::blue), kPartnerAvatarPx);
        else
            EXPECT_EQ(test::colorBox(canvas.Image(), Qt::red), kSelfAvatarPx);
        // The texts must stay in their usual places, whichever avatar is absent.
        test::expectLayout(bare, canvas.Image(), defaultTexts(), {kSelfAvatarPx, kPartnerAvatarPx});
    }
}

TEST_F(ChatTransferDrawing, AmountAsTypedBelowOneOnBothCards) {
    const QImage bare = test::plainTemplate();
    Canvas canvas(bare);
    ASSERT_TRUE(
        renderScreen(screen(), withAvatars(red, blue, {{QStringLiteral("amount"), "0.5"}}), canvas)
            .ok());
    QList<TextSpot> texts = defaultTexts();
    // Both cards show the same amount, so a change to one entry alone would fail on the other
    // card.
    texts[3].text = texts[7].text = QStringLiteral("￥0.5");
    test::expectLayout(bare, canvas.Image(), texts, {kSelfAvatarPx, kPartnerAvatarPx});
}

TEST(ChatTransferHostileInput, NeitherCrashesNorHangs) {
    QTemporaryDir dir;
    const QString avatar =
        test::writePicture(dir, QStringLiteral("a.png"), test::solidPicture(Qt::green));
    // These are the seven prompts that the table of checks expects, so a check added or reworded
    // there has to be changed here too.
    test::renderWithHostileValues(
        screen(), withAvatars(avatar, avatar),
        {QStringLiteral("请选择您的头像"), QStringLiteral("请选择收款人的头像"),
         QStringLiteral("请输入收款人"), QStringLiteral("请输入金额"),
         QStringLiteral("金额不得小于0.01"), QStringLiteral("位数不得超过12位"),
         QStringLiteral("请输入手机时间")});
}

} // namespace
