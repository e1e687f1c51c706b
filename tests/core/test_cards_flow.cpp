// The wallet, transfer and red-packet screens laid out from their content: realistic texts stay
// in their boxes and off each other, the red-packet page centres its texts, the time pills fit
// their times, moved items keep their shift, and the fixed places draw as they always did.

#include "artwork.h"
#include "composer_layout.h"
#include "layout_checks.h"
#include "process_run.h"
#include "screen.h"
#include "test_pictures.h"

#include <QFile>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pictavo {
namespace {

using layout_checks::itemNamed;
using layout_checks::layoutProblems;
using Fields = QList<QPair<QString, QString>>;

const QString kLongName = QStringLiteral("王小明Ming🐟（上海分公司）");
const QString kLongGreeting =
    QStringLiteral("新年快乐，万事如意！Wishing you a happy and prosperous New Year 2027");
const QColor kAvatarColor(200, 30, 90);

QRectF pixels(double x, double y, double width, double height) {
    return {x * kTwipsPerPixel, y * kTwipsPerPixel, width * kTwipsPerPixel,
            height * kTwipsPerPixel};
}

/// The screen's defaults with `fields` over them, every picture field given a picture.
Composition inputFor(const ScreenDef& screen, const Fields& fields) {
    Composition given;
    for (const auto& [name, value] : fields)
        given.set(name, value);
    Composition input = screen.withDefaults(given);
    for (const FieldDef& field : shownFields(screen))
        if (field.kind == FieldKind::Picture && !given.has(field.name))
            input.setPicture(field.name, test::solidPicture(kAvatarColor, 40, 40));
    return input;
}

struct Rendered {
    ComposeResult result;
    QImage image;
};

Rendered render(const char* screenId, const Fields& fields, int scale = 1) {
    const ScreenDef& screen = test::screenNamed(screenId);
    Canvas canvas(templatePicture(screen.templateName, scale), scale);
    ComposeResult result = renderScreen(screen, inputFor(screen, fields), canvas);
    return {result, canvas.Image()};
}

/// An item that must lie inside a box of its screen (pixels), and whether its text is shortened.
struct Inside {
    const char* item;
    QRectF box;
    bool shortened = false;
};

struct FlowCase {
    const char* screen;
    const char* what;
    Fields fields;
    QList<Inside> boxes;
};

void PrintTo(const FlowCase& c, std::ostream* out) {
    *out << c.screen << ": " << c.what;
}

// The title bars up to their icons; the cards above their footers.
const QRectF kChatTitle = pixels(70, 18, 330, 64);
const QRectF kSentCard = pixels(107, 137, 272, 91);
const QRectF kReceivedCard = pixels(72, 278, 271, 92);
const QRectF kPayCard = pixels(97, 143, 281, 84);
const QRectF kPayTitle = pixels(70, 18, 330, 64);
const QRectF kDetailBand(kCanvasOuterWidthTwips / 2 - 195 * kTwipsPerPixel, 255 * kTwipsPerPixel,
                         390 * kTwipsPerPixel, 175 * kTwipsPerPixel);
const QRectF kWalletLine = pixels(24, 270, 402, 100);

const FlowCase kFlowCases[] = {
    {"chat-transfer",
     "long name, 12-digit amount, long time",
     {{QStringLiteral("partner"), kLongName},
      {QStringLiteral("amount"), QStringLiteral("999999999999")},
      {QStringLiteral("time"), QStringLiteral("2027年1月3日 晚上11:59")}},
     {{"title", kChatTitle},
      {"partner", kSentCard, true},
      {"amount", kSentCard},
      {"received_amount", kReceivedCard}}},
    {"chat-transfer",
     "short name, mixed Chinese and English",
     {{QStringLiteral("partner"), QStringLiteral("Lily 丽丽")},
      {QStringLiteral("amount"), QStringLiteral("0.5")}},
     {{"title", kChatTitle}, {"partner", kSentCard}, {"amount", kSentCard}}},
    {"chat-transfer",
     "a name longer than the title bar",
     {{QStringLiteral("partner"), kLongName + kLongName + kLongName}},
     {{"title", kChatTitle, true}, {"partner", kSentCard, true}}},
    {"pay-transfer",
     "long payee, 10-digit amount",
     {{QStringLiteral("partner"), kLongName + QStringLiteral(" Consulting Ltd.")},
      {QStringLiteral("amount"), QStringLiteral("9999999999")},
      {QStringLiteral("transfer_time"), QStringLiteral("2026年12月31日晚上 11:59")}},
     {{"partner", kPayTitle, true}, {"amount", kPayCard}, {"unit", kPayCard}}},
    {"pay-transfer",
     "short payee",
     {{QStringLiteral("partner"), QStringLiteral("Perry")}},
     {{"partner", kPayTitle}, {"amount", kPayCard}, {"unit", kPayCard}}},
    {"redpacket-card",
     "long nickname and greeting",
     {{QStringLiteral("nickname"), kLongName + kLongName},
      {QStringLiteral("greeting"), kLongGreeting},
      {QStringLiteral("time"), QStringLiteral("昨天 晚上10:30")}},
     {{"nickname", kChatTitle, true}, {"greeting", kSentCard, true}, {"view_caption", kSentCard}}},
    {"redpacket-card",
     "short greeting",
     {{QStringLiteral("greeting"), QStringLiteral("🧧")}},
     {{"nickname", kChatTitle}, {"greeting", kSentCard}}},
    {"redpacket-detail",
     "long nickname, long greeting, largest amount",
     {{QStringLiteral("nickname"), kLongName + kLongName},
      {QStringLiteral("greeting"), kLongGreeting + kLongGreeting},
      {QStringLiteral("amount"), QStringLiteral("999999999999")}},
     {{"nickname", kDetailBand, true},
      {"greeting", kDetailBand, true},
      {"amount", kDetailBand},
      {"unit", kDetailBand}}},
    {"redpacket-detail",
     "short ones",
     {{QStringLiteral("nickname"), QStringLiteral("Al")},
      {QStringLiteral("amount"), QStringLiteral("200")}},
     {{"nickname", kDetailBand}, {"greeting", kDetailBand}, {"amount", kDetailBand}}},
    {"redpacket-detail",
     "no greeting",
     {{QStringLiteral("greeting"), QString()}, {QStringLiteral("amount"), QStringLiteral("0.5")}},
     {{"nickname", kDetailBand}, {"amount", kDetailBand}}},
    {"wallet",
     "12 digits",
     {{QStringLiteral("amount"), QStringLiteral("999999999999")}},
     {{"amount", kWalletLine}}},
    {"wallet",
     "1,234.5",
     {{QStringLiteral("amount"), QStringLiteral("1,234.5")}},
     {{"amount", kWalletLine}}},
};

class CardsFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(CardsFlow, TextsStayInTheirBoxesAndOffEachOther) {
    const FlowCase& c = GetParam();
    const Rendered drawn = render(c.screen, c.fields);
    ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
    EXPECT_EQ(layoutProblems(drawn.result.layout), QStringList());
    for (const Inside& inside : c.boxes) {
        SCOPED_TRACE(inside.item);
        const LayoutItem* item = itemNamed(drawn.result.layout, QString::fromLatin1(inside.item));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(inside.box.contains(item->twips))
            << layout_checks::describe(*item).toStdString();
        EXPECT_EQ(item->text.contains(QStringLiteral("…")), inside.shortened)
            << item->text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Realistic, CardsFlow, ::testing::ValuesIn(kFlowCases));

/// The box of two items together.
QRectF united(const QList<LayoutItem>& layout, const char* first, const char* second) {
    const LayoutItem* a = itemNamed(layout, QString::fromLatin1(first));
    const LayoutItem* b = itemNamed(layout, QString::fromLatin1(second));
    EXPECT_TRUE(a && b);
    return a && b ? a->twips.united(b->twips) : QRectF();
}

// The opened red packet centres the name line, the greeting, and the amount with its "元",
// whatever their lengths; the amount shrinks only when the line is too short for it.
TEST(CardsFlowRedPacketDetail, TextsAreCentredAndTheAmountShrinksOnlyWhenItMust) {
    const struct {
        const char* nickname;
        const char* greeting;
        const char* amount;
        bool shrinks;
    } cases[] = {
        {"老婆", "恭喜发财，大吉大利！", "200", false},
        {"Al", "🧧", "0.5", false},
        {"王小明Ming🐟（上海分公司）王小明Ming🐟（上海分公司）", "Happy New Year", "10000", false},
        {"老婆", "新年快乐", "999999999999", true},
    };
    const double middle = kCanvasOuterWidthTwips / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const Rendered drawn =
            render("redpacket-detail", {{QStringLiteral("nickname"), QString::fromUtf8(c.nickname)},
                                        {QStringLiteral("greeting"), QString::fromUtf8(c.greeting)},
                                        {QStringLiteral("amount"), QString::fromUtf8(c.amount)}});
        ASSERT_TRUE(drawn.result.ok());
        const QList<LayoutItem>& layout = drawn.result.layout;
        for (const char* name : {"nickname", "greeting"}) {
            const LayoutItem* item = itemNamed(layout, QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            EXPECT_NEAR(item->twips.center().x(), middle, 0.01) << name;
        }
        EXPECT_NEAR(united(layout, "amount", "unit").center().x(), middle, 0.01);
        const LayoutItem* amount = itemNamed(layout, QStringLiteral("amount"));
        EXPECT_EQ(amount->font.pointSizeF() < 50, c.shrinks) << amount->font.pointSizeF();
        // "元" sits at the digits' foot, below their top, above their bottom.
        const LayoutItem* unit = itemNamed(layout, QStringLiteral("unit"));
        EXPECT_GT(unit->twips.top(), amount->twips.top());
        EXPECT_LT(unit->twips.bottom(), amount->twips.bottom());
        EXPECT_TRUE(
            itemNamed(layout, QStringLiteral("nickname"))->text.endsWith(QStringLiteral("的红包")));
    }
}

// The wallet's amount keeps its size while it fits the page and shrinks, still centred on the
// same middle, when it does not.
TEST(CardsFlowWallet, TheAmountShrinksToThePageAndStaysCentred) {
    const struct {
        const char* amount;
        bool shrinks;
    } cases[] = {{"1000", false}, {"0.5", false}, {"99999999.99", false}, {"999999999999", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const Fields fields{{QStringLiteral("amount"), QString::fromLatin1(c.amount)}};
        const Rendered drawn = render("wallet", fields);
        const LayoutItem* amount = itemNamed(drawn.result.layout, QStringLiteral("amount"));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->font.pointSizeF() < 35, c.shrinks);
        EXPECT_NEAR(layout_checks::offCentre(*amount), 0, 0.01);
        // Its line keeps its middle: that of a full-size line at the amount's top.
        const double fullLine = Canvas().textHeight({.pointSize = 35});
        EXPECT_NEAR(amount->twips.center().y(), 4280 + fullLine / 2, 0.01);
        EXPECT_TRUE(kWalletLine.contains(amount->twips));
        // What fits draws as in the fixed places.
        if (!c.shrinks) {
            Fields fixed = fields;
            fixed.append({kPlacementField, kFixedPlacement});
            EXPECT_EQ(drawn.image, render("wallet", fixed).image);
        }
    }
}

// A time pill is as wide as its time and the room each side, centred where the template's
// is, which it covers: a short time leaves background where the template's pill was.
TEST(CardsFlowTimePill, FitsItsTimeAndCoversTheTemplatesPill) {
    const struct {
        const char* screen;
        const char* timeField;
        const char* timeItem;
        QRectF templatePill; // pixels
        double padding;      // pixels
        QColor background;
    } screens[] = {
        {"chat-transfer", "time", "time", {188, 99, 74, 21}, 7.5, QColor(0xED, 0xED, 0xED)},
        {"redpacket-card", "time", "time", {188, 99, 74, 21}, 7.5, QColor(0xED, 0xED, 0xED)},
        {"pay-transfer",
         "transfer_time",
         "transfer_time",
         {152, 100, 145, 23},
         10,
         QColor(0xEE, 0xF1, 0xF5)},
    };
    for (const auto& s : screens) {
        QList<double> widths;
        for (const char* time : {"9:05", "晚上7:28", "2027年1月3日 星期日 晚上11:59"}) {
            SCOPED_TRACE(std::string(s.screen) + " " + time);
            const Rendered drawn =
                render(s.screen, {{QString::fromLatin1(s.timeField), QString::fromUtf8(time)}});
            ASSERT_TRUE(drawn.result.ok());
            const LayoutItem* text =
                itemNamed(drawn.result.layout, QString::fromLatin1(s.timeItem));
            const LayoutItem* pill = itemNamed(
                drawn.result.layout, QString::fromLatin1(s.timeItem) + QStringLiteral("_pill"));
            ASSERT_TRUE(text && pill);
            EXPECT_EQ(text->text, QString::fromUtf8(time));
            EXPECT_EQ(pill->kind, LayoutItem::Kind::Fill);
            EXPECT_NEAR(pill->twips.width(), text->twips.width() + 2 * s.padding * kTwipsPerPixel,
                        0.01);
            EXPECT_NEAR(pill->twips.center().x(), text->twips.center().x(), 0.01);
            EXPECT_NEAR(pill->twips.center().x(), s.templatePill.center().x() * kTwipsPerPixel,
                        0.01);
            EXPECT_EQ(pill->twips.height(), s.templatePill.height() * kTwipsPerPixel);
            widths << pill->twips.width();
            // Left of the new pill, inside the template's: the chat's background.
            const int left = int(pill->pixelBox().left()) - 2;
            if (left > s.templatePill.left())
                EXPECT_EQ(drawn.image.pixelColor(left, int(s.templatePill.center().y())),
                          s.background);
        }
        EXPECT_LT(widths[0], widths[1]);
        EXPECT_LT(widths[1], widths[2]);
    }
}

void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
}

// While a screen flows its coordinate fields hold a shift from the flowed place: the item moves
// by it, its box is where the window maps the fields (field + offset), and it keeps that shift
// when the text before it changes the flowed place.
TEST(CardsFlowShift, AMovedItemKeepsItsShiftWhenTheFlowedPlaceChanges) {
    const struct {
        const char* screen;
        const char* item;
        const char* follower; ///< moves with it; may be null
        const char* xField;
        const char* yField;
        QPair<QString, QString> change; ///< content that moves the flowed place or its size
    } cases[] = {
        {"redpacket-detail",
         "nickname",
         nullptr,
         "name_x",
         "name_y",
         {QStringLiteral("nickname"), QStringLiteral("王小明Ming")}},
        {"redpacket-detail",
         "greeting",
         nullptr,
         "greeting_x",
         "greeting_y",
         {QStringLiteral("greeting"), QStringLiteral("Happy")}},
        {"redpacket-detail",
         "amount",
         "unit",
         "amount_x",
         "amount_y",
         {QStringLiteral("amount"), QStringLiteral("123456.78")}},
        {"redpacket-card",
         "nickname",
         nullptr,
         "name_x",
         "name_y",
         {QStringLiteral("nickname"), kLongName + kLongName}},
        {"redpacket-card",
         "greeting",
         "view_caption",
         "greeting_x",
         "greeting_y",
         {QStringLiteral("greeting"), kLongGreeting}},
        {"pay-transfer",
         "transfer_time",
         "transfer_time_pill",
         "time_x",
         "time_y",
         {QStringLiteral("transfer_time"), QStringLiteral("昨天 8:29")}},
    };
    const QPointF shift(300, -150);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.item);
        for (const bool changed : {false, true}) {
            Fields still, moved{{QString::fromLatin1(c.xField), QStringLiteral("300")},
                                {QString::fromLatin1(c.yField), QStringLiteral("-150")}};
            if (changed) {
                still << c.change;
                moved << c.change;
            }
            const Rendered before = render(c.screen, still);
            const Rendered after = render(c.screen, moved);
            ASSERT_TRUE(before.result.ok() && after.result.ok());
            const LayoutItem* from = itemNamed(before.result.layout, QString::fromLatin1(c.item));
            const LayoutItem* to = itemNamed(after.result.layout, QString::fromLatin1(c.item));
            ASSERT_TRUE(from && to);
            expectNear(to->twips.topLeft() - from->twips.topLeft(), shift);
            EXPECT_EQ(to->xField, QString::fromLatin1(c.xField));
            EXPECT_EQ(to->yField, QString::fromLatin1(c.yField));
            expectNear(to->twips.topLeft(), shift + to->fieldOffset);
            expectNear(from->twips.topLeft(), from->fieldOffset);
            if (c.follower) {
                const QString name = QString::fromLatin1(c.follower);
                expectNear(itemNamed(after.result.layout, name)->twips.topLeft() -
                               itemNamed(before.result.layout, name)->twips.topLeft(),
                           shift);
            }
        }
    }
}

