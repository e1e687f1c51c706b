#include "moments_feed.h"
#include "test_moments_fixture.h"

using namespace pictavo;
using namespace pictavo::test;
using namespace pictavo::test::moments;
using moments_feed::Cover;

namespace {

/// The "使用默认背景图" field for a cover choice.
void chooseCover(Composition& input, Cover cover) {
    input.set(moments_feed::kUseDefaultCoverField, boolText(cover == Cover::BuiltIn));
}

constexpr char kFeed[] = "moments-feed";

struct CheckCase {
    const char* emptied; // fields emptied, separated by blanks
    Cover cover;
    const char* prompt; // empty: the page is drawn
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << "emptied: " << c.emptied << (c.cover == Cover::BuiltIn ? ", built-in cover" : "");
}

class MomentsFeedChecks : public ::testing::TestWithParam<CheckCase> {};

// Each row empties its own field and every later one, so the row's prompt must win over theirs.
TEST_P(MomentsFeedChecks, PromptsInOrder) {
    const CheckCase c = GetParam();
    PictureFiles files;
    Composition input = validFeedInput(files);
    input.set(QStringLiteral("cover"), files.cover);
    for (const QString& name : QString::fromLatin1(c.emptied).split(u' ', Qt::SkipEmptyParts))
        input.set(name, QString());
    chooseCover(input, c.cover);
    EXPECT_EQ(moments_feed::checkFields(input), QString::fromUtf8(c.prompt));
}

INSTANTIATE_TEST_SUITE_P(
    MomentsFeed, MomentsFeedChecks,
    ::testing::Values(
        CheckCase{"avatar cover name attachment attachment_width attachment_height text time "
                  "likers",
                  Cover::Picked, "请选择您的头像"},
        CheckCase{"cover name attachment attachment_width attachment_height text time likers",
                  Cover::Picked, "请选择朋友圈背景图"},
        // The built-in cover needs no file.
        CheckCase{"cover name attachment attachment_width attachment_height text time likers",
                  Cover::BuiltIn, "请输入畅聊名"},
        CheckCase{"name attachment attachment_width attachment_height text time likers",
                  Cover::Picked, "请输入畅聊名"},
        CheckCase{"attachment attachment_width attachment_height text time likers", Cover::Picked,
                  "请选择图片附件"},
        CheckCase{"attachment_width attachment_height text time likers", Cover::Picked,
                  "请输入图片附件宽度"},
        CheckCase{"attachment_height text time likers", Cover::Picked, "请输入图片附件高度"},
        CheckCase{"text time likers", Cover::Picked, "请输入朋友圈内容"},
        CheckCase{"time likers", Cover::Picked, "请输入发表时间"},
        CheckCase{"likers", Cover::Picked, "请输入点赞人"},
        // The size and the coordinates are not checked.
        CheckCase{"name_size name_x name_y text_x text_y attachment_x attachment_y likers_x "
                  "likers_y",
                  Cover::Picked, ""}));

TEST(MomentsFeedPrompts, BlanksPassAndAPromptLeavesTheCanvas) {
    PictureFiles files;
    Composition input = validFeedInput(files);
    for (const char* name :
         {"name", "attachment_width", "attachment_height", "text", "time", "likers"})
        input.set(QString::fromLatin1(name), QStringLiteral(" "));
    chooseCover(input, Cover::BuiltIn);
    EXPECT_EQ(moments_feed::checkFields(input), QString());

    const ScreenDef& def = screen(kFeed);
    Canvas canvas(templatePicture(def.templateName));
    ASSERT_TRUE(renderScreen(def, validFeedInput(files), canvas).ok());
    const QImage drawn = canvas.Image();
    input.set(QStringLiteral("likers"), QString());
    EXPECT_EQ(renderScreen(def, input, canvas).prompt, QStringLiteral("请输入点赞人"));
    EXPECT_EQ(canvas.Image(), drawn);
    // With the box unticked and no cover picked, the page asks for one and draws nothing.
    Composition unticked = validFeedInput(files);
    chooseCover(unticked, Cover::Picked);
    EXPECT_EQ(renderScreen(def, unticked, canvas).prompt, QStringLiteral("请选择朋友圈背景图"));
    EXPECT_EQ(canvas.Image(), drawn);
}

TEST(MomentsFeedCompose, PicturesLandInTheirBoxes) {
    PictureFiles files;
    Composition input = validFeedInput(files);
    input.set(QStringLiteral("cover"), files.cover);
    ComposeResult result;
    const QImage page = render(kFeed, input, &result);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.unreadableFiles.isEmpty());

