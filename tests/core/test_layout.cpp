// Layout data: where each composer's texts and pictures landed, checked against the twips of
// their coordinate fields, against the ink on the picture, and through pictavo-cli --layout.

#include "artwork.h"
#include "layout_json.h"
#include "process_run.h"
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

/// Every field of the screen at its default, every picture field given a picture, and the
/// attachment a size, so that each item the screen can draw is drawn.
ScreenInput filledInput(const ScreenDef& screen, const QHash<QString, QString>& overrides = {}) {
    ScreenInput input = screen.withDefaults({});
    for (const FieldDef& field : screen.fields) {
        // A picture field gets a solid picture whatever its default, while a text field gets the
        // sample only when its default left it empty.
        if (field.kind == FieldKind::Picture)
            input.setPicture(field.name, test::solidPicture(QColor(200, 30, 90), 40, 40));
        else if (field.kind == FieldKind::Text && input.text(field.name).isEmpty())
            input.set(field.name, QStringLiteral("样例"));
    }
    input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("2000"));
    // Applied last, so a test's own value wins over the defaults, the sample text and the
    // attachment size.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        input.set(it.key(), it.value());
    return input;
}

// Replaces the caller's canvas with a new one on the screen's template, so that the caller can
// afterwards read the image, the bare template and the font measures from it. screenId must name a
// known screen, as the result of findScreen is dereferenced at once.
ComposeResult renderFilled(const QString& screenId, Canvas& canvas,
                           const QHash<QString, QString>& overrides = {}) {
    const ScreenDef& screen = *findScreen(screenId);
    canvas = Canvas(templatePicture(screen.templateName));
    return renderScreen(screen, filledInput(screen, overrides), canvas);
}

// Returns the first item of that name, or null. The pointer leads into the list, so the
// ComposeResult must outlive it and stay unchanged.
const LayoutItem* findItem(const QList<LayoutItem>& layout, const QString& name) {
    for (const LayoutItem& item : layout)
        if (item.name == name)
            return &item;
    return nullptr;
}

// An item placed by coordinate fields sits exactly where their twips say, at a value other
// than the default, and names those fields.
TEST(Layout, ItemsSitAtTheTwipsOfTheirCoordinateFields) {
    struct Case {
        const char* screen;
        const char* item;
        const char* xField;
        double x;
        const char* yField;
        double y;
    };
    // The field names are not always the item's own: nickname is placed by name_x and
    // transfer_time by time_x. Each position is a multiple of 15, so at 15 twips a pixel it falls
    // on a whole pixel, as 1605 / 15 = 107.
    const Case cases[] = {
        {"moments-detail", "name", "name_x", 1500, "name_y", 1605},
        {"moments-detail", "text", "text_x", 1215, "text_y", 2100},
        {"moments-detail", "attachment", "attachment_x", 1290, "attachment_y", 2790},
        {"moments-feed", "likers", "likers_x", 1800, "likers_y", 10500},
        {"moments-feed", "name", "name_x", 2100, "name_y", 3000},
        {"redpacket-detail", "nickname", "name_x", 2505, "name_y", 3900},
        {"redpacket-detail", "amount", "amount_x", 1005, "amount_y", 5100},
        {"redpacket-card", "greeting", "greeting_x", 2700, "greeting_y", 2400},
        {"pay-transfer", "transfer_time", "time_x", 2520, "time_y", 1620},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.item);
        Canvas canvas;
        const ComposeResult result =
            renderFilled(QString::fromLatin1(c.screen), canvas,
                         {{QString::fromLatin1(c.xField), QString::number(c.x)},
                          {QString::fromLatin1(c.yField), QString::number(c.y)}});
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
        const LayoutItem* item = findItem(result.layout, QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->xField, QString::fromLatin1(c.xField));
        EXPECT_EQ(item->yField, QString::fromLatin1(c.yField));
        // The box is in pixels and the field in twips, so the box is scaled back up before the two
        // are compared.
        EXPECT_DOUBLE_EQ(item->pixelBox().x() * kTwipsPerPixel, c.x);
        EXPECT_DOUBLE_EQ(item->pixelBox().y() * kTwipsPerPixel, c.y);
        EXPECT_GT(item->pixelBox().width(), 0);
        EXPECT_GT(item->pixelBox().height(), 0);
    }
}