// The phone clock is a field of every screen. Given, it shows in the status bar; the chat screens
// keep their message time in the pill. Left empty, a chat screen shows its message time there
// as it always did.
TEST(CardsFlowClock, EveryScreenDrawsItsOwnClock) {
    const struct {
        const char* screen;
        const char* clock;
        const char* shown; ///< the status-bar clock item's text; null: drawn over the template's
        const char* timeItem;
        const char* time;
    } cases[] = {
        {"chat-transfer", "09:41", "09:41", "time", "晚上7:28"},
        {"chat-transfer", "", "晚上7:28", "time", "晚上7:28"},
        {"redpacket-card", "09:41", "09:41", "time", "晚上7:28"},
        {"redpacket-card", "", "晚上7:28", "time", "晚上7:28"},
        {"pay-transfer", "09:41", "09:41", "transfer_time", "9月28日晚上 8:29"},
        {"wallet", "09:41", nullptr, nullptr, nullptr},
        {"redpacket-detail", "09:41", nullptr, nullptr, nullptr},
        {"moments-feed", "09:41", nullptr, nullptr, nullptr},
        {"moments-detail", "09:41", nullptr, nullptr, nullptr},
    };
    // What the Moments pages need besides their pictures.
    const Fields post{{QStringLiteral("name"), QStringLiteral("Lin")},
                      {QStringLiteral("text"), QStringLiteral("湖边")},
                      {QStringLiteral("attachment_width"), QStringLiteral("3000")},
                      {QStringLiteral("attachment_height"), QStringLiteral("2000")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.clock);
        ASSERT_NE(findField(test::screenNamed(c.screen), kClockField), nullptr);
        for (const QString& placement : {kFlowPlacement, kFixedPlacement}) {
            const Fields plainFields = post + Fields{{kPlacementField, placement}};
            const Fields fields = plainFields + Fields{{kClockField, QString::fromLatin1(c.clock)}};
            const Rendered drawn = render(c.screen, fields);
            ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
            if (c.shown) {
                const LayoutItem* clock = itemNamed(drawn.result.layout, kClockField);
                ASSERT_NE(clock, nullptr);
                EXPECT_EQ(clock->text, QString::fromUtf8(c.shown));
                EXPECT_EQ(clock->fields, QStringList{kClockField});
                EXPECT_EQ(itemNamed(drawn.result.layout, QString::fromLatin1(c.timeItem))->text,
                          QString::fromUtf8(c.time));
                continue;
            }
            // Drawn over the template's own clock, in the status bar and nowhere else.
            const Rendered plain = render(c.screen, plainFields);
            const QRect changed = test::changedBox(plain.image, drawn.image);
            EXPECT_FALSE(changed.isEmpty());
            EXPECT_LE(changed.bottom(), 18);
        }
    }
}

