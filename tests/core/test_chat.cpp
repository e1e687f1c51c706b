// The chat conversation screen, checked through what it reports it drew: where each message
// landed, how wide its bubble is, what it refuses and how.

#include "artwork.h"
#include "composition_fields.h"
#include "layout_checks.h"
#include "process_run.h"
#include "render_session.h"
#include "screen.h"
#include "test_pictures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pictavo {
namespace {

constexpr double kTwips = kTwipsPerPixel;
// The page in pixels: the input bar's top, the gap the newest message keeps above it, the title
// bar's bottom, the widest bubble and the text's margins inside it.
constexpr double kInputBarTop = 748, kBottomGap = 14, kTitleBottom = 82;
constexpr double kMaxBubble = 272, kBubblePad = 12, kMinBubble = 40;

const ScreenDef& chat() {
    return *findScreen(QStringLiteral("chat"));
}

QJsonObject json(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_TRUE(document.isObject()) << error.errorString().toStdString() << text.toStdString();
    return document.object();
}

Composition fromJson(const QString& text) {
    Composition composition(chat().id);
    const FieldOutcome outcome = setJsonFields(composition, chat(), json(text));
    EXPECT_TRUE(outcome.ok()) << outcome.message.toStdString();
    return composition;
}

struct Drawn {
    ComposeResult result;
    QImage picture;

    /// The item of that name; a null one (empty box) when nothing was drawn under it.
    LayoutItem item(const QString& name) const {
        for (const LayoutItem& item : result.layout)
            if (item.name == name)
                return item;
        return {};
    }
    LayoutItem message(int index) const { return item(QStringLiteral("message%1").arg(index)); }
    QRectF pixels(const QString& name) const { return item(name).pixelBox(); }
};

Drawn render(const Composition& composition, int scale = 1) {
    Canvas canvas(templatePicture(chat().templateName, scale), scale);
    Drawn drawn{renderScreen(chat(), chat().withDefaults(composition), canvas), {}};
    drawn.picture = canvas.Image();
    return drawn;
}

/// A conversation of `messages` (JSON objects, comma-separated) with everyone's avatar.
QString conversation(const QString& messages, const QString& extra = {}) {
    return QStringLiteral(R"({"partner":"小鲸",%1"messages":[%2]})").arg(extra, messages);
}

QString textMessage(const QString& from, const QString& text) {
    return QStringLiteral(R"({"from":"%1","kind":"text","text":"%2"})").arg(from, text);
}

/// Every kind of message at least once, in a group with two members.
QString mixedGroupChat() {
    return conversation(
        QStringLiteral(
            R"({"kind":"time","text":"昨天 09:15"},)"
            R"({"from":"李雷","kind":"text","text":"周六早上七点在山脚集合，别迟到哦😄"},)"
            R"({"from":"me","kind":"text","text":"收到"},)"
            R"({"from":"韩梅梅","kind":"voice","seconds":23,"unread":true},)"
            R"({"from":"me","kind":"picture","picture":"%1"},)"
            R"({"from":"partner","kind":"redpacket","greeting":"爬山加油","state":"opened"},)"
            R"({"kind":"system","text":"你领取了小鲸的红包"},)"
            R"({"from":"me","kind":"transfer","amount":"88","state":"expired"},)"
            R"({"from":"李雷","kind":"picture","picture":"%2"},)"
            R"({"kind":"system","text":"你撤回了一条消息"})"),
        QStringLiteral(R"("group":"周末爬山群","members":[{"name":"李雷"},{"name":"韩梅梅"}],)"));
}

class ChatScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        wide_ = test::writePicture(dir_, QStringLiteral("wide.png"),
                                   test::solidPicture(Qt::darkCyan, 640, 480));
        tall_ = test::writePicture(dir_, QStringLiteral("tall.png"),
                                   test::solidPicture(Qt::darkMagenta, 400, 700));
    }

    /// The group chat on a long page, every message drawn.
    Composition group() const {
        Composition composition = fromJson(mixedGroupChat().arg(wide_, tall_));
        composition.set(QStringLiteral("long_screenshot"), QStringLiteral("true"));
        return composition;
    }

    QTemporaryDir dir_;
    QString wide_, tall_;
};

