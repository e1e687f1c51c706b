#include "moments_detail.h"
#include "test_moments_fixture.h"

using namespace pictavo;
using namespace pictavo::test;
using namespace pictavo::test::moments;

namespace {

// The id handed to screen(), which throws std::runtime_error for an id it cannot find instead of
// returning null.
constexpr char kDetail[] = "moments-detail";

// The feed tests have a CheckCase with different fields, so both types must stay in unnamed
// namespaces to be linked into one program.
struct CheckCase {
    const char* emptied; // fields emptied, separated by blanks
    bool attachment;     // an attachment file is given
    const char* prompt;  // empty: the page is drawn
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << "emptied: " << c.emptied;
}

class MomentsDetailChecks : public ::testing::TestWithParam<CheckCase> {};

// Each row empties its own field and every later one, so the row's prompt must win over theirs.
TEST_P(MomentsDetailChecks, PromptsInOrder) {
    const CheckCase c = GetParam();
    PictureFiles files;
    Composition input = validDetailInput(files);
    if (c.attachment)
        input.set(QStringLiteral("attachment"), files.attachment);
    for (const QString& name : QString::fromLatin1(c.emptied).split(u' ', Qt::SkipEmptyParts))
        input.set(name, QString());
    EXPECT_EQ(moments_detail::checkFields(input), QString::fromUtf8(c.prompt));
}

INSTANTIATE_TEST_SUITE_P(
    MomentsDetail, MomentsDetailChecks,
    ::testing::Values(
        CheckCase{"avatar name name_size attachment_width text time", true, "请选择头像"},
        CheckCase{"name name_size attachment_width text time", true, "请输入畅聊名"},
        CheckCase{"name_size attachment_width text time", true, "请输入畅聊名的字号"},
        CheckCase{"attachment_width text time", true, "您已选择图片附件但未填写宽度或高度"},
        CheckCase{"attachment_height text time", true, "您已选择图片附件但未填写宽度或高度"},
        // Without an attachment its size fields may stay empty.
        CheckCase{"attachment_width attachment_height text time", false, "请输入内容"},
        CheckCase{"text time", false, "请输入内容"}, CheckCase{"time", false, "请输入时间"},
        // Likers, comments and coordinates are not checked.
        CheckCase{"comment0_name comment0_time comment0_text name_x name_y text_x text_y", false,
                  ""}));

TEST(MomentsDetailPrompts, BlanksPassAndAPromptLeavesTheCanvas) {
    PictureFiles files;
    Composition input = validDetailInput(files);
    for (const char* name : {"name", "name_size", "text", "time"})
        input.set(QString::fromLatin1(name), QStringLiteral(" "));
    EXPECT_EQ(moments_detail::checkFields(input), QString());

    const ScreenDef& def = screen(kDetail);
    Canvas canvas(templatePicture(def.templateName));
    ASSERT_TRUE(renderScreen(def, validDetailInput(files), canvas).ok());
    const QImage drawn = canvas.Image();
    // The default post text is empty.
    input = def.withDefaults({});
    input.set(QStringLiteral("avatar"), files.avatar);
    EXPECT_EQ(renderScreen(def, input, canvas).prompt, QStringLiteral("请输入内容"));
    EXPECT_EQ(canvas.Image(), drawn);
}

TEST(MomentsDetailCompose, AvatarAndAttachmentLandInTheirBoxes) {
    PictureFiles files;
    Composition input = validDetailInput(files);
    EXPECT_TRUE(colorBox(render(kDetail, input), kAttachmentColor, 8).isEmpty());

    input.set(QStringLiteral("attachment"), files.attachment);
    input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("1500"));
    ComposeResult result;
    const QImage page = render(kDetail, input, &result);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.unreadableFiles.isEmpty());

    // Avatar (260, 1560) 740 x 740 twips.
    const QRect avatar = colorBox(page, kAvatarColor, 8);
    EXPECT_NEAR(avatar.left(), 17, 1);
    EXPECT_NEAR(avatar.top(), 104, 1);
    EXPECT_NEAR(avatar.width(), 49, 1);
    EXPECT_NEAR(avatar.height(), 49, 1);
    // Attachment (1150, 2400) stretched to exactly 3000 x 1500 whatever its own 90 x 60 px.
    const QRect attachment = colorBox(page, kAttachmentColor, 8);
    EXPECT_NEAR(attachment.left(), 77, 1);
    EXPECT_NEAR(attachment.top(), 160, 1);
    EXPECT_NEAR(attachment.width(), 200, 1);
    EXPECT_NEAR(attachment.height(), 100, 1);
}

struct TextCase {
    const char* field;
    double x, y; // the line's top-left corner, twips
    QColor color;
    double points;
    bool bold;
};