// The opened red packet's sender: the page's portrait until an avatar is given, the avatar cut to
// the portrait's circle after, at every scale and in both placements.
TEST(CardsFlowSenderAvatar, APickedAvatarCoversThePortraitsFace) {
    for (const int scale : {1, 3}) {
        for (const QString& placement : {kFlowPlacement, kFixedPlacement}) {
            SCOPED_TRACE(testing::Message() << scale << " " << placement.toStdString());
            const Fields none{{kPlacementField, placement},
                              {QStringLiteral("sender_avatar"), QString()}};
            const Rendered portrait = render("redpacket-detail", none, scale);
            ASSERT_TRUE(portrait.result.ok());
            EXPECT_EQ(itemNamed(portrait.result.layout, QStringLiteral("sender_avatar")), nullptr);

            const Rendered picked =
                render("redpacket-detail", {{kPlacementField, placement}}, scale);
            ASSERT_TRUE(picked.result.ok());
            const LayoutItem* avatar =
                itemNamed(picked.result.layout, QStringLiteral("sender_avatar"));
            ASSERT_NE(avatar, nullptr);
            EXPECT_EQ(avatar->kind, LayoutItem::Kind::Picture);
            EXPECT_EQ(avatar->twips, pixels(193, 163, 64, 64));
            const auto at = [scale](double x, double y) { return QPoint(x * scale, y * scale); };
            // The face is the avatar's; the square's corner, outside the circle, is the page's.
            EXPECT_EQ(picked.image.pixelColor(at(225, 195)), kAvatarColor);
            EXPECT_EQ(picked.image.pixelColor(at(225, 164)), kAvatarColor);
            EXPECT_EQ(picked.image.pixelColor(at(194, 164)),
                      portrait.image.pixelColor(at(194, 164)));
            const QRect changed = test::changedBox(portrait.image, picked.image);
            EXPECT_TRUE(QRect(at(193, 163), at(257, 227)).contains(changed))
                << changed.x() << "," << changed.y() << " " << changed.width() << "x"
                << changed.height();
        }
    }
}