    // Cover: (5, 1280) 6780 x 2715 twips, cut at the right edge.
    const QRect cover = colorBox(page, kCoverColor, 8);
    EXPECT_LE(cover.left(), 1);
    EXPECT_EQ(cover.right(), 449);
    EXPECT_NEAR(cover.top(), 85, 1);
    EXPECT_NEAR(cover.bottom(), 265, 1);
    // Large avatar (5000, 3040) 1500 x 1500 and small avatar (220, 4880) 800 x 800.
    const QRect large = colorBox(page, kAvatarColor, 8, QRect(200, 0, 250, 800));
    EXPECT_NEAR(large.left(), 333, 1);
    EXPECT_NEAR(large.top(), 203, 1);
    EXPECT_NEAR(large.width(), 100, 1);
    EXPECT_NEAR(large.height(), 100, 1);
    const QRect small = colorBox(page, kAvatarColor, 8, QRect(0, 0, 200, 800));
    EXPECT_NEAR(small.left(), 15, 1);
    EXPECT_NEAR(small.top(), 325, 1);
    EXPECT_NEAR(small.width(), 53, 1);
    EXPECT_NEAR(small.height(), 53, 1);
    // Attachment (1150, 5560) stretched to 3000 x 1500 twips whatever its own 90 x 60 px.
    const QRect attachment = colorBox(page, kAttachmentColor, 8);
    EXPECT_NEAR(attachment.left(), 77, 1);
    EXPECT_NEAR(attachment.top(), 371, 1);
    EXPECT_NEAR(attachment.width(), 200, 1);
    EXPECT_NEAR(attachment.height(), 100, 1);
}

TEST(MomentsFeedCompose, CoverFollowsTheChoice) {
    PictureFiles files;
    Composition input = validFeedInput(files);
    // No cover file: the built-in one, never the picked colour.
    EXPECT_TRUE(colorBox(render(kFeed, input), kCoverColor, 8).isEmpty());

    input.set(QStringLiteral("cover"), files.cover);
    EXPECT_FALSE(colorBox(render(kFeed, input), kCoverColor, 8).isEmpty());

    // The ticked box wins over a cover picked earlier; unticked, the picked one is drawn.
    chooseCover(input, Cover::BuiltIn);
    EXPECT_TRUE(colorBox(render(kFeed, input), kCoverColor, 8).isEmpty());
    chooseCover(input, Cover::Picked);
    EXPECT_FALSE(colorBox(render(kFeed, input), kCoverColor, 8).isEmpty());
}

struct TextCase {
    const char* field;
    QRect area;   // where to look for the change, in pixels
    double x, y;  // the line's top-left corner, twips
    QColor color; // its colour
    double points;
};