// Each text drawn over the page where it is a blank must give exactly the page where the text is
// drawn: position, colour, size and weight all show in the pixels.
TEST(MomentsDetailCompose, TextsLandAtTheirPositionsInTheirColoursSizesAndWeights) {
    PictureFiles files;
    const TextCase cases[] = {
        {"name", 1140, 1450, QColor(99, 110, 133), 14, false},
        {"text", 1150, 1880, QColor(65, 65, 65), 11, false},
        {"time", 1150, 5220, QColor(180, 180, 180), 10.8, false},
        {"comment0_name", 1600, 7110, QColor(119, 128, 135), 10.5, true},
        {"comment0_time", 4890, 7110, QColor(177, 177, 177), 11, false},
        {"comment0_text", 1600, 7420, QColor(90, 90, 90), 11, false},
    };
    const QString sample = QStringLiteral("田■田 Ag");
    for (const TextCase& c : cases) {
        Composition blank = validDetailInput(files);
        blank.set(QString::fromLatin1(c.field), QStringLiteral(" "));
        Composition drawn = blank;
        drawn.set(QString::fromLatin1(c.field), sample);

        Canvas expected(render(kDetail, blank));
        expected.CurrentX = c.x;
        expected.CurrentY = c.y;
        expected.ForeColor = c.color;
        expected.FontSize = c.points;
        expected.FontBold = c.bold;
        expected.Print(sample);
        const QImage actual = render(kDetail, drawn);
        EXPECT_EQ(actual, expected.Image()) << c.field;
        EXPECT_FALSE(changedBox(render(kDetail, blank), actual).isEmpty()) << c.field;
    }
}

TEST(MomentsDetailCompose, DeleteLinkBesideTheTime) {
    PictureFiles files;
    Composition input = validDetailInput(files);
    input.set(QStringLiteral("time"), QStringLiteral(" "));
    const QImage page = render(kDetail, input);
    Canvas expected(templatePicture(screen(kDetail).templateName));
    expected.CurrentX = 2600;
    expected.CurrentY = 5260;
    expected.ForeColor = QColor(141, 145, 179);
    expected.FontSize = 9;
    expected.Print(QStringLiteral("删除"));
    const QRect area(150, 340, 100, 40);
    EXPECT_EQ(page.copy(area), expected.Image().copy(area));
    EXPECT_NE(page.copy(area), templatePicture(screen(kDetail).templateName).copy(area));
}

struct LikerCase {
    const char* filled; // one digit per box dz(0)…dz(7): 1 holds a picture
    const char* places; // the box drawn at each place from x 850, "-" for a blank place
};

void PrintTo(const LikerCase& c, std::ostream* os) {
    *os << "boxes " << c.filled;
}

class MomentsDetailLikers : public ::testing::TestWithParam<LikerCase> {};