// Every message's own box, its avatar and its sender's name stay clear of every other
// message's, whatever the kinds next to each other, in a group and one to one.
TEST_F(ChatScreen, MessagesNeverOverlap) {
    const Composition chats[] = {
        group(),
        fromJson(conversation(textMessage(QStringLiteral("partner"), QStringLiteral("在吗")) +
                              u',' + textMessage(QStringLiteral("me"), QStringLiteral("在")) +
                              QStringLiteral(R"(,{"from":"me","kind":"voice","seconds":60},)"
                                             R"({"from":"partner","kind":"transfer","amount":"5"},)"
                                             R"({"kind":"time","text":"晚上7:28"})"))),
    };
    for (const Composition& composition : chats) {
        const Drawn drawn = render(composition);
        ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
        // Each message's parts, by the message they belong to.
        QList<std::pair<int, LayoutItem>> parts;
        for (const LayoutItem& item : drawn.result.layout) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral(R"(^message(\d+)(_avatar|_name)?$)"))
                    .match(item.name);
            if (match.hasMatch())
                parts.append({match.captured(1).toInt(), item});
        }
        ASSERT_GE(parts.size(), 9);
        for (const auto& [index, item] : parts)
            for (const auto& [other, otherItem] : parts)
                if (index < other)
                    EXPECT_FALSE(layout_checks::overlap(item.twips, otherItem.twips))
                        << layout_checks::describe(item).toStdString() << " meets "
                        << layout_checks::describe(otherItem).toStdString();
        // Texts stay clear of each other and of the pictures (a text on its own bubble is a
        // fill, which is not compared).
        EXPECT_EQ(layout_checks::layoutProblems(
                      drawn.result.layout, {},
                      QRectF(0, 0, 450 * kTwips, drawn.picture.height() * kTwips)),
                  QStringList());
    }
}

// A bubble is as wide as its widest line and its margins, never narrower than the least
// bubble; a text too long for one line wraps at the widest bubble.
TEST_F(ChatScreen, TextBubbleWidthFollowsItsTextUpToTheWidest) {
    const struct {
        const char* text;
        bool wraps;
    } cases[] = {
        {"嗯", false},
        {"好呀", false},
        {"今晚一起吃饭吗？", false},
        {"Are you free tonight?", false},
        {"今晚七点半在老地方见，我先去占座位，你下班了直接过来就好，别忘了带伞🌂", true},
        {"Let us meet at the usual place at half past seven, I will keep a table for us", true},
    };
    double last = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const char* from : {"me", "partner"}) {
            const Drawn drawn = render(fromJson(
                conversation(textMessage(QString::fromLatin1(from), QString::fromUtf8(c.text)))));
            ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
            const LayoutItem text = drawn.item(QStringLiteral("message0_text"));
            const QRectF bubble = drawn.message(0).pixelBox();
            ASSERT_FALSE(bubble.isEmpty());
            EXPECT_EQ(text.text.contains(u'\n'), c.wraps) << text.text.toStdString();
            // The tail adds its 7 px on the sender's side.
            const double width = bubble.width() - 7;
            if (c.wraps) {
                EXPECT_LE(width, kMaxBubble + 0.01);
                EXPECT_GT(width, kMaxBubble - 30);
            } else {
                EXPECT_NEAR(width, std::max(kMinBubble, text.pixelBox().width() + 2 * kBubblePad),
                            0.01);
            }
            // The text sits inside its bubble.
            EXPECT_TRUE(bubble.contains(text.pixelBox())) << text.text.toStdString();
            if (std::strcmp(from, "me") == 0) {
                EXPECT_GE(width, last);
                last = width;
            }
        }
    }
}

