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
#include <cmath>
#include <gtest/gtest.h>

namespace pictavo {
namespace {

/// Placed at the coordinates as typed.
const Composition kFixedPlaces({{kPlacementField, kFixedPlacement}});

/// Every field of the screen at its default, every picture field given a picture, and the
/// attachment a size, so that each item the screen can draw is drawn; in fixed places.
Composition filledInput(const ScreenDef& screen, const QHash<QString, QString>& overrides = {}) {
    // Starts from the defaults with fixed placement, so a coordinate override is the place itself
    // and not a shift.
    Composition input = screen.withDefaults(kFixedPlaces);
    for (const FieldDef& field : shownFields(screen)) {
        // Picture fields get a picture whatever they held, while texts are filled only when empty,
        // so defaults stay as they are.
        if (field.kind == FieldKind::Picture)
            input.setPicture(field.name, test::solidPicture(QColor(200, 30, 90), 40, 40));
        else if (field.kind == FieldKind::Text && input.text(field.name).isEmpty())
            input.set(field.name, QStringLiteral("样例"));
    }
    // Set on every screen, whether or not it has an attachment.
    input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("2000"));
    // Applied last, so an override wins over the defaults, the filler text and the attachment
    // size. An empty override can therefore blank a field again.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        input.set(it.key(), it.value());
    return input;
}

ComposeResult renderFilled(const QString& screenId, Canvas& canvas,
                           const QHash<QString, QString>& overrides = {}) {
    // The result of findScreen is used without a check, so the id has to be that of a known
    // screen.
    const ScreenDef& screen = *findScreen(screenId);
    // Replaces the caller's canvas with a fresh one on the screen's template, so the caller can
    // look at the picture and the template after the run.
    canvas = Canvas(templatePicture(screen.templateName));
    return renderScreen(screen, filledInput(screen, overrides), canvas);
}

// Gives the first item of that name, or null. The pointer leads into the caller's list and is good
// only while that list lives unchanged.
const LayoutItem* findItem(const QList<LayoutItem>& layout, const QString& name) {
    for (const LayoutItem& item : layout)
        if (item.name == name)
            return &item;
    return nullptr;
}

// An item placed by coordinate fields sits exactly where their twips say, at a value other
// than the default, and names those fields.
TEST(Layout, ItemsSitAtTheTwipsOfTheirCoordinateFields) {
    // One item, the two fields that place it, and the values to give them in twips.
    struct Case {
        const char* screen;
        const char* item;
        const char* xField;
        double x;
        const char* yField;
        double y;
    };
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
        // Both coordinates are overridden in one run. QString::number turns 10500.0 into "10500",
        // since its default six significant digits are enough for every value in the table.
        const ComposeResult result =
            renderFilled(QString::fromLatin1(c.screen), canvas,
                         {{QString::fromLatin1(c.xField), QString::number(c.x)},
                          {QString::fromLatin1(c.yField), QString::number(c.y)}});
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
        const LayoutItem* item = findItem(result.layout, QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->xField, QString::fromLatin1(c.xField));
        EXPECT_EQ(item->yField, QString::fromLatin1(c.yField));
        // pixelBox is in pixels, so it is scaled back to twips: at 15 twips a pixel, 1500 twips is
        // pixel 100.
        EXPECT_DOUBLE_EQ(item->pixelBox().x() * kTwipsPerPixel, c.x);
        EXPECT_DOUBLE_EQ(item->pixelBox().y() * kTwipsPerPixel, c.y);
        // An empty box could still sit at the right corner, so the size is checked as well.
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
    // The corner is the screen's default place, as no coordinate is overridden here; 3000 by 2000
    // is the size that filledInput types into the two size fields.
    EXPECT_EQ(attachment->twips, QRectF(1150, 2400, 3000, 2000));
    EXPECT_TRUE(attachment->fields.contains(QStringLiteral("attachment_width")));

    const LayoutItem* text = findItem(result.layout, QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    // The three printed lines come back as one item whose text still has its line breaks.
    EXPECT_EQ(text->text, QStringLiteral("第一行\n第二行\n第三行"));
    // TextHeight measures with the font that is set at that moment, so the size of the post's text
    // has to be set before three lines are computed.
    canvas.FontSize = 11;
    EXPECT_NEAR(text->twips.height(), 3 * canvas.TextHeight(), 1e-6);

    // Likers close up: the second drawn box is one step right of the first.
    const LayoutItem* first = findItem(result.layout, QStringLiteral("liker0"));
    const LayoutItem* second = findItem(result.layout, QStringLiteral("liker1"));
    ASSERT_TRUE(first && second);
    // The step is in twips from left edge to left edge, so it covers one picture and the gap after
    // it.
    EXPECT_DOUBLE_EQ(second->twips.x() - first->twips.x(), 715);
    // A liker's box has no coordinate fields of its own to be moved by.
    EXPECT_FALSE(first->movable());
}

// Fields far out at the ends of the number range push a box past what a double holds; the
// layout still gives every box as finite numbers, at every scale.
TEST(Layout, BoxesOfFarOffItemsAreFiniteNumbers) {
    const QString far = QStringLiteral("-1.7e308");
    // The first two cases put the place and the size at the same far end: -1.7e308 and -1.7e308
    // add up to -3.4e308, beyond the largest double of about 1.8e308, so the far edge would be
    // infinite. The third pushes only the text's place out.
    const QHash<QString, QString> cases[] = {
        {{QStringLiteral("attachment_x"), far}, {QStringLiteral("attachment_width"), far}},
        {{QStringLiteral("attachment_y"), far}, {QStringLiteral("attachment_height"), far}},
        {{QStringLiteral("text_x"), QStringLiteral("1.7e308")}},
    };
    for (const auto& overrides : cases) {
        SCOPED_TRACE(overrides.keys().join(u' ').toStdString());
        Canvas canvas;
        const ComposeResult result =
            renderFilled(QStringLiteral("moments-feed"), canvas, overrides);
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
        // Scale 1 stands for a picture of 450 by 800 pixels and scale 3 for 1350 by 2400. The
        // layout itself is the same in both rounds.
        for (const int scale : {1, 3}) {
            const QByteArray text = layoutJsonText(QStringLiteral("moments-feed"),
                                                   QSize(450, 800) * scale, result.layout);
            // Goes through the written text and back, because JSON has no infinity: Qt writes such
            // a number as null, which shows only after parsing.
            const QJsonArray items =
                QJsonDocument::fromJson(text).object().value(QStringLiteral("items")).toArray();
            // Without any items the loop below would pass without checking a box.
            ASSERT_FALSE(items.isEmpty());
            for (const QJsonValue& item : items) {
                const QJsonObject box = item[QStringLiteral("box")].toObject();
                for (const QString& edge : {QStringLiteral("x"), QStringLiteral("y"),
                                            QStringLiteral("width"), QStringLiteral("height")}) {
                    EXPECT_TRUE(box.value(edge).isDouble())
                        << item[QStringLiteral("name")].toString().toStdString() << " "
                        << edge.toStdString();
                    EXPECT_TRUE(std::isfinite(box.value(edge).toDouble()));
                }
            }
        }
    }
}

// Every pixel that differs from the template lies in, or within antialiasing reach of, a
// recorded box: nothing is drawn without its item being listed.
TEST(Layout, EveryDrawnPixelLiesInARecordedBox) {
    for (const ScreenDef& screen : allScreens()) {
        SCOPED_TRACE(screen.id.toStdString());
        Canvas canvas;
        const ComposeResult result = renderFilled(screen.id, canvas);
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
        ASSERT_FALSE(result.layout.isEmpty());
        const QImage& drawn = canvas.Image();
        // The canvas keeps its untouched template beside the drawn picture, so both can be
        // compared at the same coordinates.
        const QImage& bare = canvas.templatePicture();
        int strays = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                // A pixel drawn in exactly the template's colour cannot be told apart and is
                // passed over.
                if (drawn.pixel(x, y) == bare.pixel(x, y))
                    continue;
                bool inside = false;
                // Each box is widened by two pixels on every side: one from x 100 to 140 accepts
                // pixels from 98 to 142.
                for (const LayoutItem& item : result.layout)
                    inside = inside || item.pixelBox().adjusted(-2, -2, 2, 2).contains(x, y);
                // Strays are counted and checked once per screen, so a misplaced item gives one
                // number and not thousands of messages.
                strays += inside ? 0 : 1;
            }
        EXPECT_EQ(strays, 0);
    }
}

// Returns copies in drawing-list order, so the result does not depend on the list it was taken
// from.
QList<LayoutItem> itemsOfKind(const QList<LayoutItem>& layout, LayoutItem::Kind kind) {
    QList<LayoutItem> found;
    for (const LayoutItem& item : layout)
        if (item.kind == kind)
            found << item;
    return found;
}

// The comment rules of a moments detail are fill items of their own, their boxes on the rule's
// ink; every comment text keeps the box of its own line, clear of the rules.
TEST(Layout, RulesAreFillItemsAndCommentTextsKeepTheirOwnBoxes) {
    const ScreenDef& screen = *findScreen(QStringLiteral("moments-detail"));
    const QString firstText = QStringLiteral("comment0_text");
    // One way to fill the page and the number of rules it must then show.
    struct Case {
        const char* what;
        bool everyComment; ///< every field filled and every comment given an avatar
        QHash<QString, QString> overrides;
        qsizetype rules;
    };
    // The page with four comments has three rules and the one with a single comment has one. The
    // last row blanks that comment's text and still expects its rule.
    const Case cases[] = {
        {"default fields and a post", false, {}, 1},
        {"every comment", true, {}, 3},
        {"empty first comment text", false, {{firstText, QString()}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Composition input;
        if (c.everyComment) {
            input = filledInput(screen, c.overrides);
        } else {
            // Leaves the other fields at their defaults, so just the avatar and the post are added
            // before the overrides.
            input = screen.withDefaults(kFixedPlaces);
            input.setPicture(QStringLiteral("avatar"), test::solidPicture(Qt::blue, 40, 40));
            input.set(QStringLiteral("text"), QStringLiteral("湖边"));
            for (auto it = c.overrides.begin(); it != c.overrides.end(); ++it)
                input.set(it.key(), it.value());
        }
        Canvas canvas(templatePicture(screen.templateName));
        const ComposeResult result = renderScreen(screen, input, canvas);
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();

        const QList<LayoutItem> rules = itemsOfKind(result.layout, LayoutItem::Kind::Fill);
        // Has to stop the test on a wrong count, or a page without rules would skip all the checks
        // in the loop.
        ASSERT_EQ(rules.size(), c.rules);
        for (const LayoutItem& rule : rules) {
            SCOPED_TRACE(rule.name.toStdString());
            EXPECT_TRUE(rule.name.startsWith(QStringLiteral("comment_rule")));
            // A rule is not tied to coordinate fields, so it must not be offered for dragging.
            EXPECT_FALSE(rule.movable());
            // Every pixel of the box is the rule's one colour, unlike the template's there.
            const QRect box = rule.pixelBox().toAlignedRect();
            ASSERT_FALSE(box.isEmpty());
            // The corner pixel serves as the sample for the whole box. It must differ from the
            // template there, or a rule that was not drawn at all would pass as evenly coloured.
            const QRgb ink = canvas.Image().pixel(box.topLeft());
            EXPECT_NE(ink, canvas.templatePicture().pixel(box.topLeft()));
            // The bottom and right of a QRect are its last row and column, not one past them, so
            // both loops include them.
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    EXPECT_EQ(canvas.Image().pixel(x, y), ink) << x << "," << y;
        }

        // Comment texts are 11 pt lines: each box is its own text's, measured alike.
        Canvas measure;
        // A canvas of its own does the measuring, so the drawn one and its font stay as the
        // composer left them.
        measure.FontSize = 11;
        int commentTexts = 0;
        for (const LayoutItem& text : itemsOfKind(result.layout, LayoutItem::Kind::Text)) {
            // Runs before the name filter below, so every text on the page has to keep clear of
            // the rules, not just the comments.
            for (const LayoutItem& rule : rules)
                EXPECT_FALSE(text.twips.intersects(rule.twips))
                    << text.name.toStdString() << " covers " << rule.name.toStdString();
            // Lets through names such as comment0_text and skips the other texts, whose size may
            // differ from the 11 points measured here.
            if (!text.name.endsWith(QStringLiteral("_text")) ||
                !text.name.startsWith(QStringLiteral("comment")))
                continue;
            ++commentTexts;
            SCOPED_TRACE(text.name.toStdString());
            EXPECT_NEAR(text.twips.width(), measure.TextWidth(text.text), 1e-6);
            EXPECT_NEAR(text.twips.height(), measure.TextHeight(), 1e-6);
        }
        // Four texts when every comment is filled, otherwise one, or none when the first comment's
        // text was blanked.
        EXPECT_EQ(commentTexts, c.everyComment ? 4 : input.text(firstText).isEmpty() ? 0 : 1);
        // An empty text must leave no item behind, and a text that is there must have one.
        EXPECT_EQ(findItem(result.layout, firstText) != nullptr, !input.text(firstText).isEmpty());
    }
}

// An item placed at a distance from its coordinate fields' place says how far, so that its
// box less the offset is the fields' value.
TEST(Layout, AnItemKeptBelowAnotherNamesItsOffset) {
    // Tries a place in the upper part of the page, one further down and one above the top edge,
    // since the relation has to hold wherever the greeting goes.
    for (const char* greetingY : {"2330", "3105", "-60"}) {
        SCOPED_TRACE(greetingY);
        Canvas canvas;
        const ComposeResult result =
            renderFilled(QStringLiteral("redpacket-card"), canvas,
                         {{QStringLiteral("greeting_y"), QString::fromLatin1(greetingY)}});
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
        const LayoutItem* greeting = findItem(result.layout, QStringLiteral("greeting"));
        const LayoutItem* caption = findItem(result.layout, QStringLiteral("view_caption"));
        ASSERT_TRUE(greeting && caption);
        // The caption names the greeting's fields as its own, so changing them moves both
        // together.
        EXPECT_EQ(caption->yField, greeting->yField);
        EXPECT_EQ(caption->xField, greeting->xField);
        // With greeting_y at 2330, the caption's top less its offset has to give 2330 again,
        // although the caption is drawn lower.
        EXPECT_DOUBLE_EQ(caption->twips.y() - caption->fieldOffset.y(),
                         QString::fromLatin1(greetingY).toDouble());
        EXPECT_DOUBLE_EQ(caption->twips.x() - caption->fieldOffset.x(), greeting->twips.x());
        // The offset reaches beyond the greeting's height, so the caption starts below it and not
        // on top of it.
        EXPECT_GT(caption->fieldOffset.y(), greeting->twips.height());

        // The pointer from findItem less the start of the list is the item's index. It is used in
        // the JSON array too, which has to keep the order of the layout; the name check after it
        // confirms that.
        const QJsonObject json =
            layoutJson(QStringLiteral("redpacket-card"), canvasSizePx(1), result.layout)
                .value(QStringLiteral("items"))
                .toArray()
                .at(int(caption - result.layout.constData()))
                .toObject();
        EXPECT_EQ(json.value(QStringLiteral("name")).toString(), QStringLiteral("view_caption"));
        // The box is in pixels but the offset in twips, hence the factor 15 on the box alone. For
        // greeting_y -60 the difference must be -60.
        EXPECT_DOUBLE_EQ(json[QStringLiteral("box")][QStringLiteral("y")].toDouble() * 15 -
                             json.value(QStringLiteral("y_offset")).toDouble(),
                         QString::fromLatin1(greetingY).toDouble());
        // The caption is not shifted sideways, and an offset of zero is left out of the JSON
        // instead of being written as 0.
        EXPECT_FALSE(json.contains(QStringLiteral("x_offset")));
        const QJsonObject greetingJson =
            layoutJson(QStringLiteral("redpacket-card"), canvasSizePx(1), result.layout)
                .value(QStringLiteral("items"))
                .toArray()
                .at(int(greeting - result.layout.constData()))
                .toObject();
        // The greeting sits exactly at its fields' place, so it carries no offset either.
        EXPECT_FALSE(greetingJson.contains(QStringLiteral("y_offset")));
    }
}

// A canvas keeps a draw of another kind out of the open item: the text's box stays its own.
TEST(Layout, ADrawOfAnotherKindIsAnItemOfItsOwn) {
    Canvas canvas(templatePicture(QStringLiteral("wallet")));
    // Starts the canvas from an empty layout, so the three items counted below come from this
    // test's own calls.
    canvas.Cls();
    // The item stays open until endItem, across the fill and the picture that are drawn in
    // between.
    canvas.beginItem(QStringLiteral("caption"), {QStringLiteral("caption")});
    canvas.CurrentX = 1500;
    canvas.CurrentY = 3000;
    canvas.Print(QStringLiteral("说明"));
    // Measured with the font Print has just used, so it is the box of the first line alone.
    const QRectF textBox(1500, 3000, canvas.TextWidth(QStringLiteral("说明")), canvas.TextHeight());
    // Neither this fill nor the picture after it matches the open text item, so each gets an entry
    // of its own and the caption's box does not grow to take them in.
    canvas.FillBox(300, 4500, 6000, 15, Qt::gray);
    canvas.PaintPicture(test::solidPicture(Qt::red, 10, 10), 300, 5000, 150, 150);
    // Only the left edge is set again. The vertical place carries on from the first Print, which
    // the doubled height below depends on.
    canvas.CurrentX = 1500;
    canvas.Print(QStringLiteral("第二行"));
    canvas.endItem();

    const QList<LayoutItem>& layout = canvas.layout();
    // Items are listed in the order they began: the caption comes first even though its second
    // line was printed after the picture.
    ASSERT_EQ(layout.size(), 3);
    EXPECT_EQ(layout[0].name, QStringLiteral("caption"));
    EXPECT_EQ(layout[0].kind, LayoutItem::Kind::Text);
    // Both Print calls joined the same item, with a line break between their texts.
    EXPECT_EQ(layout[0].text, QStringLiteral("说明\n第二行"));
    EXPECT_DOUBLE_EQ(layout[0].twips.top(), textBox.top());
    EXPECT_NEAR(layout[0].twips.height(), 2 * textBox.height(), 1e-6);
    EXPECT_EQ(layout[1].kind, LayoutItem::Kind::Fill);
    EXPECT_EQ(layout[1].twips, QRectF(300, 4500, 6000, 15));
    // A draw that falls outside the open item's kind does not take over its name.
    EXPECT_TRUE(layout[1].name.isEmpty());
    EXPECT_EQ(layout[2].kind, LayoutItem::Kind::Picture);
    EXPECT_EQ(layout[2].twips, QRectF(300, 5000, 150, 150));
}

TEST(Layout, RejectedRunHasNoLayoutAndClsForgetsThePreviousOne) {
    Canvas canvas;
    // A successful run comes first, so that there is an earlier layout which the rejected run
    // could wrongly hand back.
    EXPECT_FALSE(renderFilled(QStringLiteral("wallet"), canvas).layout.isEmpty());
    Composition empty;
    // Passed without withDefaults, so the empty amount is not replaced and the composer refuses
    // the input.
    empty.set(QStringLiteral("amount"), QString());
    const ComposeResult rejected =
        renderScreen(*findScreen(QStringLiteral("wallet")), empty, canvas);
    EXPECT_FALSE(rejected.ok());
    EXPECT_TRUE(rejected.layout.isEmpty());
    canvas.Cls();
    EXPECT_TRUE(canvas.layout().isEmpty());
}

// Uses EXPECT because gtest's ASSERT works only in functions that return void. After a failed open
// the result is an empty object, so the caller's own checks fail as well.
QJsonObject readJson(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Gives an empty object when the name is missing; its fields then read as 0 or as an empty string.
QJsonObject jsonItem(const QJsonObject& layout, const QString& name) {
    for (const QJsonValue& item : layout.value(QStringLiteral("items")).toArray())
        if (item.toObject().value(QStringLiteral("name")).toString() == name)
            return item.toObject();
    return {};
}

// Runs in `dir`, so relative names such as one.png and one.json land there.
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
                QStringLiteral("--set"), QStringLiteral("name_x=3000"), QStringLiteral("--set"),
                QStringLiteral("placement=fixed"), QStringLiteral("-o"), QStringLiteral("one.png"),
                QStringLiteral("--layout"), QStringLiteral("one.json")});
    ASSERT_EQ(single.exitCode, 0) << single.errors.toStdString();
    const QJsonObject one = readJson(dir.filePath(QStringLiteral("one.json")));
    EXPECT_EQ(one.value(QStringLiteral("screen")).toString(), QStringLiteral("redpacket-detail"));
    EXPECT_EQ(one.value(QStringLiteral("width")).toInt(), 450);
    EXPECT_EQ(one.value(QStringLiteral("height")).toInt(), 800);
    const QJsonObject nickname = jsonItem(one, QStringLiteral("nickname"));
    EXPECT_EQ(nickname.value(QStringLiteral("kind")).toString(), QStringLiteral("text"));
    EXPECT_EQ(nickname.value(QStringLiteral("x_field")).toString(), QStringLiteral("name_x"));
    // Boxes in the file are in pixels: name_x=3000 has to come out as 200, and 200 times 15 is
    // 3000 again.
    EXPECT_DOUBLE_EQ(nickname[QStringLiteral("box")][QStringLiteral("x")].toDouble() * 15, 3000);
    // name_y was not given, so this is its default. 4040 twips is about 269.33 pixels, so the file
    // has to keep fractions.
    EXPECT_DOUBLE_EQ(nickname[QStringLiteral("box")][QStringLiteral("y")].toDouble() * 15, 4040);

    const QString avatar =
        test::writePicture(dir, QStringLiteral("avatar.png"), test::solidPicture(Qt::red, 30, 30));
    // Two jobs: the first is complete and asks for twice the size, the second gives a number where
    // the layout's file name belongs. The avatar's path replaces %1.
    const QString batch = test::writeBytes(
        dir, QStringLiteral("jobs.jsonl"),
        QStringLiteral(
            R"({"screen":"pay-transfer","placement":"fixed","output":"two.png","avatar":"%1",)"
            R"("layout":"two.json","time_y":"1800","scale":2})"
            "\n"
            R"({"screen":"wallet","output":"three.png","layout":7})"
            "\n")
            .arg(avatar)
            .toUtf8());
    const test::ProcessRun batchRun =
        runCli(dir.path(), {QStringLiteral("render"), QStringLiteral("--batch"), batch});
    // One refused line makes the whole run end with 1, yet the good line was carried out, as its
    // layout file is read below.
    EXPECT_EQ(batchRun.exitCode, 1);
    EXPECT_TRUE(batchRun.errors.contains(QStringLiteral(":2: “layout”必须是文件名")))
        << batchRun.errors.toStdString();
    // A 2x picture has its boxes in its own pixels: twice the 1x ones.
    const QJsonObject two = readJson(dir.filePath(QStringLiteral("two.json")));
    EXPECT_EQ(two.value(QStringLiteral("width")).toInt(), 900);
    const QJsonObject time = jsonItem(two, QStringLiteral("transfer_time"));
    EXPECT_EQ(time.value(QStringLiteral("y_field")).toString(), QStringLiteral("time_y"));
    // time_y 1800 is pixel 120 at scale 1 and 240 at scale 2, so the conversion also divides by
    // the scale.
    EXPECT_DOUBLE_EQ(time[QStringLiteral("box")][QStringLiteral("y")].toDouble() * 15 / 2, 1800);

    // The moments detail's comment rule comes out as a fill of its own, the comment's text
    // as its own line.
    const test::ProcessRun detail = runCli(
        dir.path(),
        {QStringLiteral("render"), QStringLiteral("moments-detail"), QStringLiteral("--set"),
         QStringLiteral("avatar=") + avatar, QStringLiteral("--set"), QStringLiteral("text=湖边"),
         QStringLiteral("--set"), QStringLiteral("placement=fixed"), QStringLiteral("-o"),
         QStringLiteral("d.png"), QStringLiteral("--layout"), QStringLiteral("d.json")});
    ASSERT_EQ(detail.exitCode, 0) << detail.errors.toStdString();
    const QJsonObject detailLayout = readJson(dir.filePath(QStringLiteral("d.json")));
    QStringList fills;
    for (const QJsonValue& item : detailLayout.value(QStringLiteral("items")).toArray())
        if (item[QStringLiteral("kind")].toString() == QStringLiteral("fill"))
            fills << item[QStringLiteral("name")].toString();
    // Only one comment is filled by default, so the list holds its rule and no other fill.
    EXPECT_EQ(fills, QStringList{QStringLiteral("comment_rule0")});
    const QJsonObject comment = jsonItem(detailLayout, QStringLiteral("comment0_text"));
    EXPECT_EQ(comment.value(QStringLiteral("kind")).toString(), QStringLiteral("text"));
    EXPECT_EQ(comment.value(QStringLiteral("text")).toString(), QStringLiteral("评论内容"));
    // Set to the comments' font size before measuring, since the widths depend on it.
    Canvas measure;
    measure.FontSize = 11;
    // The width went through pixels and decimal text, so it is compared with a wider tolerance
    // than boxes taken in process.
    EXPECT_NEAR(comment[QStringLiteral("box")][QStringLiteral("width")].toDouble() * 15,
                measure.TextWidth(QStringLiteral("评论内容")), 1e-3);
    EXPECT_NEAR(comment[QStringLiteral("box")][QStringLiteral("height")].toDouble() * 15,
                measure.TextHeight(), 1e-3);

    const test::ProcessRun missing = runCli(
        dir.path(), {QStringLiteral("render"), QStringLiteral("wallet"), QStringLiteral("-o"),
                     QStringLiteral("w.png"), QStringLiteral("--layout")});
    // A --layout without its file name is refused as a wrong command line, with 2 where a failed
    // batch line gives 1, and before the picture is written.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("w.png"))));
}

// A flowing page's layout file has the flowed boxes: a longer post moves the time down and a
// picture's box is where it was drawn, with its fields' shift on top of the flowed place.
TEST(Layout, CommandLineWritesTheFlowedBoxes) {
    QTemporaryDir dir;
    const QString avatar = test::writePicture(dir, QStringLiteral("a.png"),
                                              test::solidPicture(QColor(200, 30, 90), 40, 40));
    // No placement is given, so the page flows and attachment_y=150 shifts the picture from its
    // flowed place. `out` is the common stem of the picture and the layout file.
    const auto render = [&](const QString& text, const QString& out) {
        const test::ProcessRun run =
            runCli(dir.path(), {QStringLiteral("render"), QStringLiteral("moments-detail"),
                                QStringLiteral("--set"), QStringLiteral("avatar=") + avatar,
                                QStringLiteral("--set"), QStringLiteral("text=") + text,
                                QStringLiteral("--set"), QStringLiteral("attachment=") + avatar,
                                QStringLiteral("--set"), QStringLiteral("attachment_width=1500"),
                                QStringLiteral("--set"), QStringLiteral("attachment_height=1500"),
                                QStringLiteral("--set"), QStringLiteral("attachment_y=150"),
                                QStringLiteral("-o"), out + QStringLiteral(".png"),
                                QStringLiteral("--layout"), out + QStringLiteral(".json")});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return readJson(dir.filePath(out + QStringLiteral(".json")));
    };
    // Turns the pixel box of an item back into twips; the pages here are drawn at scale 1.
    const auto top = [](const QJsonObject& item) {
        return item[QStringLiteral("box")][QStringLiteral("y")].toDouble() * kTwipsPerPixel;
    };
    // The two runs differ only in the post, one line against three, so any movement of the items
    // below comes from its two extra lines.
    const QJsonObject one = render(QStringLiteral("一行"), QStringLiteral("one"));
    const QJsonObject three = render(QStringLiteral("一\n二\n三"), QStringLiteral("three"));
    const double grown = top(jsonItem(three, QStringLiteral("attachment"))) -
                         top(jsonItem(one, QStringLiteral("attachment")));
    // Also guards against a missing attachment: both tops would then read as 0 and the difference
    // would be 0. The time row must move by the same amount, to within one pixel.
    EXPECT_GT(grown, 400);
    // The time row sits on a whole pixel.
    EXPECT_NEAR(top(jsonItem(three, QStringLiteral("time"))) -
                    top(jsonItem(one, QStringLiteral("time"))),
                grown, kTwipsPerPixel);

    // The same boxes as the composer reports in process.
    const ScreenDef& screen = *findScreen(QStringLiteral("moments-detail"));
    // Repeats the three-line page without the command line: no fixed placement, and the pictures
    // given as file paths as in the run above.
    Composition input = screen.withDefaults({});
    input.set(QStringLiteral("avatar"), dir.filePath(QStringLiteral("a.png")));
    input.set(QStringLiteral("text"), QStringLiteral("一\n二\n三"));
    input.set(QStringLiteral("attachment"), dir.filePath(QStringLiteral("a.png")));
    input.set(QStringLiteral("attachment_width"), QStringLiteral("1500"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("1500"));
    input.set(QStringLiteral("attachment_y"), QStringLiteral("150"));
    Canvas canvas(templatePicture(screen.templateName));
    const ComposeResult drawn = renderScreen(screen, input, canvas);
    const LayoutItem* attachment = findItem(drawn.layout, QStringLiteral("attachment"));
    ASSERT_NE(attachment, nullptr);
    // The value read from the file went through pixels and text, so a hundredth of a twip is
    // allowed.
    EXPECT_NEAR(top(jsonItem(three, QStringLiteral("attachment"))), attachment->twips.top(), 0.01);
    // The offset is the flowed place without the field's own 150, so the two have to add up to the
    // drawn top.
    EXPECT_DOUBLE_EQ(attachment->fieldOffset.y() + 150, attachment->twips.top());
}

} // namespace
} // namespace pictavo