TEST_P(MomentsDetailLikers, CloseUpAfterTheFirstPlace) {
    const LikerCase c = GetParam();
    PictureFiles files;
    Composition input = validDetailInput(files);
    for (int k = 0; k < 8; ++k)
        if (c.filled[k] == '1')
            input.set(moments_detail::likerField(k), files.boxes[k]);
    const QImage page = render(kDetail, input);

    const QString places = QString::fromLatin1(c.places);
    for (int place = 0; place < 8; ++place) {
        // Middle of the 600 x 600 place at (850 + 715 * place, 6300).
        const int x = px(850 + 715 * place + 300), y = px(6300 + 300);
        const QColor at = page.pixelColor(x, y);
        if (place < places.size() && places[place] != u'-') {
            const int box = places[place].digitValue();
            EXPECT_TRUE(near(at, kBoxColors[box])) << "place " << place;
            const QRect drawn = colorBox(page, kBoxColors[box], 8);
            EXPECT_NEAR(drawn.left(), (850 + 715 * place) / 15.0, 1) << "place " << place;
            EXPECT_NEAR(drawn.top(), 420, 1);
            EXPECT_NEAR(drawn.width(), 40, 1);
        } else {
            for (const QColor& color : kBoxColors)
                EXPECT_FALSE(near(at, color)) << "place " << place;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MomentsDetail, MomentsDetailLikers,
                         ::testing::Values(LikerCase{"00000000", ""}, LikerCase{"11010000", "013"},
                                           LikerCase{"01000000", "-1"}, LikerCase{"00000001", "-7"},
                                           LikerCase{"10000101", "057"},
                                           LikerCase{"11111111", "01234567"}));

struct CommentCase {
    const char* avatars; // one digit per box pl(0)…pl(3): 1 holds a picture
    const char* places;  // the comment drawn at each place, top to bottom
};

void PrintTo(const CommentCase& c, std::ostream* os) {
    *os << "avatars " << c.avatars;
}

class MomentsDetailComments : public ::testing::TestWithParam<CommentCase> {};

TEST_P(MomentsDetailComments, StackWhereTheirAvatarsAre) {
    const CommentCase c = GetParam();
    PictureFiles files;
    Composition input = validDetailInput(files);
    for (int k = 0; k < 4; ++k) {
        if (c.avatars[k] == '1')
            input.set(moments_detail::commentAvatarField(k), files.boxes[k]);
        input.set(moments_detail::commentNameField(k), QStringLiteral("评论人%1").arg(k));
        input.set(moments_detail::commentTimeField(k), QStringLiteral("9月%1日").arg(k + 3));
        input.set(moments_detail::commentTextField(k), QStringLiteral("第%1条评论").arg(k));
    }
    const QImage page = render(kDetail, input);
    const QString places = QString::fromLatin1(c.places);

    for (int k = 0; k < 4; ++k) {
        const qsizetype place = places.indexOf(QChar(u'0' + k));
        // The comment's texts show only where the comment is drawn.
        Composition blank = input;
        blank.set(moments_detail::commentNameField(k), QStringLiteral(" "));
        blank.set(moments_detail::commentTextField(k), QStringLiteral(" "));
        const QImage without = render(kDetail, blank);
        const QRect names = changedBoxWithin(without, page, QRect(100, 460, 200, 800 - 460));
        if (place < 0) {
            EXPECT_TRUE(names.isEmpty()) << "comment " << k;
            EXPECT_TRUE(colorBox(page, kBoxColors[k], 8).isEmpty()) << "comment " << k;
            continue;
        }
        // The name's top at 7110 + 1000 per place, the text's 310 below it.
        ASSERT_FALSE(names.isEmpty()) << "comment " << k;
        EXPECT_GE(names.top(), px(7110 + 1000 * place)) << "comment " << k;
        EXPECT_LE(names.top(), px(7110 + 1000 * place) + 6) << "comment " << k;
        EXPECT_LE(names.bottom(), px(7420 + 1000 * place) + 22) << "comment " << k;
        // The avatar at 7180 + 970 per place: 30 twips higher against its texts each time.
        if (c.avatars[k] == '1') {
            const QRect avatar = colorBox(page, kBoxColors[k], 8);
            EXPECT_NEAR(avatar.top(), (7180 + 970 * place) / 15.0, 1) << "comment " << k;
            EXPECT_NEAR(avatar.left(), 820 / 15.0, 1) << "comment " << k;
            EXPECT_NEAR(avatar.height(), 42, 1) << "comment " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MomentsDetail, MomentsDetailComments,
                         ::testing::Values(CommentCase{"0000", "0"}, CommentCase{"1000", "0"},
                                           CommentCase{"1010", "02"}, CommentCase{"0001", "03"},
                                           CommentCase{"0111", "0123"},
                                           CommentCase{"1111", "0123"}));

TEST(MomentsDetailCompose, PicturesFromTheWindowsBoxes) {
    // The tab's liker and commenter boxes hold pictures without a path.
    PictureFiles files;
    Composition input = validDetailInput(files);
    input.setPicture(moments_detail::likerField(2), solidPicture(kBoxColors[2]));
    input.setPicture(moments_detail::commentAvatarField(1), solidPicture(kBoxColors[1]));
    ComposeResult result;
    const QImage page = render(kDetail, input, &result);
    ASSERT_TRUE(result.ok());
    // dz(2) closes up to the second place; pl(1)'s comment takes the second comment place.
    EXPECT_NEAR(colorBox(page, kBoxColors[2], 8).left(), 1565 / 15.0, 1);
    EXPECT_NEAR(colorBox(page, kBoxColors[1], 8).top(), 8150 / 15.0, 1);
}

TEST(MomentsDetailCompose, LaterPartsLieOnTheAttachment) {
    PictureFiles files;
    Composition input = validDetailInput(files);
    input.set(moments_detail::likerField(0), files.boxes[0]);
    input.set(QStringLiteral("attachment"), files.attachment);
    input.set(QStringLiteral("attachment_x"), QStringLiteral("0"));
    input.set(QStringLiteral("attachment_y"), QStringLiteral("1800"));
    input.set(QStringLiteral("attachment_width"), QStringLiteral("6750"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("9000"));
    Composition blankTexts = input;
    for (const char* name : {"text", "time", "comment0_text"})
        blankTexts.set(QString::fromLatin1(name), QStringLiteral(" "));
    const QImage page = render(kDetail, input);
    const QImage without = render(kDetail, blankTexts);
    // The post text is under the picture; the time, the liker and the comment are on it.
    EXPECT_TRUE(changedBoxWithin(without, page, QRect(70, 120, 380, 30)).isEmpty());
    EXPECT_FALSE(changedBoxWithin(without, page, QRect(70, 345, 80, 25)).isEmpty());
    EXPECT_FALSE(changedBoxWithin(without, page, QRect(100, 490, 200, 25)).isEmpty());
    EXPECT_TRUE(near(page.pixelColor(px(1150), px(6600)), kBoxColors[0]));
}

TEST(MomentsDetailCompose, UnreadablePicturesLeaveTheirPlacesAndAreReported) {
    PictureFiles files;
    Composition input = validDetailInput(files);
    input.set(QStringLiteral("attachment"), files.attachment);
    input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("1500"));
    input.set(QStringLiteral("avatar"), files.notAPicture);
    ComposeResult result;
    QImage page = render(kDetail, input, &result);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.unreadableFiles, QStringList{files.notAPicture});
    EXPECT_TRUE(colorBox(page, kAvatarColor, 8).isEmpty());
    EXPECT_FALSE(colorBox(page, kAttachmentColor, 8).isEmpty());

    // An unreadable liker file counts as an empty box: the next liker closes up.
    input = validDetailInput(files);
    input.set(moments_detail::likerField(0), files.boxes[0]);
    const QString missing = files.dir.filePath(QStringLiteral("gone.png"));
    input.set(moments_detail::likerField(1), missing);
    input.set(moments_detail::likerField(2), files.boxes[2]);
    input.set(QStringLiteral("attachment"), files.notAPicture);
    input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("1500"));
    page = render(kDetail, input, &result);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.unreadableFiles, (QStringList{files.notAPicture, missing}));
    EXPECT_NEAR(colorBox(page, kBoxColors[2], 8).left(), 1565 / 15.0, 1);
    EXPECT_FALSE(colorBox(page, kAvatarColor, 8).isEmpty());
}

TEST(MomentsDetailCompose, FieldsThatDoNotReadAsNumbers) {
    PictureFiles files;
    const ScreenDef& def = screen(kDetail);

    // An attachment whose box does not read is left out.
    for (const char* name : {"attachment_width", "attachment_height", "attachment_x"}) {
        Composition input = validDetailInput(files);
        input.set(QStringLiteral("attachment"), files.attachment);
        input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
        input.set(QStringLiteral("attachment_height"), QStringLiteral("1500"));
        input.set(QString::fromLatin1(name), QStringLiteral("n/a"));
        ComposeResult result;
        EXPECT_TRUE(colorBox(render(kDetail, input, &result), kAttachmentColor, 8).isEmpty())
            << name;
        EXPECT_TRUE(result.ok());
    }

    // A post x that does not read leaves every line at the left edge.
    Composition input = validDetailInput(files);
    input.set(QStringLiteral("text_x"), QStringLiteral("left"));
    Composition blank = input;
    blank.set(QStringLiteral("text"), QStringLiteral(" "));
    EXPECT_LE(
        changedBoxWithin(render(kDetail, blank), render(kDetail, input), QRect(0, 120, 450, 30))
            .left(),
        2);

    // A nickname size that does not read draws at a new canvas's 9 pt, also after a run that
    // ended on the comment text's 11 pt.
    Canvas canvas(templatePicture(def.templateName));
    ASSERT_TRUE(renderScreen(def, validDetailInput(files), canvas).ok());
    input = validDetailInput(files);
    input.set(QStringLiteral("name_size"), QStringLiteral("大"));
    ASSERT_TRUE(renderScreen(def, input, canvas).ok());
    EXPECT_EQ(canvas.Image(), render(kDetail, input));
    input.set(QStringLiteral("name_size"), QStringLiteral("9"));
    EXPECT_EQ(canvas.Image(), render(kDetail, input));
}

TEST(MomentsDetailCompose, SameFieldsTwiceGiveTheSamePicture) {
    // The bold of the comment names must not carry over to the next run's nickname.
    PictureFiles files;
    const ScreenDef& def = screen(kDetail);
    Canvas canvas(templatePicture(def.templateName));
    Composition input = validDetailInput(files);
    input.set(moments_detail::commentAvatarField(3), files.boxes[3]);
    input.set(moments_detail::commentNameField(3), QStringLiteral("韩梅梅"));
    ASSERT_TRUE(renderScreen(def, input, canvas).ok());
    const QImage first = canvas.Image();
    ASSERT_TRUE(renderScreen(def, input, canvas).ok());
    EXPECT_EQ(canvas.Image(), first);
    EXPECT_EQ(first, render(kDetail, input));
}

} // namespace