// Each text is drawn once as a blank and once as "田■田"; what changes is that text's ink, and
// the solid square shows its colour.
TEST(MomentsFeedCompose, TextsLandAtTheirPositionsInTheirColoursAndSizes) {
    PictureFiles files;
    const TextCase cases[] = {
        {"name", QRect(0, 180, 320, 90), 2000, 3250, QColor(255, 255, 255), 14},
        {"name", QRect(70, 300, 300, 45), 1150, 4810, QColor(99, 110, 133), 14},
        {"text", QRect(70, 340, 380, 30), 1150, 5200, QColor(65, 65, 65), 11},
        {"time", QRect(0, 680, 400, 30), 1150, 10300, QColor(186, 186, 186), 10},
        {"likers", QRect(100, 725, 320, 30), 1650, 10980, QColor(99, 110, 133), 10},
    };
    for (const TextCase& c : cases) {
        Composition blank = validFeedInput(files);
        blank.set(QString::fromLatin1(c.field), QStringLiteral(" "));
        Composition drawn = blank;
        drawn.set(QString::fromLatin1(c.field), QStringLiteral("田■田"));
        const QImage before = render(kFeed, blank);
        const QImage page = render(kFeed, drawn);
        const QRect ink = changedBoxWithin(before, page, c.area);
        ASSERT_FALSE(ink.isEmpty()) << c.field;
        EXPECT_NEAR(ink.left(), c.x / 15, 2.5) << c.field;
        // The glyphs sit inside their line, a little below its top.
        EXPECT_GE(ink.top(), px(c.y)) << c.field;
        EXPECT_LE(ink.top(), px(c.y) + 6) << c.field;
        const double em = c.points * 96 / 72;
        EXPECT_GT(ink.height(), 0.75 * em) << c.field;
        EXPECT_LT(ink.height(), 1.05 * em) << c.field;
        EXPECT_TRUE(near(strongestInk(before, page, ink), c.color, 8))
            << c.field << " " << qPrintable(strongestInk(before, page, ink).name());
    }
}