// Whatever kind comes last, it ends just above the input bar; earlier messages that no longer
// fit are not drawn, and the title bar covers the one that scrolls under it.
TEST_F(ChatScreen, NewestMessageSitsJustAboveTheInputBar) {
    const QString last[] = {
        textMessage(QStringLiteral("me"), QStringLiteral("晚安")),
        QStringLiteral(R"({"from":"partner","kind":"voice","seconds":3})"),
        QStringLiteral(R"({"from":"me","kind":"picture","picture":"%1"})").arg(tall_),
        QStringLiteral(R"({"from":"me","kind":"transfer","amount":"520","state":"received"})"),
        QStringLiteral(R"({"from":"partner","kind":"redpacket"})"),
        QStringLiteral(R"({"kind":"time","text":"晚上7:28"})"),
        QStringLiteral(R"({"kind":"system","text":"以下为新消息"})"),
    };
    QStringList earlier;
    for (int i = 0; i < 30; ++i)
        earlier << textMessage(i % 2 ? QStringLiteral("me") : QStringLiteral("partner"),
                               QStringLiteral("第%1条").arg(i));
    for (const QString& newest : last) {
        SCOPED_TRACE(newest.toStdString());
        const Drawn drawn = render(fromJson(conversation(earlier.join(u',') + u',' + newest)));
        ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
        const LayoutItem item = drawn.message(30);
        ASSERT_FALSE(item.twips.isEmpty());
        // The avatar is taller than a one-line bubble: the message ends where the lower ends.
        const double bottom = std::max(item.pixelBox().bottom(),
                                       drawn.pixels(QStringLiteral("message30_avatar")).bottom());
        // A notice's lines end within the whole pixel its place is rounded to.
        EXPECT_NEAR(bottom, kInputBarTop - kBottomGap, 1.0);
        EXPECT_LE(bottom, kInputBarTop - kBottomGap + 0.01);
        // The oldest scrolled out of sight: nothing of it is drawn.
        EXPECT_TRUE(drawn.message(0).twips.isEmpty());
        EXPECT_TRUE(drawn.item(QStringLiteral("message0_text")).twips.isEmpty());
        // The first one shown starts under the title bar, and the title bar is drawn over it.
        int first = 1;
        while (drawn.message(first).twips.isEmpty())
            ++first;
        EXPECT_LT(drawn.message(first).pixelBox().top(), kTitleBottom + 60);
        const QImage bare = templatePicture(chat().templateName);
        EXPECT_EQ(drawn.picture.copy(0, 20, 60, 60), bare.copy(0, 20, 60, 60));
    }
}

// With the long-screenshot choice the page grows to hold every message, the first just under
// the title bar and the last above the input bar, at every scale; a short chat stays a screen.
TEST_F(ChatScreen, LongScreenshotGrowsThePageToHoldEveryMessage) {
    QStringList messages;
    for (int i = 0; i < 30; ++i)
        messages << textMessage(i % 2 ? QStringLiteral("me") : QStringLiteral("partner"),
                                QStringLiteral("第%1条").arg(i));
    const QString longChat =
        conversation(messages.join(u','), QStringLiteral(R"("long_screenshot":true,)"));
    const Drawn one = render(fromJson(longChat));
    ASSERT_TRUE(one.result.ok()) << one.result.prompt.toStdString();
    const int height = one.picture.height();
    EXPECT_GT(height, 1400);
    EXPECT_EQ(one.picture.width(), 450);
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(one.message(i).twips.isEmpty()) << i;
    EXPECT_NEAR(one.pixels(QStringLiteral("message0_avatar")).top(), kTitleBottom + kBottomGap,
                0.01);
    EXPECT_NEAR(one.pixels(QStringLiteral("message29_avatar")).bottom(), height - 52 - kBottomGap,
                0.01);
    // The input bar moved to the bottom of the page with the template's own pixels.
    const QImage bare = templatePicture(chat().templateName);
    EXPECT_EQ(one.picture.copy(0, height - 52, 450, 52), bare.copy(0, 748, 450, 52));

    const Drawn three = render(fromJson(longChat), 3);
    EXPECT_EQ(three.picture.size(), QSize(1350, 3 * height));
    EXPECT_EQ(three.result.layout.size(), one.result.layout.size());
    for (qsizetype i = 0; i < one.result.layout.size(); ++i)
        EXPECT_EQ(three.result.layout[i].twips, one.result.layout[i].twips);

    // The same canvas draws a screen again when the choice is off.
    Canvas canvas(templatePicture(chat().templateName));
    ASSERT_TRUE(renderScreen(chat(), chat().withDefaults(fromJson(longChat)), canvas).ok());
    ASSERT_EQ(canvas.Image().height(), height);
    Composition shortChat = fromJson(longChat);
    shortChat.set(QStringLiteral("long_screenshot"), QStringLiteral("false"));
    ASSERT_TRUE(renderScreen(chat(), chat().withDefaults(shortChat), canvas).ok());
    EXPECT_EQ(canvas.Image(), render(shortChat).picture);
    EXPECT_EQ(canvas.Image().size(), QSize(450, 800));
}