TEST(Layout, AttachmentBoxIsItsSizeFieldsAndTextsUniteTheirLines) {
    Canvas canvas;
    const ComposeResult result =
        renderFilled(QStringLiteral("moments-detail"), canvas,
                     {{QStringLiteral("text"), QStringLiteral("第一行\n第二行\n第三行")}});
    const LayoutItem* attachment = findItem(result.layout, QStringLiteral("attachment"));
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->kind, LayoutItem::Kind::Picture);
    // The width and height are the 3000 by 2000 that filledInput sets; the corner at 1150, 2400 is
    // where the item lies when its coordinate fields are not overridden.
    EXPECT_EQ(attachment->twips, QRectF(1150, 2400, 3000, 2000));
    EXPECT_TRUE(attachment->fields.contains(QStringLiteral("attachment_width")));

    const LayoutItem* text = findItem(result.layout, QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, QStringLiteral("第一行\n第二行\n第三行"));
    // TextHeight follows the canvas's current font size, and later items may have left another
    // one, so the size is set before measuring. The box must then be three line heights tall, one
    // for each line of the text.
    canvas.FontSize = 11;
    EXPECT_NEAR(text->twips.height(), 3 * canvas.TextHeight(), 1e-6);

    // Likers close up: the second drawn box is one step right of the first.
    const LayoutItem* first = findItem(result.layout, QStringLiteral("liker0"));
    const LayoutItem* second = findItem(result.layout, QStringLiteral("liker1"));
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(second->twips.x() - first->twips.x(), 715);
    EXPECT_FALSE(first->movable());
}

// Every pixel that differs from the template lies in, or within antialiasing reach of, a
// recorded box: nothing is drawn without its item being listed.
TEST(Layout, EveryDrawnPixelLiesInARecordedBox) {
    // Goes through the whole list of screens, so a screen added there is checked here without a
    // new case.
    for (const ScreenDef& screen : allScreens()) {
        SCOPED_TRACE(screen.id.toStdString());
        Canvas canvas;
        const ComposeResult result = renderFilled(screen.id, canvas);
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
        // A screen that drew nothing and listed nothing would have no strays and pass, so an empty
        // layout is refused first.
        ASSERT_FALSE(result.layout.isEmpty());
        const QImage& drawn = canvas.Image();
        const QImage& bare = canvas.templatePicture();
        int strays = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) == bare.pixel(x, y))
                    continue;
                bool inside = false;
                // Each box is grown by 2 pixels on every side: one that runs from x = 100 to 200
                // accepts pixels from 98 to 202. Overlapping boxes do no harm, since one match is
                // enough.
                for (const LayoutItem& item : result.layout)
                    inside = inside || item.pixelBox().adjusted(-2, -2, 2, 2).contains(x, y);
                // Strays are counted and checked once, so a missing item gives one failure per
                // screen instead of one for every pixel.
                strays += inside ? 0 : 1;
            }
        EXPECT_EQ(strays, 0);
    }
}

TEST(Layout, RejectedRunHasNoLayoutAndClsForgetsThePreviousOne) {
    Canvas canvas;
    // The first run must leave a layout behind on this canvas; without it, the checks for
    // emptiness below would also pass on a canvas that had never been used.
    EXPECT_FALSE(renderFilled(QStringLiteral("wallet"), canvas).layout.isEmpty());
    // Built without withDefaults, so nothing fills in the empty amount and the run is rejected.
    ScreenInput empty;
    empty.set(QStringLiteral("amount"), QString());
    const ComposeResult rejected =
        renderScreen(*findScreen(QStringLiteral("wallet")), empty, canvas);
    EXPECT_FALSE(rejected.ok());
    EXPECT_TRUE(rejected.layout.isEmpty());
    canvas.Cls();
    EXPECT_TRUE(canvas.layout().isEmpty());
}

// A file that cannot be opened or parsed gives an empty object. The expectation does not stop the
// test, but the caller's comparisons then fail on empty strings and zeros.
QJsonObject readJson(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Returns the first item of that name, or an empty object, whose values read as an empty string or
// 0.
QJsonObject jsonItem(const QJsonObject& layout, const QString& name) {
    for (const QJsonValue& item : layout.value(QStringLiteral("items")).toArray())
        if (item.toObject().value(QStringLiteral("name")).toString() == name)
            return item.toObject();
    return {};
}

// Runs the program inside dir, so relative names such as one.png and two.json are resolved in the
// test's temporary folder.
test::ProcessRun runCli(const QString& dir, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral(PICTAVO_CLI), arguments);
    return test::finishRun(process);
}

