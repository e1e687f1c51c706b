#include "composer_layout.h"
#include "redpacket_card.h"
#include "screen.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

using namespace pictavo;
using test::CheckCase;
using test::TextSpot;

namespace {

// Both the checks and the drawing tests take the screen from here, so they share one definition
// and one set of defaults.
const ScreenDef& screen() {
    return test::screenNamed("redpacket-card");
}

/// The window's defaults with the avatar picked, in the fixed places.
Composition withAvatar(const QString& avatar, const QMap<QString, QString>& more = {}) {
    QMap<QString, QString> fields = more;
    fields.insert(kPlacementField, kFixedPlacement);
    fields.insert(QStringLiteral("avatar"), avatar);
    return screen().withDefaults(Composition(fields));
}

class RedPacketCardChecks : public ::testing::TestWithParam<CheckCase> {};

// The file "me.png" does not exist here; a path text is enough to pass the avatar check.
TEST_P(RedPacketCardChecks, FirstFailingCheckPromptsAndLeavesCanvas) {
    test::expectCheckRow(screen(), withAvatar(QStringLiteral("me.png")), GetParam());
}

// Each of the first rows blanks one field fewer than the row before, which fixes the order of the
// prompts: avatar, nickname, greeting, time. An empty prompt means that the input passes.
INSTANTIATE_TEST_SUITE_P(
    Table, RedPacketCardChecks,
    ::testing::Values(CheckCase{{{"avatar", ""}, {"nickname", ""}, {"greeting", ""}, {"time", ""}},
                                "请选择您的头像"},
                      CheckCase{{{"nickname", ""}, {"greeting", ""}, {"time", ""}},
                                "请输入畅聊昵称"},
                      CheckCase{{{"greeting", ""}, {"time", ""}}, "请输入红包内容"},
                      CheckCase{{{"time", ""}}, "请输入时间"},
                      // Blanks are a text; coordinates are never checked.
                      CheckCase{{{"nickname", " "}, {"greeting", " "}, {"time", " "}}, ""},
                      CheckCase{{{"name_x", "x"}, {"greeting_y", ""}}, ""}));

// In pixels, while the text positions are in twips. At 15 twips to a pixel the corner lies near
// 5850, 2040.
const QRect kAvatarPx(390, 136, 50, 50);
// Kept as a constant because the text is both expected on the picture and measured for its line
// height, and the two must agree.
const QString kGreeting = QStringLiteral("恭喜发财，大吉大利！");

/// The texts with the nickname and the greeting at the given twips; "查看红包" at `viewX, viewY`.
QList<TextSpot> texts(QPointF name, QPointF greeting, QPointF view) {
    // The first three entries follow the arguments. The last two stay put whatever the coordinate
    // fields say, so a case also fails if moving the name or greeting shifts them.
    return {
        {QStringLiteral("Vernon"), name.x(), name.y(), 15},
        {kGreeting, greeting.x(), greeting.y(), 12},
        {QStringLiteral("查看红包"), view.x(), view.y(), 11},
        {QStringLiteral("晚上7:28"), 2930, 1500, 11},
        {QStringLiteral("晚上7:28"), 100, 20, 10, QColor(239, 239, 239)},
    };
}

class RedPacketCardDrawing : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString red;
    QImage bare = test::plainTemplate();
    // A failed assertion here keeps the test body from running, so no test draws with a missing
    // directory.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        red =
            test::writePicture(dir, QStringLiteral("me.png"), test::solidPicture(Qt::red, 30, 90));
    }
};