/// Rows of pixels that hold ink, as boxes, top to bottom.
QList<QRect> inkLines(const QImage& before, const QImage& after, const QRect& area) {
    QList<QRect> lines;
    QRect current;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRect row = changedBoxWithin(before, after, QRect(area.left(), y, area.width(), 1));
        if (!row.isEmpty()) {
            current |= row;
        } else if (!current.isEmpty()) {
            lines << current;
            current = QRect();
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

TEST(MomentsFeedCompose, PostLinesAllStartAtTheTextX) {
    PictureFiles files;
    Composition blank = validFeedInput(files);
    blank.set(QStringLiteral("attachment_y"), QStringLiteral("100000")); // out of the way
    blank.set(QStringLiteral("text_x"), QStringLiteral("2000"));
    blank.set(QStringLiteral("text"), QStringLiteral(" "));
    Composition drawn = blank;
    // Two wrapped lines, then a typed break and a last line.
    QString text;
    for (int i = 0; i < 30; ++i)
        text += u'田';
    drawn.set(QStringLiteral("text"), text + QStringLiteral("\r\n田田"));

    const QRect area(0, 340, 450, 120);
    const QList<QRect> lines = inkLines(render(kFeed, blank), render(kFeed, drawn), area);
    ASSERT_EQ(lines.size(), 3);
    double previousTop = 0;
    for (const QRect& line : lines) {
        EXPECT_NEAR(line.left(), 2000 / 15.0, 2.5);
        if (previousTop > 0)
            EXPECT_NEAR(line.top() - previousTop, 11 * 96 / 72.0 * 1.3, 5);
        previousTop = line.top();
    }
    // The first line ends where the width reaches 4780 twips, so it passes 2000 + 4780.
    EXPECT_GE(lines[0].right(), (2000 + 4780) / 15 - 15);
    EXPECT_LT(lines[2].right(), lines[0].right());
}

TEST(MomentsFeedCompose, AttachmentCoversTheTextAndTimeAndLikersLieOnIt) {
    PictureFiles files;
    Composition input = validFeedInput(files);
    // A tall attachment from the text's top down past the likers line.
    input.set(QStringLiteral("attachment_y"), QStringLiteral("5200"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("6500"));
    Composition blankTexts = input;
    blankTexts.set(QStringLiteral("text"), QStringLiteral(" "));
    blankTexts.set(QStringLiteral("time"), QStringLiteral(" "));
    blankTexts.set(QStringLiteral("likers"), QStringLiteral(" "));
    const QImage withTexts = render(kFeed, input);
    const QImage without = render(kFeed, blankTexts);
    // The post text under the picture is hidden; the time and the likers on it show.
    EXPECT_TRUE(changedBoxWithin(without, withTexts, QRect(80, 346, 190, 20)).isEmpty());
    EXPECT_FALSE(changedBoxWithin(without, withTexts, QRect(77, 686, 190, 20)).isEmpty());
    EXPECT_FALSE(changedBoxWithin(without, withTexts, QRect(110, 732, 160, 20)).isEmpty());
}

TEST(MomentsFeedCompose, UnreadablePictureLeavesItsPlaceAndIsReported) {
    PictureFiles files;
    const char* fields[] = {"avatar", "attachment", "cover"};
    const QColor* colors[] = {&kAvatarColor, &kAttachmentColor, &kCoverColor};
    for (int i = 0; i < 3; ++i) {
        Composition input = validFeedInput(files);
        input.set(QStringLiteral("cover"), files.cover);
        input.set(QString::fromLatin1(fields[i]), files.notAPicture);
        ComposeResult result;
        const QImage page = render(kFeed, input, &result);
        ASSERT_TRUE(result.ok()) << fields[i];
        EXPECT_EQ(result.unreadableFiles, QStringList{files.notAPicture}) << fields[i];
        // That picture is missing, the others and the texts are drawn.
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(colorBox(page, *colors[j], 8).isEmpty(), i == j) << fields[i] << j;
        EXPECT_FALSE(colorBox(page, QColor(186, 186, 186), 24, QRect(70, 680, 150, 30)).isEmpty());
    }
}

TEST(MomentsFeedCompose, FieldsThatDoNotReadAsNumbers) {
    PictureFiles files;
    const ScreenDef& def = screen(kFeed);

    // A coordinate that does not read stays where the previous step left the position: the
    // cover name right after clearing starts at x 0.
    Composition input = validFeedInput(files);
    input.set(QStringLiteral("name_x"), QStringLiteral("abc"));
    Composition blank = input;
    blank.set(QStringLiteral("name"), QStringLiteral(" "));
    const QRect ink =
        changedBoxWithin(render(kFeed, blank), render(kFeed, input), QRect(0, 180, 320, 90));
    EXPECT_LE(ink.left(), 2);

    // A width that does not read leaves the attachment out.
    input = validFeedInput(files);
    input.set(QStringLiteral("attachment_width"), QStringLiteral("wide"));
    ComposeResult result;
    EXPECT_TRUE(colorBox(render(kFeed, input, &result), kAttachmentColor, 8).isEmpty());
    EXPECT_TRUE(result.ok());

    // A name size that does not read draws at a new canvas's 9 pt, also after a run that ended
    // on the likers' 10 pt.
    Canvas canvas(templatePicture(def.templateName));
    ASSERT_TRUE(renderScreen(def, validFeedInput(files), canvas).ok());
    input = validFeedInput(files);
    input.set(QStringLiteral("name_size"), QStringLiteral("big"));
    ASSERT_TRUE(renderScreen(def, input, canvas).ok());
    EXPECT_EQ(canvas.Image(), render(kFeed, input));
    input.set(QStringLiteral("name_size"), QStringLiteral("9"));
    EXPECT_EQ(canvas.Image(), render(kFeed, input));
}

TEST(MomentsFeedCompose, SameFieldsTwiceGiveTheSamePicture) {
    PictureFiles files;
    const ScreenDef& def = screen(kFeed);
    Canvas canvas(templatePicture(def.templateName));
    Composition input = validFeedInput(files);
    input.set(QStringLiteral("text"), QStringLiteral("第一行\n第二行"));
    ASSERT_TRUE(renderScreen(def, input, canvas).ok());
    const QImage first = canvas.Image();
    ASSERT_TRUE(renderScreen(def, input, canvas).ok());
    EXPECT_EQ(canvas.Image(), first);
    EXPECT_NE(first, templatePicture(def.templateName));
}

} // namespace
