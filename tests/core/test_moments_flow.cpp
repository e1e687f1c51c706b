#include "layout_checks.h"
#include "moments_detail.h"
#include "test_moments_fixture.h"
#include "text_fit.h"

#include <QRegularExpression>

using namespace pictavo;
using namespace pictavo::test;
using namespace pictavo::test::moments;
using layout_checks::itemNamed;
using layout_checks::layoutProblems;

namespace {

constexpr char kFeed[] = "moments-feed";
constexpr char kDetail[] = "moments-detail";
// The detail's comment bar, from 750 px down; the post's column from x 1150 to 6525.
constexpr double kCommentBarTop = 11250;
constexpr double kPostLeft = 1150, kPostRight = 6525;

const QString kLongName = QStringLiteral("转账给王小明Ming🐟（上海分公司）");
const QString kMixedPost =
    QStringLiteral("周末和朋友去了西湖，天气特别好！We had a great time and I would highly "
                   "recommend the boat tour to everyone visiting Hangzhou. 晚上吃了正宗的杭帮菜，"
                   "东坡肉太好吃了。");
const QString kThirteenLikers = QStringLiteral(
    "李雷, 韩梅梅, 张伟, 王芳, 刘洋, 陈静, 杨帆, 赵磊, 黄敏, 周杰, 吴霞, 徐明, 孙丽");

/// The flowing page's fields: the fixture's valid ones with the placement back to flow and the
/// coordinates to no shift.
Composition flowing(const char* id, Composition input) {
    input.set(kPlacementField, kFlowPlacement);
    for (const FieldDef& field : screen(id).fields)
        if (!field.flowDefault.isNull())
            input.set(field.name, field.flowDefault);
    return input;
}

Composition feedInput(const PictureFiles& files) {
    return flowing(kFeed, validFeedInput(files));
}
Composition detailInput(const PictureFiles& files) {
    return flowing(kDetail, validDetailInput(files));
}

/// Gives the detail `likers` liker pictures and `comments` comments with avatars.
void addEntries(Composition& input, const PictureFiles& files, int likers, int comments,
                const QString& commentText = QStringLiteral("好看")) {
    for (int k = 0; k < likers; ++k)
        input.set(moments_detail::likerField(k), files.boxes[std::size_t(k % 8)]);
    for (int k = 0; k < comments; ++k) {
        input.set(moments_detail::commentAvatarField(k), files.boxes[std::size_t(k % 8)]);
        input.set(moments_detail::commentNameField(k), QStringLiteral("好友%1").arg(k));
        input.set(moments_detail::commentTimeField(k),
                  QStringLiteral("9月3日 16:%1").arg(k, 2, 10, QLatin1Char('0')));
        input.set(moments_detail::commentTextField(k), commentText);
    }
}

ComposeResult run(const char* id, const Composition& input, Canvas& canvas) {
    canvas = Canvas(templatePicture(screen(id).templateName));
    return renderScreen(screen(id), input, canvas);
}

const LayoutItem& item(const ComposeResult& result, const char* name) {
    const LayoutItem* found = itemNamed(result.layout, QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no item ") + name);
    return *found;
}

bool has(const ComposeResult& result, const char* name) {
    return itemNamed(result.layout, QString::fromLatin1(name)) != nullptr;
}

// ---- realistic pages ----------------------------------------------------------------------------

struct PageCase {
    const char* what;
    const char* screen;
    std::function<void(Composition&, const PictureFiles&)> fill;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.screen << ": " << c.what;
}

const PageCase kPages[] = {
    {"long name, mixed post, wide photo, thirteen likers", kFeed,
     [](Composition& in, const PictureFiles&) {
         in.set(QStringLiteral("name"), kLongName);
         in.set(QStringLiteral("text"), kMixedPost);
         in.set(QStringLiteral("attachment_width"), QStringLiteral("4500"));
         in.set(QStringLiteral("attachment_height"), QStringLiteral("3000"));
         in.set(QStringLiteral("likers"), kThirteenLikers);
     }},
    {"tall photo wider than the post", kFeed,
     [](Composition& in, const PictureFiles&) {
         in.set(QStringLiteral("attachment_width"), QStringLiteral("9000"));
         in.set(QStringLiteral("attachment_height"), QStringLiteral("6000"));
     }},
    {"short text-only post, no likers", kFeed,
     [](Composition& in, const PictureFiles&) {
         in.set(QStringLiteral("attachment"), QString());
         in.set(QStringLiteral("text"), QStringLiteral("早"));
         in.set(QStringLiteral("likers"), QString());
     }},
    {"post longer than the screen", kFeed,
     [](Composition& in, const PictureFiles&) {
         in.set(QStringLiteral("text"), kMixedPost.repeated(6));
         in.set(QStringLiteral("likers"), kThirteenLikers);
     }},
    {"long name, mixed post, tall photo, thirteen likers, long comments", kDetail,
     [](Composition& in, const PictureFiles& files) {
         in.set(QStringLiteral("name"), kLongName);
         in.set(QStringLiteral("text"), kMixedPost);
         in.set(QStringLiteral("attachment"), files.attachment);
         in.set(QStringLiteral("attachment_width"), QStringLiteral("1950"));
         in.set(QStringLiteral("attachment_height"), QStringLiteral("2600"));
         addEntries(in, files, 13, 2, kMixedPost);
         in.set(moments_detail::commentNameField(0), kLongName + kLongName);
     }},
    {"short post without likers or comments", kDetail,
     [](Composition& in, const PictureFiles&) {
         in.set(moments_detail::commentNameField(0), QString());
         in.set(moments_detail::commentTextField(0), QString());
     }},
    {"twenty likers and twenty comments run under the comment bar", kDetail,
     [](Composition& in, const PictureFiles& files) {
         in.set(QStringLiteral("text"), kMixedPost);
         addEntries(in, files, 20, 20);
     }},
};

class RealisticPage : public ::testing::TestWithParam<PageCase> {};

// No text meets another text or a picture, and none leaves the picture.
TEST_P(RealisticPage, KeepsTextsApartAndOnThePicture) {
    const PageCase& c = GetParam();
    const PictureFiles files;
    Composition input = c.screen == std::string(kFeed) ? feedInput(files) : detailInput(files);
    c.fill(input, files);
    Canvas canvas;
    const ComposeResult result = run(c.screen, input, canvas);
    ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
    const QStringList problems = layoutProblems(result.layout, {{"cover", "name"}});
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // Every text of the post stays inside its column.
    for (const LayoutItem& drawn : result.layout)
        if (drawn.kind == LayoutItem::Kind::Text && drawn.twips.left() >= kPostLeft - 15)
            EXPECT_LE(drawn.twips.right(), kPostRight + 15) << drawn.name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Moments, RealisticPage, ::testing::ValuesIn(kPages));

// ---- the post's lines ------------------------------------------------------------------------

bool isLatinLetter(QChar c) {
    return c.isLetter() && c.unicode() < 0x250;
}

struct LinesCase {
    const char* what;
    QString text;
    qsizetype lines; ///< -1: any number above one
};

void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.what;
}

class PostLines : public ::testing::TestWithParam<std::tuple<const char*, LinesCase>> {};

// Latin words stay whole, no line starts with closing punctuation, typed breaks stay, every line
// fits the column, and the next part starts below the last line.
TEST_P(PostLines, BreakWhereThePhoneBreaks) {
    const auto& [id, c] = GetParam();
    const PictureFiles files;
    Composition input = id == std::string(kFeed) ? feedInput(files) : detailInput(files);
    input.set(QStringLiteral("text"), c.text);
    Canvas canvas;
    const ComposeResult result = run(id, input, canvas);
    ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
    const LayoutItem& text = item(result, "text");
    // The layout keeps the drawn lines' texts; an empty line shows in the box's height alone.
    const QStringList lines = text.text.split(u'\n');
    const double drawnLines = text.twips.height() / text_fit::lineHeight(canvas, {.pointSize = 11});
    if (c.lines >= 0)
        EXPECT_DOUBLE_EQ(drawnLines, double(c.lines)) << text.text.toStdString();
    else
        EXPECT_GT(lines.size(), 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& before = lines[i - 1];
        const QString& after = lines[i];
        if (before.isEmpty() || after.isEmpty())
            continue;
        // Between two letters only where the text has a space.
        if (isLatinLetter(before.back()) && isLatinLetter(after.front()))
            EXPECT_TRUE(
                c.text.contains(before.section(u' ', -1) + u' ' + after.section(u' ', 0, 0)))
                << "word split: " << before.toStdString() << " | " << after.toStdString();
        EXPECT_FALSE(QStringLiteral("，。！？、；：）」』》").contains(after.front()))
            << "starts with closing punctuation: " << after.toStdString();
    }
    EXPECT_LE(text.twips.right(), kPostRight + 15);
    const LayoutItem& time = item(result, "time");
    EXPECT_GE(time.twips.top(), text.twips.bottom());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PostLines,
    ::testing::Combine(
        ::testing::Values(kFeed, kDetail),
        ::testing::Values(
            LinesCase{"one short line", QStringLiteral("今天天气真好"), 1},
            LinesCase{"mixed Chinese and English", kMixedPost, -1},
            LinesCase{"English words",
                      QStringLiteral("I would highly recommend this wonderful restaurant to "
                                     "everyone who loves seafood and sunsets by the lake"),
                      -1},
            LinesCase{"closing punctuation at a full line",
                      QStringLiteral("这是一段用来测试标点符号的文字它应该正好在这里换行，"
                                     "然后继续。再来一句话，看看效果！"),
                      -1},
            LinesCase{"typed breaks and an empty line", QStringLiteral("第一行\n\n第三行"), 3})));

// ---- rows that collapse
// --------------------------------------------------------------------------

// Without likers there is no likes row, without likes and comments no grey panel: the template's
// panel is painted over.
TEST(MomentsFlowCollapse, EmptyRowsAndPanelsTakeNoPlace) {
    struct Case {
        const char* what;
        int likers, comments;
        bool panel, likeIcon, commentIcon, likesRule;
    };
    const Case cases[] = {
        {"neither", 0, 0, false, false, false, false},
        {"likers only", 3, 0, true, true, false, false},
        {"comments only", 0, 2, true, false, true, false},
        {"both", 3, 2, true, true, true, true},
    };
    const QColor panelGrey(0xF2, 0xF3, 0xF5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureFiles files;
        Composition input = detailInput(files);
        input.set(moments_detail::commentNameField(0), QString());
        input.set(moments_detail::commentTextField(0), QString());
        addEntries(input, files, c.likers, c.comments);
        Canvas canvas;
        const ComposeResult result = run(kDetail, input, canvas);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(has(result, "panel"), c.panel);
        EXPECT_EQ(has(result, "like_icon"), c.likeIcon);
        EXPECT_EQ(has(result, "comment_icon"), c.commentIcon);
        EXPECT_EQ(has(result, "likes_rule"), c.likesRule);
        // Below the time down to the comment bar: grey only where the panel is drawn, the
        // template's own panel painted over.
        const int timeBottom = px(item(result, "time").twips.bottom());
        int grey = 0; // the panel's colour or its rules
        for (int y = timeBottom + 2; y < 750; ++y) {
            const QColor ink = canvas.Image().pixelColor(300, y);
            grey += near(ink, panelGrey, 0) || near(ink, QColor(0xE0, 0xE2, 0xE6), 0);
        }
        EXPECT_EQ(grey, c.panel ? px(item(result, "panel").twips.height()) : 0);
        if (c.likers > 0) {
            // The first liker right after the heart, the others closing up behind it.
            EXPECT_DOUBLE_EQ(item(result, "liker0").twips.left(), 850);
            EXPECT_DOUBLE_EQ(item(result, "liker2").twips.left(), 850 + 2 * 715);
        }
    }

    // The feed without likers: no like bar, and the template's bar is painted over.
    const PictureFiles files;
    Composition input = feedInput(files);
    input.set(QStringLiteral("likers"), QString());
    Canvas canvas;
    const ComposeResult result = run(kFeed, input, canvas);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(has(result, "like_bar"));
    EXPECT_FALSE(has(result, "likers"));
    for (int y = px(item(result, "time").twips.bottom()) + 2; y < 800; ++y)
        ASSERT_FALSE(near(canvas.Image().pixelColor(200, y), panelGrey, 0)) << y;
}

// An empty liker box takes no place, however many boxes there are.
TEST(MomentsFlowLists, LikersWrapIntoRowsAndEmptyBoxesCloseUp) {
    const PictureFiles files;
    Composition input = detailInput(files);
    addEntries(input, files, 20, 0);
    input.set(moments_detail::likerField(0), QString()); // given, but empty
    Canvas canvas;
    const ComposeResult result = run(kDetail, input, canvas);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(has(result, "liker0"));
    const LayoutItem& first = item(result, "liker1");
    EXPECT_DOUBLE_EQ(first.twips.left(), 850);
    // Nineteen avatars: eight a row, the ninth and the seventeenth starting a new row.
    for (const auto& [name, column, row] :
         {std::tuple{"liker8", 7, 0}, {"liker9", 0, 1}, {"liker17", 0, 2}, {"liker19", 2, 2}}) {
        SCOPED_TRACE(name);
        const LayoutItem& liker = item(result, name);
        EXPECT_DOUBLE_EQ(liker.twips.left(), 850 + column * 715);
        EXPECT_DOUBLE_EQ(liker.twips.top(), first.twips.top() + row * 715);
        EXPECT_LE(liker.twips.right(), 438 * 15);
    }
}

// Comments past the comment bar are hidden under it: the bar is the template's, a comment it cuts
// ends at its top in the layout, and later ones are not drawn at all.
TEST(MomentsFlowLists, CommentsPastTheBarAreCutThere) {
    const PictureFiles files;
    Composition input = detailInput(files);
    addEntries(input, files, 20, 20);
    Canvas canvas;
    const ComposeResult result = run(kDetail, input, canvas);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(has(result, "comment3_text"));
    EXPECT_FALSE(has(result, "comment19_text"));
    for (const LayoutItem& drawn : result.layout)
        if (drawn.name != QLatin1String("comment_bar") &&
            !drawn.name.startsWith(QLatin1String("status")))
            EXPECT_LE(drawn.twips.bottom(), kCommentBarTop) << drawn.name.toStdString();
    const QImage bar = canvas.templatePicture().copy(0, 750, 450, 50);
    EXPECT_EQ(canvas.Image().copy(0, 750, 450, 50), bar);
}

// ---- shifts ------------------------------------------------------------------------------------

// A moved item keeps its shift from the flowed place when the text before it grows, and the
// window maps its box back to the fields through that place.
TEST(MomentsFlowShift, SurvivesALongerTextAbove) {
    struct Case {
        const char* screen;
        const char* item;
        const char* xField;
        const char* yField;
    };
    const Case cases[] = {
        {kDetail, "attachment", "attachment_x", "attachment_y"},
        {kFeed, "attachment", "attachment_x", "attachment_y"},
        {kFeed, "likers", "likers_x", "likers_y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.item);
        const PictureFiles files;
        Composition input = c.screen == std::string(kFeed) ? feedInput(files) : detailInput(files);
        input.set(QStringLiteral("attachment"), files.attachment);
        input.set(QStringLiteral("attachment_width"), QStringLiteral("1500"));
        input.set(QStringLiteral("attachment_height"), QStringLiteral("1000"));
        input.set(QString::fromLatin1(c.xField), QStringLiteral("-90"));
        input.set(QString::fromLatin1(c.yField), QStringLiteral("300"));
        Canvas canvas;
        const ComposeResult shortRun = run(c.screen, input, canvas);
        input.set(QStringLiteral("text"), QStringLiteral("第一行\n第二行\n第三行"));
        const ComposeResult longRun = run(c.screen, input, canvas);
        ASSERT_TRUE(shortRun.ok() && longRun.ok());

        const LayoutItem& before = item(shortRun, c.item);
        const LayoutItem& after = item(longRun, c.item);
        const double twoLines = 2 * text_fit::lineHeight(canvas, {.pointSize = 11});
        EXPECT_NEAR(after.twips.top() - before.twips.top(), twoLines, 15);
        EXPECT_DOUBLE_EQ(after.twips.left(), before.twips.left());
        for (const LayoutItem* moved : {&before, &after}) {
            EXPECT_EQ(moved->xField, QString::fromLatin1(c.xField));
            EXPECT_DOUBLE_EQ(moved->fieldOffset.x() - 90, moved->twips.left());
            EXPECT_DOUBLE_EQ(moved->fieldOffset.y() + 300, moved->twips.top());
        }
    }
}

// ---- text-only posts and the fixed places ------------------------------------------------------

TEST(MomentsFlowPost, TextOnlyPostRendersWhereFixedAsksForAPicture) {
    const PictureFiles files;
    Composition input = feedInput(files);
    input.set(QStringLiteral("attachment"), QString());
    Canvas canvas;
    const ComposeResult flowed = run(kFeed, input, canvas);
    ASSERT_TRUE(flowed.ok()) << flowed.prompt.toStdString();
    EXPECT_FALSE(has(flowed, "attachment"));
    // The time follows the text's line closely instead of keeping the picture's place.
    EXPECT_LT(item(flowed, "time").twips.top() - item(flowed, "text").twips.bottom(), 400);

    input.set(kPlacementField, kFixedPlacement);
    EXPECT_EQ(run(kFeed, input, canvas).prompt, QStringLiteral("请选择图片附件"));
}

// In fixed places the first eight likers and four comments are drawn as before; further entries
// change nothing.
TEST(MomentsFixed, FurtherLikersAndCommentsAreNotDrawn) {
    const PictureFiles files;
    Composition input = validDetailInput(files);
    addEntries(input, files, 8, 4, kMixedPost);
    Canvas canvas;
    ASSERT_TRUE(run(kDetail, input, canvas).ok());
    const QImage listed = canvas.Image();
    addEntries(input, files, 20, 20, kMixedPost);
    const ComposeResult more = run(kDetail, input, canvas);
    ASSERT_TRUE(more.ok());
    EXPECT_EQ(canvas.Image(), listed);
    EXPECT_FALSE(has(more, "liker8"));
    EXPECT_FALSE(has(more, "comment4_text"));
}

} // namespace