// A picture keeps its proportion at the thumbnail size; a voice bubble widens with its seconds.
TEST_F(ChatScreen, PicturesKeepTheirProportionAndVoiceBubblesGrow) {
    const struct {
        QSize picture;
        QSizeF thumbnail;
        bool cut;
    } pictures[] = {
        {{640, 480}, {160, 120}, false},
        {{400, 700}, {91, 160}, false},
        {{300, 300}, {160, 160}, false},
        // A very narrow panorama is cut to the shortest side rather than squeezed.
        {{2000, 100}, {160, 48}, true},
    };
    for (const auto& c : pictures) {
        // Green with a red band down its left tenth: a cut picture loses the band.
        QImage picture = test::solidPicture(Qt::darkGreen, c.picture.width(), c.picture.height());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 10; ++x)
                picture.setPixel(x, y, QColor(Qt::red).rgb());
        const QString path = test::writePicture(
            dir_, QStringLiteral("p%1x%2.png").arg(c.picture.width()).arg(c.picture.height()),
            picture);
        const Drawn drawn = render(fromJson(conversation(
            QStringLiteral(R"({"from":"me","kind":"picture","picture":"%1"})").arg(path))));
        ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
        EXPECT_EQ(drawn.message(0).kind, LayoutItem::Kind::Picture);
        EXPECT_EQ(drawn.message(0).pixelBox().size(), c.thumbnail) << c.picture.width();
        // Rounded corners: the corner pixel keeps the background, the middle is the picture.
        const QRect box = drawn.message(0).pixelBox().toRect();
        EXPECT_EQ(drawn.picture.pixel(box.topLeft()), QColor(0xED, 0xED, 0xED).rgb());
        EXPECT_EQ(drawn.picture.pixel(box.center()), QColor(Qt::darkGreen).rgb());
        const QColor left = drawn.picture.pixel(box.left() + 2, box.center().y());
        EXPECT_EQ(left.red() > left.green(), !c.cut) << c.picture.width();
    }

    double last = 0;
    for (const int seconds : {1, 2, 12, 30, 59, 60}) {
        const Drawn drawn = render(fromJson(conversation(
            QStringLiteral(R"({"from":"partner","kind":"voice","seconds":%1})").arg(seconds))));
        ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
        const double width = drawn.message(0).pixelBox().width();
        EXPECT_GT(width, last) << seconds;
        last = width;
        EXPECT_EQ(drawn.item(QStringLiteral("message0_seconds")).text,
                  QStringLiteral("%1″").arg(seconds));
    }
    EXPECT_NEAR(last, 220 + 7, 0.01);
}