TEST_F(RedPacketCardDrawing, DefaultsLandWhereTheScreenShowsThem) {
    Canvas canvas(bare);
    const ComposeResult result = renderScreen(screen(), withAvatar(red), canvas);
    ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
    EXPECT_EQ(test::colorBox(canvas.Image(), Qt::red), kAvatarPx);
    // With the defaults "查看红包" shares the greeting's left edge and sits 450 twips below its top:
    // 2330 + 450 = 2780.
    test::expectLayout(bare, canvas.Image(), texts({1160, 600}, {2760, 2330}, {2760, 2780}),
                       {kAvatarPx});

    // Rendering again on the used canvas must give the same pixels, so the screen may not build on
    // what it drew before.
    const QImage first = canvas.Image();
    ASSERT_TRUE(renderScreen(screen(), withAvatar(red), canvas).ok());
    EXPECT_EQ(canvas.Image(), first);
}

TEST_F(RedPacketCardDrawing, CoordinateFieldsMoveNameAndGreetingWithItsLine) {
    // Line heights are measured and not written as numbers, since they depend on the font. The
    // zero position has no effect on them.
    const double nameLine = test::spotLineHeight({QStringLiteral("Vernon"), 0, 0, 15});
    const double greetingLine = test::spotLineHeight({kGreeting, 0, 0, 12});
    struct Case {
        const char *nameX, *nameY, *greetingX, *greetingY;
        QPointF name, greeting, view;
    };
    // A coordinate that does not read as a number keeps the position the last text left: the
    // start (0, 0), or the left edge of the line below the text before.
    const Case cases[] = {
        {"1000", "800.5", "2000", "3000", {1000, 800.5}, {2000, 3000}, {2000, 3450}},
        {" 1160 ", "600", "2760", "-100", {1160, 600}, {2760, -100}, {2760, 350}},
        {"abc", "", "2760", "2330", {0, 0}, {2760, 2330}, {2760, 2780}},
        {"1160",
         "600",
         "2760",
         "abc",
         {1160, 600},
         {2760, 600 + nameLine},
         {2760, 600 + nameLine + greetingLine}},
        {"1160", "600", "", "2330", {1160, 600}, {0, 2330}, {0, 2780}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nameX) + " " + c.nameY + " " + c.greetingX + " " + c.greetingY);
        // Each case draws on its own copy of the template, so texts from an earlier case cannot
        // show up in this one.
        Canvas canvas(bare);
        ASSERT_TRUE(renderScreen(screen(),
                                 withAvatar(red, {{QStringLiteral("name_x"), c.nameX},
                                                  {QStringLiteral("name_y"), c.nameY},
                                                  {QStringLiteral("greeting_x"), c.greetingX},
                                                  {QStringLiteral("greeting_y"), c.greetingY}}),
                                 canvas)
                        .ok());
        test::expectLayout(bare, canvas.Image(), texts(c.name, c.greeting, c.view), {kAvatarPx});
    }
}

TEST_F(RedPacketCardDrawing, UnreadableAvatarIsReportedAndTheRestDrawn) {
    // Plain text under a .jpg name: the file exists and has content, but it is not a picture.
    const QString broken = test::writeBytes(dir, QStringLiteral("notes.jpg"), "hello");
    Canvas canvas(bare);
    const ComposeResult result = renderScreen(screen(), withAvatar(broken), canvas);
    // An unreadable picture does not make the result fail; it is only listed in unreadableFiles.
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.unreadableFiles, QStringList{broken});
    EXPECT_TRUE(test::changedBoxWithin(bare, canvas.Image(), kAvatarPx).isEmpty());
    test::expectLayout(bare, canvas.Image(), texts({1160, 600}, {2760, 2330}, {2760, 2780}));
}

TEST(RedPacketCardHostileInput, NeitherCrashesNorHangs) {
    QTemporaryDir dir;
    const QString avatar =
        test::writePicture(dir, QStringLiteral("a.png"), test::solidPicture(Qt::green));
    // These are the four prompts from the check table, the refusals the screen is known to give.
    test::renderWithHostileValues(screen(), withAvatar(avatar),
                                  {QStringLiteral("请选择您的头像"),
                                   QStringLiteral("请输入畅聊昵称"),
                                   QStringLiteral("请输入红包内容"), QStringLiteral("请输入时间")});
}

} // namespace