// On the command line the sender's avatar is a picture file like any other: drawn when it reads,
// named with its reason when it does not, and then nothing is written.
TEST(CardsFlowSenderAvatar, TheCommandLineTakesItAsAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString face = test::writePicture(dir, QStringLiteral("face.png"),
                                            test::solidPicture(QColor(20, 140, 60), 30, 50));
    const QString broken = test::writeBytes(dir, QStringLiteral("face.jpg"), "not a picture");
    const auto run = [&](const QString& avatar, const QString& output) {
        QProcess process;
        process.start(QStringLiteral(PICTAVO_CLI),
                      {QStringLiteral("render"), QStringLiteral("redpacket-detail"),
                       QStringLiteral("--set"), QStringLiteral("sender_avatar=") + avatar,
                       QStringLiteral("-o"), output});
        return test::finishRun(process);
    };
    const QString good = dir.filePath(QStringLiteral("good.png"));
    const test::ProcessRun drawn = run(face, good);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.errors.toStdString();
    EXPECT_EQ(QImage(good).pixelColor(225, 195), QColor(20, 140, 60));

    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    const test::ProcessRun refused = run(broken, bad);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.startsWith(QStringLiteral("sender_avatar: ")) &&
                refused.errors.contains(broken))
        << refused.errors.toStdString();
    EXPECT_FALSE(QFile::exists(bad));
}