// A picture keeps its colours whatever its pixels are stored as: a two-colour or palette PNG, as
// small avatars often are, must not come out dithered to black and white.
TEST_F(ChatScreen, AvatarsAndPicturesKeepTheirColoursInEveryPixelFormat) {
    const QColor green(0x2E, 0x8B, 0x57);
    const auto withPalette = [&](QImage::Format format) {
        QImage picture(120, 120, format);
        picture.setColorTable({green.rgb(), QColor(Qt::white).rgb()});
        picture.fill(0);
        return picture;
    };
    const struct {
        const char* what;
        QImage picture;
    } cases[] = {
        {"1-bit palette", withPalette(QImage::Format_Mono)},
        {"8-bit palette", withPalette(QImage::Format_Indexed8)},
        {"RGB", test::solidPicture(green, 120, 120)},
        {"RGB with alpha",
         test::solidPicture(green, 120, 120).convertToFormat(QImage::Format_ARGB32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path =
            test::writePicture(dir_, QStringLiteral("%1.png").arg(c.what), c.picture);
        const Drawn drawn = render(fromJson(conversation(
            QStringLiteral(R"({"from":"me","kind":"picture","picture":"%1"})").arg(path),
            QStringLiteral(R"("self_avatar":"%1",)").arg(path))));
        ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
        for (const char* item : {"message0", "message0_avatar"}) {
            const QRect box = drawn.pixels(QString::fromLatin1(item)).toRect();
            ASSERT_FALSE(box.isEmpty()) << item;
            EXPECT_EQ(QColor(drawn.picture.pixel(box.center())).name(), green.name()) << item;
            EXPECT_EQ(QColor(drawn.picture.pixel(box.center() + QPoint(1, 1))).name(), green.name())
                << item;
        }
    }
}

// The title bar and the texts of a group: the member count, names above others' bubbles.
TEST_F(ChatScreen, GroupShowsItsCountAndItsMembersNames) {
    const Drawn drawn = render(group());
    ASSERT_TRUE(drawn.result.ok()) << drawn.result.prompt.toStdString();
    EXPECT_EQ(drawn.item(QStringLiteral("title")).text, QStringLiteral("周末爬山群(3)"));
    EXPECT_EQ(drawn.item(QStringLiteral("message1_name")).text, QStringLiteral("李雷"));
    EXPECT_EQ(drawn.item(QStringLiteral("message3_name")).text, QStringLiteral("韩梅梅"));
    EXPECT_EQ(drawn.item(QStringLiteral("message5_name")).text, QStringLiteral("小鲸"));
    // Mine carry no name.
    EXPECT_TRUE(drawn.item(QStringLiteral("message2_name")).twips.isEmpty());
    // The name stands above its bubble, at its left edge.
    const QRectF name = drawn.pixels(QStringLiteral("message1_name"));
    const QRectF bubble = drawn.message(1).pixelBox();
    EXPECT_LE(name.bottom(), bubble.top() + 0.01);
    EXPECT_NEAR(name.left(), bubble.left() + 7, 0.01);
    // Cards say their state.
    EXPECT_EQ(drawn.item(QStringLiteral("message5_state")).text, QStringLiteral("已领取"));
    EXPECT_EQ(drawn.item(QStringLiteral("message7_text")).text, QStringLiteral("已过期"));
    EXPECT_EQ(drawn.item(QStringLiteral("message7_amount")).text, QStringLiteral("￥88.00"));
    // The bubble's item names the fields of its row, so that a click leads to it.
    EXPECT_EQ(drawn.message(3).fields, QStringList({"message3_from", "message3_kind",
                                                    "message3_seconds", "message3_unread"}));

    Composition counted = group();
    counted.set(QStringLiteral("member_count"), QStringLiteral("12"));
    EXPECT_EQ(render(counted).item(QStringLiteral("title")).text, QStringLiteral("周末爬山群(12)"));
    counted.set(QStringLiteral("typing"), QStringLiteral("true"));
    EXPECT_EQ(render(counted).item(QStringLiteral("title")).text, QStringLiteral("对方正在输入…"));
}

struct RefusedCase {
    const char* messages; ///< the conversation's messages, as JSON
    const char* prompt;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.messages;
}

class ChatRefuses : public ::testing::TestWithParam<RefusedCase> {};

// What a message's kind needs, and who may send it, named by the message's place and field.
TEST_P(ChatRefuses, NamingTheMessage) {
    const RefusedCase c = GetParam();
    const Drawn drawn = render(
        fromJson(conversation(QString::fromUtf8(c.messages),
                              QStringLiteral(R"("group":"群","members":[{"name":"李雷"}],)"))));
    EXPECT_EQ(drawn.result.prompt, QString::fromUtf8(c.prompt));
    EXPECT_EQ(drawn.result.badValue, *c.prompt != 0);
    if (*c.prompt)
        EXPECT_TRUE(drawn.result.layout.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChatRefuses,
    ::testing::Values(
        RefusedCase{R"({"from":"me","kind":"gif"})",
                    "第 1 条消息（message0_kind）：没有“gif”这种消息；可用 text、picture、voice、"
                    "transfer、redpacket、time、system"},
        RefusedCase{R"({"kind":"time","text":"9:00"},{"from":"韩梅梅","text":"嗨"})",
                    "第 2 条消息（message1_from）：没有发送者“韩梅梅”；可用 me、partner "
                    "或群成员的名字"},
        RefusedCase{R"({"kind":"text","text":"嗨"})",
                    "第 1 条消息（message0_from）：缺少发送者（me、partner 或群成员的名字）"},
        RefusedCase{R"({"from":"me","kind":"text"})", "第 1 条消息（message0_text）：缺少文字"},
        RefusedCase{R"({"kind":"time"})", "第 1 条消息（message0_text）：缺少文字"},
        RefusedCase{R"({"kind":"system","text":""})", "第 1 条消息（message0_text）：缺少文字"},
        RefusedCase{R"({"from":"me","kind":"picture"})",
                    "第 1 条消息（message0_picture）：缺少图片"},
        RefusedCase{R"({"from":"me","kind":"voice"})",
                    "第 1 条消息（message0_seconds）：语音的秒数须是 1 到 60 之间的整数"},
        RefusedCase{R"({"from":"me","kind":"voice","seconds":61})",
                    "第 1 条消息（message0_seconds）：语音的秒数须是 1 到 60 之间的整数"},
        RefusedCase{R"({"from":"me","kind":"voice","seconds":2.5})",
                    "第 1 条消息（message0_seconds）：语音的秒数须是 1 到 60 之间的整数"},
        RefusedCase{R"({"from":"me","kind":"transfer"})",
                    "第 1 条消息（message0_amount）：缺少金额"},
        RefusedCase{R"({"from":"me","kind":"transfer","amount":"0.001"})",
                    "第 1 条消息（message0_amount）：金额不得小于0.01"},
        RefusedCase{R"({"from":"me","kind":"transfer","amount":"1234567890123"})",
                    "第 1 条消息（message0_amount）：位数不得超过12位"},
        RefusedCase{R"({"from":"me","kind":"transfer","amount":"5","state":"opened"})",
                    "第 1 条消息（message0_state）：转账没有“opened”这种状态；可用 sent、"
                    "received、expired"},
        RefusedCase{R"({"from":"me","kind":"redpacket","state":"received"})",
                    "第 1 条消息（message0_state）：红包没有“received”这种状态；可用 sent、"
                    "opened、expired"},
        // Each kind with what it needs is drawn; a missing kind is a text.
        RefusedCase{R"({"from":"李雷","text":"嗨"},{"from":"partner","kind":"voice","seconds":60},)"
                    R"({"from":"me","kind":"transfer","amount":"5","state":"received"},)"
                    R"({"from":"me","kind":"redpacket","state":"opened"},)"
                    R"({"kind":"system","text":"以下为新消息"})",
                    ""}));

// A key that no message has is named with the message it is in.
TEST(ChatFields, AnUnknownKeyNamesItsMessage) {
    Composition composition(chat().id);
    const FieldOutcome outcome = setJsonFields(
        composition, chat(),
        json(conversation(QStringLiteral(R"({"from":"me","text":"a"},{"from":"me","txt":"b"})"))));
    EXPECT_EQ(outcome.problem, FieldProblem::UnknownField);
    EXPECT_EQ(outcome.message, QStringLiteral("列表“messages”的第 2 项：没有字段“txt”"));
}

TEST(ChatLimits, FiveHundredMessagesAreDrawnAndOneMoreIsRefused) {
    Composition composition(chat().id);
    for (int i = 0; i < 500; ++i) {
        composition.set(QStringLiteral("message%1_from").arg(i), QStringLiteral("me"));
        composition.set(QStringLiteral("message%1_text").arg(i), QStringLiteral("嗯"));
    }
    EXPECT_TRUE(render(composition).result.ok());
    composition.set(QStringLiteral("message500_kind"), QStringLiteral("time"));
    const Drawn refused = render(composition);
    EXPECT_EQ(refused.result.prompt, QStringLiteral("消息最多 500 条，这里有 501 条"));
    EXPECT_TRUE(refused.result.badValue);
}

/// Runs pictavo-cli in `dir` with `arguments`.
test::ProcessRun cli(const QTemporaryDir& dir, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(PICTAVO_CLI), arguments);
    return test::finishRun(process);
}

QByteArray fileBytes(const QTemporaryDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The conversation of a JSON file, the same by --set, on a batch line and through a composition
// file, gives the same bytes; a bad message is a usage error.
TEST_F(ChatScreen, EveryRouteDrawsTheSameConversation) {
    test::writePicture(dir_, QStringLiteral("me.png"), test::solidPicture(Qt::blue, 80, 80));
    test::writePicture(dir_, QStringLiteral("menu.jpg"), test::solidPicture(Qt::yellow, 640, 480));
    const QByteArray fields =
        R"({"partner":"小鲸","self_avatar":"me.png","messages":[)"
        R"({"kind":"time","text":"晚上7:28"},)"
        R"({"from":"partner","kind":"text","text":"在吗？今晚一起吃饭🍜"},)"
        R"({"from":"me","kind":"picture","picture":"menu.jpg"},)"
        R"({"from":"partner","kind":"voice","seconds":12},)"
        R"({"from":"me","kind":"transfer","amount":"520","state":"received"}]})";
    writeText(dir_, QStringLiteral("conv.json"), fields);
    ASSERT_EQ(cli(dir_, {"render", "chat", "--fields", "conv.json", "-o", "json.png"}).exitCode, 0);

    const QStringList sets = {"message0_kind=time",        "message0_text=晚上7:28",
                              "message1_from=partner",     "message1_text=在吗？今晚一起吃饭🍜",
                              "message2_from=me",          "message2_kind=picture",
                              "message2_picture=menu.jpg", "message3_from=partner",
                              "message3_kind=voice",       "message3_seconds=12",
                              "message4_from=me",          "message4_kind=transfer",
                              "message4_amount=520",       "message4_state=received",
                              "self_avatar=me.png"};
    QStringList setArguments = {"render", "chat", "-o", "set.png"};
    for (const QString& set : sets)
        setArguments << "--set" << set;
    ASSERT_EQ(cli(dir_, setArguments).exitCode, 0);

    QJsonObject line = json(QString::fromUtf8(fields));
    line.insert(QStringLiteral("screen"), QStringLiteral("chat"));
    line.insert(QStringLiteral("output"), QStringLiteral("batch.png"));
    writeText(dir_, QStringLiteral("jobs.jsonl"),
              QJsonDocument(line).toJson(QJsonDocument::Compact));
    ASSERT_EQ(cli(dir_, {"render", "--batch", "jobs.jsonl"}).exitCode, 0);

    ASSERT_EQ(
        cli(dir_, {"compose", "chat", "--fields", "conv.json", "-o", "conv.pictavo"}).exitCode, 0);
    ASSERT_EQ(cli(dir_, {"render", "conv.pictavo", "-o", "file.png"}).exitCode, 0);

    const QByteArray picture = fileBytes(dir_, QStringLiteral("json.png"));
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_TRUE(picture == fileBytes(dir_, QStringLiteral("set.png")));
    EXPECT_TRUE(picture == fileBytes(dir_, QStringLiteral("batch.png")));
    EXPECT_TRUE(picture == fileBytes(dir_, QStringLiteral("file.png")));
    // The messages are drawn: without the last one the picture differs.
    ASSERT_EQ(cli(dir_, {"render", "chat", "--fields", "conv.json", "--set",
                         "message4_kind=", "--set", "message4_text=好", "-o", "other.png"})
                  .exitCode,
              0);
    EXPECT_FALSE(picture == fileBytes(dir_, QStringLiteral("other.png")));

    const test::ProcessRun bad = cli(dir_, {"render", "chat", "--fields", "conv.json", "--set",
                                            "message3_seconds=0", "-o", "bad.png"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.errors.contains(QStringLiteral("message3_seconds")))
        << bad.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("bad.png"))));
}

// A long page is written at its own height, not squeezed into a screen.
TEST_F(ChatScreen, ALongPageIsSavedAtItsHeight) {
    QStringList messages;
    for (int i = 0; i < 40; ++i)
        messages << QStringLiteral(R"({"from":"me","text":"%1"})").arg(i);
    writeText(
        dir_, QStringLiteral("long.json"),
        conversation(messages.join(u','), QStringLiteral(R"("long_screenshot":true,)")).toUtf8());
    ASSERT_EQ(cli(dir_, {"render", "chat", "--fields", "long.json", "--scale", "2", "-o",
                         "long.png", "--layout", "long_layout.json"})
                  .exitCode,
              0);
    const QImage saved(dir_.filePath(QStringLiteral("long.png")));
    const Drawn drawn = render(
        fromJson(conversation(messages.join(u','), QStringLiteral(R"("long_screenshot":true,)"))),
        2);
    EXPECT_EQ(saved.size(), drawn.picture.size());
    EXPECT_GT(saved.height(), 2 * 800);
    const QJsonObject layout =
        QJsonDocument::fromJson(fileBytes(dir_, "long_layout.json")).object();
    EXPECT_EQ(layout.value(QStringLiteral("height")).toInt(), saved.height());
}

} // namespace
} // namespace pictavo