// The command line writes the same layout, for one render and for batch lines; a bad request
// is refused.
TEST(Layout, CommandLineWritesLayoutBesideThePicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const test::ProcessRun single =
        runCli(dir.path(),
               {QStringLiteral("render"), QStringLiteral("redpacket-detail"),
                QStringLiteral("--set"), QStringLiteral("name_x=3000"), QStringLiteral("-o"),
                QStringLiteral("one.png"), QStringLiteral("--layout"), QStringLiteral("one.json")});
    ASSERT_EQ(single.exitCode, 0) << single.errors.toStdString();
    const QJsonObject one = readJson(dir.filePath(QStringLiteral("one.json")));
    EXPECT_EQ(one.value(QStringLiteral("screen")).toString(), QStringLiteral("redpacket-detail"));
    EXPECT_EQ(one.value(QStringLiteral("width")).toInt(), 450);
    EXPECT_EQ(one.value(QStringLiteral("height")).toInt(), 800);
    const QJsonObject nickname = jsonItem(one, QStringLiteral("nickname"));
    EXPECT_EQ(nickname.value(QStringLiteral("kind")).toString(), QStringLiteral("text"));
    EXPECT_EQ(nickname.value(QStringLiteral("x_field")).toString(), QStringLiteral("name_x"));
    // The JSON box is in pixels, at 15 twips each: name_x = 3000 has to come out as 200.
    EXPECT_DOUBLE_EQ(nickname[QStringLiteral("box")][QStringLiteral("x")].toDouble() * 15, 3000);
    // name_y was not set, so this is its default. 4040 / 15 is 269.33, not a whole pixel, so the
    // JSON has to keep the fraction for this to match.
    EXPECT_DOUBLE_EQ(nickname[QStringLiteral("box")][QStringLiteral("y")].toDouble() * 15, 4040);

    const QString avatar =
        test::writePicture(dir, QStringLiteral("avatar.png"), test::solidPicture(Qt::red, 30, 30));
    const QString batch = test::writeBytes(
        dir, QStringLiteral("jobs.jsonl"),
        QStringLiteral(R"({"screen":"pay-transfer","output":"two.png","avatar":"%1",)"
                       R"("layout":"two.json","time_y":"1800","scale":2})"
                       "\n"
                       R"({"screen":"wallet","output":"three.png","layout":7})"
                       "\n")
            .arg(avatar)
            .toUtf8());
    const test::ProcessRun batchRun =
        runCli(dir.path(), {QStringLiteral("render"), QStringLiteral("--batch"), batch});
    // One bad line makes the whole batch exit with 1, yet the good line before it is still carried
    // out: its layout file is read below.
    EXPECT_EQ(batchRun.exitCode, 1);
    EXPECT_TRUE(batchRun.errors.contains(QStringLiteral(":2: “layout”必须是文件名")))
        << batchRun.errors.toStdString();
    // A 2x picture has its boxes in its own pixels: twice the 1x ones.
    const QJsonObject two = readJson(dir.filePath(QStringLiteral("two.json")));
    EXPECT_EQ(two.value(QStringLiteral("width")).toInt(), 900);
    const QJsonObject time = jsonItem(two, QStringLiteral("transfer_time"));
    EXPECT_EQ(time.value(QStringLiteral("y_field")).toString(), QStringLiteral("time_y"));
    // 1800 twips are 120 pixels at 1x and 240 at 2x, and 240 * 15 / 2 leads back to 1800.
    EXPECT_DOUBLE_EQ(time[QStringLiteral("box")][QStringLiteral("y")].toDouble() * 15 / 2, 1800);

    const test::ProcessRun missing = runCli(
        dir.path(), {QStringLiteral("render"), QStringLiteral("wallet"), QStringLiteral("-o"),
                     QStringLiteral("w.png"), QStringLiteral("--layout")});
    // With --layout last there is no file name after it. That is a usage error with status 2,
    // unlike the 1 of a batch with a bad line, and it has to be found before the picture is
    // written.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("w.png"))));
}

} // namespace
} // namespace pictavo