// Flowing, every field of these screens given a hostile value draws or gives one of the screen's
// prompts: far shifts, endless names and lone surrogates are measured and drawn without a hang.
TEST(CardsFlowHostileInput, NeitherCrashesNorHangs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString avatar =
        test::writePicture(dir, QStringLiteral("a.png"), test::solidPicture(kAvatarColor));
    const struct {
        const char* screen;
        QStringList prompts;
    } cases[] = {
        {"chat-transfer",
         {QStringLiteral("请选择您的头像"), QStringLiteral("请选择收款人的头像"),
          QStringLiteral("请输入收款人"), QStringLiteral("请输入金额"),
          QStringLiteral("金额不得小于0.01"), QStringLiteral("位数不得超过12位"),
          QStringLiteral("请输入手机时间")}},
        {"pay-transfer",
         {QStringLiteral("请选择用户头像"), QStringLiteral("请输入转账用户"),
          QStringLiteral("请输入转账金额"), QStringLiteral("金额不得小于0.01"),
          QStringLiteral("位数不得超过10位"), QStringLiteral("请输入转账时间"),
          QStringLiteral("请输入手机时间")}},
        {"redpacket-card",
         {QStringLiteral("请选择您的头像"), QStringLiteral("请输入畅聊昵称"),
          QStringLiteral("请输入红包内容"), QStringLiteral("请输入时间")}},
        {"redpacket-detail",
         {QStringLiteral("请输入畅聊名"), QStringLiteral("请输入钱包金额"),
          QStringLiteral("金额不得小于0.01"), QStringLiteral("位数不得超过12位")}},
        {"wallet",
         {QStringLiteral("请输入钱包金额"), QStringLiteral("金额不得小于0.01"),
          QStringLiteral("位数不得超过12位")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const ScreenDef& screen = test::screenNamed(c.screen);
        Composition valid = screen.withDefaults({});
        ASSERT_EQ(placementOf(valid), Placement::Flow);
        for (const FieldDef& field : shownFields(screen))
            if (field.kind == FieldKind::Picture)
                valid.set(field.name, avatar);
        test::renderWithHostileValues(screen, valid, c.prompts);
    }
}

/// Today's drawing of each screen in its fixed places, step by step as the screens are specified,
/// for the parity of the fixed placement.
QImage fixedReference(const char* screenId, const Composition& input) {
    const ScreenDef& screen = test::screenNamed(screenId);
    Canvas canvas(templatePicture(screen.templateName));
    canvas.Cls();
    const QImage avatar = test::solidPicture(kAvatarColor, 40, 40);
    const QColor white(255, 255, 255), clock(239, 239, 239);
    const auto text = [&](const char* field) { return input.text(QString::fromLatin1(field)); };
    const auto number = [&](const char* field) {
        return numberField(input, QString::fromLatin1(field));
    };
    const QString id = QString::fromLatin1(screenId);
    if (id == u"chat-transfer") {
        const QString amount = text("expected_amount");
        canvas.PaintPicture(avatar, 5850, 2040, 750, 750);
        canvas.print(text("partner"), {1160, 600}, {.pointSize = 15, .color = white});
        canvas.print(QStringLiteral("转账给"), {2750, 2300}, {.pointSize = 11, .color = white},
                     LineEnd::StayOnLine);
        canvas.print(text("partner"), canvas.position(), {.pointSize = 12, .color = white});
        canvas.print(amount, {2720, 2760}, {.pointSize = 13, .color = white});
        canvas.print(text("time"), {2930, 1500}, {.pointSize = 11, .color = white});
        canvas.print(text("time"), {100, 20}, {.pointSize = 10, .color = clock});
        canvas.print(QStringLiteral("已收钱"), {2300, 4450}, {.pointSize = 12, .color = white});
        canvas.print(amount, {2280, 4900}, {.pointSize = 13, .color = white});
        canvas.PaintPicture(avatar, 150, 4170, 750, 750);
    } else if (id == u"pay-transfer") {
        canvas.PaintPicture(avatar, 5850, 2140, 750, 750);
        canvas.print(text("partner"), {1180, 550}, {.pointSize = 20, .color = white});
        canvas.print(QStringLiteral("向对方转账"), {2600, 2300}, {.pointSize = 14, .color = white});
        canvas.print(text("expected_amount"), {2600, 2760}, {.pointSize = 16.3, .color = white},
                     LineEnd::StayOnLine);
        canvas.print(QStringLiteral("元"), {canvas.CurrentX, 2770},
                     {.pointSize = 15, .color = white});
        canvas.print(text("transfer_time"), {number("time_x"), number("time_y")},
                     {.pointSize = 12, .color = white});
        canvas.print(text("clock"), {100, 20}, {.pointSize = 10, .color = clock});
    } else if (id == u"redpacket-card") {
        canvas.PaintPicture(avatar, 5850, 2040, 750, 750);
        canvas.print(text("nickname"), {number("name_x"), number("name_y")},
                     {.pointSize = 15, .color = white});
        canvas.print(text("greeting"), {number("greeting_x"), number("greeting_y")},
                     {.pointSize = 12, .color = white});
        canvas.print(QStringLiteral("查看红包"), {number("greeting_x"), number("greeting_y") + 450},
                     {.pointSize = 11, .color = white});
        canvas.print(text("time"), {2930, 1500}, {.pointSize = 11, .color = white});
        canvas.print(text("time"), {100, 20}, {.pointSize = 10, .color = clock});
    } else if (id == u"redpacket-detail") {
        const QColor ink(37, 37, 37);
        canvas.print(text("nickname") + QStringLiteral("的红包"),
                     {number("name_x"), number("name_y")},
                     {.pointSize = 13, .color = QColor(48, 48, 48)});
        canvas.print(text("greeting"), {number("greeting_x"), number("greeting_y")},
                     {.pointSize = 11, .color = QColor(182, 182, 182)});
        canvas.print(
            text("expected_amount"), {number("amount_x"), number("amount_y")},
            {.font = QStringLiteral("方正正纤黑简体"), .pointSize = 50, .bold = true, .color = ink},
            LineEnd::StayOnLine);
        canvas.print(QStringLiteral("元"), {canvas.CurrentX, 5850},
                     {.pointSize = 13, .color = ink});
    } else if (id == u"wallet") {
        const TextStyle style{.pointSize = 35, .color = QColor(37, 37, 37)};
        const QString amount = text("expected_amount");
        canvas.print(amount, {(kCanvasOuterWidthTwips - canvas.textWidth(amount, style)) / 2, 4280},
                     style);
    }
    return canvas.Image();
}

// In the fixed places every screen draws, for realistic content too, what it always drew: the
// long name runs on, the greeting runs off, nothing is centred or shrunk.
TEST(CardsFlowFixed, RealisticContentDrawsAsItAlwaysDid) {
    const struct {
        const char* screen;
        Fields fields;
        const char* expectedAmount; ///< the amount as drawn
    } cases[] = {
        {"chat-transfer",
         {{QStringLiteral("partner"), kLongName},
          {QStringLiteral("amount"), QStringLiteral("999999999999")},
          {QStringLiteral("time"), QStringLiteral("2027年1月3日 晚上11:59")}},
         "￥999,999,999,999.00"},
        {"chat-transfer", {{QStringLiteral("partner"), QStringLiteral("Lily 丽丽")}}, "￥100.00"},
        {"pay-transfer",
         {{QStringLiteral("partner"), kLongName + QStringLiteral(" Consulting Ltd.")},
          {QStringLiteral("amount"), QStringLiteral("9999999999")},
          {QStringLiteral("time_x"), QStringLiteral("2000")}},
         "9,999,999,999.00"},
        {"redpacket-card",
         {{QStringLiteral("nickname"), kLongName},
          {QStringLiteral("greeting"), kLongGreeting},
          {QStringLiteral("greeting_y"), QStringLiteral("2400")}},
         ""},
        {"redpacket-detail",
         {{QStringLiteral("nickname"), kLongName},
          {QStringLiteral("greeting"), kLongGreeting},
          {QStringLiteral("amount"), QStringLiteral("200")},
          {QStringLiteral("sender_avatar"), QString()}},
         "200.00"},
        {"redpacket-detail",
         {{QStringLiteral("sender_avatar"), QString()},
          {QStringLiteral("amount"), QStringLiteral("999999999999")},
          {QStringLiteral("amount_x"), QStringLiteral("100")}},
         "999,999,999,999.00"},
        {"wallet",
         {{QStringLiteral("amount"), QStringLiteral("999999999999")}},
         "￥999,999,999,999.00"},
        {"wallet", {{QStringLiteral("amount"), QStringLiteral("1000")}}, "￥1,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.expectedAmount);
        Fields fields = c.fields;
        fields.append({kPlacementField, kFixedPlacement});
        const Rendered drawn = render(c.screen, fields);
        ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
        Composition expected = inputFor(test::screenNamed(c.screen), fields);
        expected.set(QStringLiteral("expected_amount"), QString::fromUtf8(c.expectedAmount));
        EXPECT_EQ(drawn.image, fixedReference(c.screen, expected));
    }
}

} // namespace
} // namespace pictavo