namespace pictavo {
namespace {

// The example of the manual as it stands: drawn, and its layout lists every message with the
// texts it shows and the fields of its row.
TEST_F(ChatScreen, TheManualsExampleListsEveryMessageInItsLayout) {
    for (const char* name : {"me.png", "whale.png"})
        test::writePicture(dir_, QString::fromLatin1(name), test::solidPicture(Qt::blue, 80, 80));
    test::writePicture(dir_, QStringLiteral("menu.jpg"), test::solidPicture(Qt::yellow, 640, 480));
    writeText(dir_, QStringLiteral("conv.json"),
              R"({ "partner": "小鲸", "self_avatar": "me.png", "partner_avatar": "whale.png",
  "messages": [
    {"kind": "time", "text": "晚上7:28"},
    {"from": "partner", "kind": "text", "text": "在吗？今晚一起吃饭🍜"},
    {"from": "me", "kind": "text", "text": "好呀"},
    {"from": "me", "kind": "picture", "picture": "menu.jpg"},
    {"from": "partner", "kind": "voice", "seconds": 12},
    {"from": "me", "kind": "transfer", "amount": "520", "state": "received"},
    {"from": "partner", "kind": "redpacket", "greeting": "恭喜发财，大吉大利", "state": "opened"},
    {"kind": "system", "text": "你撤回了一条消息"} ] })");
    const test::ProcessRun run = cli(dir_, {"render", "chat", "--fields", "conv.json", "-o",
                                            "conv.png", "--layout", "conv.json.out"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray items =
        QJsonDocument::fromJson(fileBytes(dir_, QStringLiteral("conv.json.out")))
            .object()
            .value(QStringLiteral("items"))
            .toArray();
    QMap<QString, QJsonObject> byName;
    for (const QJsonValue& item : items)
        byName.insert(item[QStringLiteral("name")].toString(), item.toObject());
    const struct {
        const char* name;
        const char* kind;
        const char* text; ///< null: no text to check
    } expected[] = {
        {"message0", "fill", nullptr},
        {"message0_text", "text", "晚上7:28"},
        {"message1", "fill", nullptr},
        {"message1_text", "text", "在吗？今晚一起吃饭🍜"},
        {"message1_avatar", "picture", nullptr},
        {"message2_text", "text", "好呀"},
        {"message3", "picture", nullptr},
        {"message4", "fill", nullptr},
        {"message4_seconds", "text", "12″"},
        {"message5", "fill", nullptr},
        {"message5_text", "text", "已收钱"},
        {"message5_amount", "text", "￥520.00"},
        {"message6", "fill", nullptr},
        {"message6_greeting", "text", "恭喜发财，大吉大利"},
        {"message6_state", "text", "已领取"},
        {"message7", "text", "你撤回了一条消息"},
        {"title", "text", "小鲸"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(byName.contains(QString::fromLatin1(e.name)));
        const QJsonObject item = byName.value(QString::fromLatin1(e.name));
        EXPECT_EQ(item[QStringLiteral("kind")].toString(), QString::fromLatin1(e.kind));
        if (e.text)
            EXPECT_EQ(item[QStringLiteral("text")].toString(), QString::fromUtf8(e.text));
    }
    EXPECT_EQ(byName.value(QStringLiteral("message3"))[QStringLiteral("fields")].toArray(),
              QJsonArray({"message3_from", "message3_kind", "message3_picture"}));
}

// A mock-up's mark crosses the middle of a long page, not its first screen.
TEST_F(ChatScreen, ALongPagesMarkCrossesItsMiddle) {
    QStringList messages;
    for (int i = 0; i < 40; ++i)
        messages << QStringLiteral(R"({"from":"me","text":"%1"})").arg(i);
    const Composition longChat = chat().withDefaults(
        fromJson(conversation(messages.join(u','), QStringLiteral(R"("long_screenshot":true,)"))));
    RenderSession session;
    const Rendering bare = session.render(chat(), longChat);
    ASSERT_TRUE(bare.ok());
    const QImage plain = *bare.picture;
    ASSERT_GT(plain.height(), 1600);
    session.setWatermark(QStringLiteral("示例"));
    const Rendering marked = session.render(chat(), longChat);
    ASSERT_TRUE(marked.ok());
    const QRect mark = test::changedBox(plain, *marked.picture);
    ASSERT_FALSE(mark.isEmpty());
    EXPECT_NEAR(mark.center().y(), plain.height() / 2, 3);
}

// `pictavo-cli screens` tells the conversation's lists and every key a message takes.
TEST(ChatFields, TheScreensListTellsTheMessagesAndTheirKeys) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zh_CN"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PICTAVO_CLI), {QStringLiteral("screens")});
    ASSERT_EQ(test::finishRun(process).exitCode, 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const qsizetype start = out.indexOf(QStringLiteral("\nchat  (聊天对话)\n"));
    ASSERT_GE(start, 0) << out.toStdString();
    const QString chatPart = out.mid(start);
    EXPECT_TRUE(chatPart.contains(QStringLiteral("\n    messages  [列表]  至多 500 项，全部画出")));
    EXPECT_TRUE(chatPart.contains(QStringLiteral("\n    members  [列表]  至多 500 项，全部画出")));
    for (const char* key :
         {"from", "kind", "text", "picture", "seconds", "unread", "amount", "state", "greeting"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(chatPart.contains(QStringLiteral("\n        %1  [").arg(QLatin1String(key))));
        EXPECT_TRUE(chatPart.contains(QStringLiteral("messageN_") + QLatin1String(key)));
    }
}

} // namespace
} // namespace pictavo
