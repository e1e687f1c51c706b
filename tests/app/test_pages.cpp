#include "picking.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string_view>
#include <vector>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

/// A control and what goes into it: "@name" picks the sample picture `name` through the
/// control (an avatar box or a picker button), anything else is typed into it.
struct Step {
    const char* control;
    const char* value;
};
/// A composer field and its expected value; "@name" is the picked sample's path.
struct Field {
    const char* name;
    const char* value;
};

// One run of one screen. The steps and the expected fields describe the same input from two sides,
// so a changed step value needs the matching field changed as well.
struct PageCase {
    const char* screen;
    // Index made current before the tab is cleared. Red-packet card and detail both sit on index 4
    // and are told apart by their generate buttons.
    int tab;
    const char* generate;
    const char* preview;
    // Run in order, and the order counts: picking an attachment writes its size into the two size
    // fields, so typed sizes must come after the picker step, as Text14 and Text17 do after
    // Command3.
    std::vector<Step> steps;
    std::vector<Field> expected; ///< over the screen's defaults
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is printed by its screen
// id and not as raw bytes.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.screen;
}

const PageCase kPageCases[] = {
    {"moments-feed",
     0,
     "Command1",
     "Image3",
     {{"Image1", "@avatar1"},
      {"Text1", "Vernon"},
      {"Text28", "15"},
      {"Command3", "@photo1"},
      {"Text14", "6000"},
      {"Text17", "4500"},
      {"Text2", "周末去湖边散步，\n光线刚刚好。"},
      {"Text11", "5分钟前"},
      {"Text3", "李雷, 韩梅梅"},
      {"Text7", "3300"},
      {"Text15", "1200"},
      {"Text9", "11000"}},
     {{"avatar", "@avatar1"},
      {"name", "Vernon"},
      {"name_size", "15"},
      {"attachment", "@photo1"},
      {"attachment_width", "6000"},
      {"attachment_height", "4500"},
      {"text", "周末去湖边散步，\n光线刚刚好。"},
      {"time", "5分钟前"},
      {"likers", "李雷, 韩梅梅"},
      {"name_y", "3300"},
      {"attachment_x", "1200"},
      {"likers_y", "11000"}}},
    {"moments-detail",
     1,
     "Command10",
     "Image6",
     {{"Image7", "@avatar2"},
      {"Text25", "Lin"},
      {"Text24", "Sunday hike: fresh air, good company and a view worth every step."},
      {"Command11", "@photo1"},
      {"Text21", "3000"},
      {"Text19", "2000"},
      {"dz0", "@avatar1"},
      {"dz1", "@avatar3"},
      {"dz3", "@avatar4"},
      {"pl0", "@avatar2"},
      {"pl2", "@avatar3"},
      {"plname2", "阿珍"},
      {"plsj2", "9月4日 08:00"},
      {"plnr2", "好看"},
      {"Text31", "1200"},
      {"Text26", "2500"}},
     {{"avatar", "@avatar2"},
      {"name", "Lin"},
      {"text", "Sunday hike: fresh air, good company and a view worth every step."},
      {"attachment", "@photo1"},
      {"attachment_width", "3000"},
      {"attachment_height", "2000"},
      {"liker0", "@avatar1"},
      {"liker1", "@avatar3"},
      {"liker3", "@avatar4"},
      {"comment0_avatar", "@avatar2"},
      // The entry added on the way to the third one, with a new entry's texts: drawn in flow.
      {"comment1_name", "畅聊名"},
      {"comment1_time", "9月3日 15:59"},
      {"comment1_text", "评论内容"},
      {"comment2_avatar", "@avatar3"},
      {"comment2_name", "阿珍"},
      {"comment2_time", "9月4日 08:00"},
      {"comment2_text", "好看"},
      {"text_x", "1200"},
      {"attachment_y", "2500"}}},
    {"chat-transfer",
     3,
     "Command7",
     "Image5",
     {{"Image2", "@avatar1"},
      {"Image14", "@avatar2"},
      {"Text23", "阿强"},
      {"Text18", "1234.5"},
      {"Text20", "上午9:05"}},
     {{"self_avatar", "@avatar1"},
      {"partner_avatar", "@avatar2"},
      {"partner", "阿强"},
      {"amount", "1234.5"},
      {"time", "上午9:05"}}},
    {"redpacket-card",
     4,
     "Command16",
     "Image9",
     {{"Image11", "@avatar3"},
      {"Text45", "Mia"},
      {"Text44", "大吉大利🧧🎉"},
      {"Text50", "1200"},
      {"Text53", "2400"}},
     {{"avatar", "@avatar3"},
      {"nickname", "Mia"},
      {"greeting", "大吉大利🧧🎉"},
      {"name_x", "1200"},
      {"greeting_y", "2400"}}},
    {"redpacket-detail",
     4,
     "Command13",
     "Image9",
     {{"Text32", "阿珍🌸"}, {"Text36", "88.8"}, {"Text39", "2300"}, {"Text42", "5300"}},
     {{"nickname", "阿珍🌸"}, {"amount", "88.8"}, {"greeting_x", "2300"}, {"amount_y", "5300"}}},
    {"pay-transfer",
     5,
     "Command17",
     "Image12",
     {{"Image13", "@avatar4"},
      {"Text57", "Mia"},
      {"Text58", "66"},
      {"Text56", "晚上9:00"},
      {"Text46", "1600"}},
     {{"avatar", "@avatar4"},
      {"partner", "Mia"},
      {"amount", "66"},
      {"clock", "晚上9:00"},
      {"time_y", "1600"}}},
};

/// The same picture, pixel for pixel: equal fields give equal pictures in every process.
::testing::AssertionResult samePicture(const QImage& actual, const QImage& expected) {
    // Equal sizes keep the loops below inside both pictures. Two null pictures pass this check and
    // have no rows, so they count as the same.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes differ";
    // Both sides go to one 32-bit format first, so that rows can be read as QRgb and a mere
    // difference in storage format is not reported as a different picture.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x])
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << std::hex << ra[x] << ", expected " << rb[x];
    }
    return ::testing::AssertionSuccess();
}

class PageGenerate : public PagesTest, public ::testing::WithParamInterface<PageCase> {
protected:
    QString sampleFor(const char* value) {
        const QString name = QString::fromUtf8(value + 1);
        return name.startsWith(u"photo") ? sample(name, QSize(300, 200)) : sample(name);
    }
    void run(const Step& step) {
        const QString control = QString::fromLatin1(step.control);
        makeRowsFor(control);
        if (step.value[0] != '@')
            setText(control, QString::fromUtf8(step.value));
        else if (window->findChild<AvatarBox*>(control))
            pickAvatar(control, sampleFor(step.value));
        else
            pickWith(control, sampleFor(step.value));
    }
    Composition expectedInput() {
        Composition input;
        for (const Field& field : GetParam().expected)
            input.set(QString::fromLatin1(field.name), field.value[0] == '@'
                                                           ? sampleFor(field.value)
                                                           : QString::fromUtf8(field.value));
        return input;
    }
};

TEST_P(PageGenerate, GivesThePictureOfTheComposerWithTheSameFields) {
    const PageCase& c = GetParam();
    for (const Step& step : c.steps)
        run(step);
    // A message box here would mean that a pick was refused, which would make the picture
    // comparison pointless. The streamed text is evaluated only on failure, when boxes[0] exists.
    ASSERT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes[0].text.toStdString();

    click(QString::fromLatin1(c.generate));

    EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));
    // This picture bypasses the window: the composer draws it from paths and texts on a new
    // canvas, so a control wired to the wrong field can show up as a pixel difference.
    const QImage expected = rendered(QString::fromLatin1(c.screen), expectedInput());
    EXPECT_TRUE(samePicture(find<PreviewBox>(QString::fromLatin1(c.preview))->picture(), expected));
    EXPECT_TRUE(samePicture(page(QString::fromLatin1(c.screen))->canvas().Image(), expected));
}

TEST_P(PageGenerate, ClearingTheTabReturnsItToHowItStarted) {
    const PageCase& c = GetParam();
    const QString screenId = QString::fromLatin1(c.screen);
    QHash<QString, QString> startTexts;
    QHash<QString, QImage> startPictures;
    // List rows the steps add go again with the clearing.
    QStringList addedRows;
    for (const Step& step : c.steps) {
        const QString control = QString::fromLatin1(step.control);
        if (!window->findChild<QWidget*>(control))
            addedRows << control;
        else if (step.value[0] != '@')
            startTexts.insert(control, text(control));
        else if (AvatarBox* avatar = window->findChild<AvatarBox*>(control))
            startPictures.insert(control, avatar->picture());
    }
    for (const Step& step : c.steps)
        run(step);
    click(QString::fromLatin1(c.generate));
    ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));

    window->tabs()->setCurrentIndex(c.tab);
    find<QAction>(QStringLiteral("qk"))->trigger();

    for (auto it = startTexts.cbegin(); it != startTexts.cend(); ++it)
        EXPECT_EQ(text(it.key()), it.value()) << it.key().toStdString();
    for (auto it = startPictures.cbegin(); it != startPictures.cend(); ++it)
        EXPECT_EQ(box(it.key())->picture(), it.value()) << it.key().toStdString();
    for (const QString& control : addedRows)
        EXPECT_EQ(window->findChild<QWidget*>(control), nullptr) << control.toStdString();
    for (ScreenPage* each : window->findChildren<ScreenPage*>())
        EXPECT_TRUE(each->pictures().isEmpty()) << each->screen().id.toStdString();
    EXPECT_TRUE(find<PreviewBox>(QString::fromLatin1(c.preview))->isEmpty());
    EXPECT_FALSE(page(screenId)->hasGenerated());

    // The fields are the start-up ones again: the same run as a fresh window's.
    click(QString::fromLatin1(c.generate));
    test::WatchingDialogs freshDialogs;
    test::RecordingBrowser freshBrowser;
    MemorySettings freshSettings;
    QNetworkAccessManager freshNetwork;
    Form1 fresh(freshDialogs, freshBrowser, freshSettings, freshNetwork);
    fresh.tabs()->setEnabled(true);
    fresh.findChild<QAbstractButton*>(QString::fromLatin1(c.generate))->click();
    EXPECT_EQ(status(), fresh.statusPanel(2)->text());
    if (fresh.page(screenId)->hasGenerated())
        EXPECT_TRUE(
            samePicture(page(screenId)->canvas().Image(), fresh.page(screenId)->canvas().Image()));
}

TEST_P(PageGenerate, RestoredStateGeneratesTheSamePictureWithoutThePickedFiles) {
    const PageCase& c = GetParam();
    ScreenPage* screen = page(QString::fromLatin1(c.screen));
    for (const Step& step : c.steps)
        run(step);
    click(QString::fromLatin1(c.generate));
    ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));
    const QImage before = screen->canvas().Image();
    const Composition state = screen->state();

    screen->reset();
    // The state carries the pictures themselves: the files are not needed any more.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    screen->setState(state);

    EXPECT_EQ(screen->state(), state);
    EXPECT_TRUE(screen->preview()->isEmpty());
    click(QString::fromLatin1(c.generate));
    EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));
    EXPECT_EQ(screen->canvas().Image(), before);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageGenerate, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) {
                             std::string name = info.param.screen;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "moments-feed" becomes "moments_feed". The names must also be
                             // unique, which rules out two cases for one screen.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(PagesTest, ClearingTheFeedTicksItsBoxesAndForgetsTheSizeReference) {
    // Comes first, because Command5 is disabled while Check2 is ticked, and click() on a disabled
    // button would open no dialog.
    find<QCheckBox>(QStringLiteral("Check2"))->setChecked(false);
    find<QCheckBox>(QStringLiteral("Check1"))->setChecked(false);
    pickWith(QStringLiteral("Command5"), sample(QStringLiteral("photo1"), QSize(450, 180)));
    pickWith(QStringLiteral("Command3"), sample(QStringLiteral("photo1"), QSize(450, 180)));
    // The pick filled the fields with 11906 and 4763. This click captures that pair as the
    // reference for the ratio, which the clearing below has to drop.
    QTest::mouseClick(find<QLineEdit>(QStringLiteral("Text17")), Qt::LeftButton);

    window->tabs()->setCurrentIndex(0);
    find<QAction>(QStringLiteral("qk"))->trigger();

    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("Check2"))->isChecked());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Command5"))->isEnabled());
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("Check1"))->isChecked());
    EXPECT_TRUE(text(QStringLiteral("Text14")).isEmpty());
    EXPECT_TRUE(text(QStringLiteral("Text17")).isEmpty());
    // The reference went with the clearing: the next click captures the fields anew.
    setText(QStringLiteral("Text14"), QStringLiteral("300"));
    setText(QStringLiteral("Text17"), QStringLiteral("200"));
    QTest::mouseClick(find<QLineEdit>(QStringLiteral("Text17")), Qt::LeftButton);
    setText(QStringLiteral("Text17"), QStringLiteral("100"));
    // Sent straight to the field, so the test does not depend on the window really having keyboard
    // focus. The event can live on the stack because sendEvent delivers it before returning.
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(find<QLineEdit>(QStringLiteral("Text17")), &leaving);
    // 300 * 100 / 200 = 150. With the old reference still in place it would be 11906 * 100 / 4763,
    // cut to 249. The result also needs Check1 ticked again, as an unlocked width is left alone.
    EXPECT_EQ(text(QStringLiteral("Text14")), QStringLiteral("150"));
}

TEST_F(PagesTest, FeedCoverFollowsTheDefaultCoverBox) {
    const QString avatar = sample(QStringLiteral("avatar1"));
    const QString photo = sample(QStringLiteral("photo1"), QSize(300, 200));
    pickAvatar(QStringLiteral("Image1"), avatar);
    setText(QStringLiteral("Text1"), QStringLiteral("Vernon"));
    pickWith(QStringLiteral("Command3"), photo);
    setText(QStringLiteral("Text2"), QStringLiteral("晚霞"));
    Composition fields({{QStringLiteral("avatar"), avatar},
                        {QStringLiteral("name"), QStringLiteral("Vernon")},
                        {QStringLiteral("attachment"), photo},
                        {QStringLiteral("attachment_width"), QStringLiteral("4500")},
                        {QStringLiteral("attachment_height"), QStringLiteral("3000")},
                        {QStringLiteral("text"), QStringLiteral("晚霞")}});

    // Switched off without a cover picked: asked for one, nothing drawn.
    find<QCheckBox>(QStringLiteral("Check2"))->click();
    click(QStringLiteral("Command1"));
    EXPECT_EQ(status(), QStringLiteral("请选择朋友圈背景图"));
    EXPECT_FALSE(page(QStringLiteral("moments-feed"))->hasGenerated());

    const QString cover = sample(QStringLiteral("avatar4"), QSize(450, 180));
    pickWith(QStringLiteral("Command5"), cover);
    click(QStringLiteral("Command1"));
    Composition withCover = fields;
    withCover.set(QStringLiteral("cover"), cover);
    EXPECT_TRUE(samePicture(find<PreviewBox>(QStringLiteral("Image3"))->picture(),
                            rendered(QStringLiteral("moments-feed"), withCover)));

    // Ticked again: the built-in cover, though a cover is still picked.
    find<QCheckBox>(QStringLiteral("Check2"))->click();
    click(QStringLiteral("Command1"));
    EXPECT_TRUE(samePicture(find<PreviewBox>(QStringLiteral("Image3"))->picture(),
                            rendered(QStringLiteral("moments-feed"), fields)));
}

TEST_F(PagesTest, InvalidLikerPickCountsAsAPickedDefaultAvatar) {
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1")));
    setText(QStringLiteral("Text24"), QStringLiteral("内容"));
    makeRowsFor(QStringLiteral("dz1"));
    pickAvatar(QStringLiteral("dz1"), notAPicture());
    click(QStringLiteral("Command10"));

    Composition expected({{QStringLiteral("avatar"), sample(QStringLiteral("avatar1"))},
                          {QStringLiteral("text"), QStringLiteral("内容")}});
    expected.setPicture(QStringLiteral("liker1"), defaultAvatar());
    EXPECT_TRUE(samePicture(find<PreviewBox>(QStringLiteral("Image6"))->picture(),
                            rendered(QStringLiteral("moments-detail"), expected)));
}

TEST_F(PagesTest, FieldsStartWithTheirTexts) {
    // The Moments coordinates start as no shift from where the pages flow their items.
    const std::pair<const char*, const char*> defaults[] = {// 朋友圈首页
                                                            {"Text1", ""},
                                                            {"Text28", "14"},
                                                            {"Text14", ""},
                                                            {"Text17", ""},
                                                            {"Text2", ""},
                                                            {"Text11", "1分钟前"},
                                                            {"Text4", "0"},
                                                            {"Text7", "0"},
                                                            {"Text5", "0"},
                                                            {"Text8", "0"},
                                                            {"Text15", "0"},
                                                            {"Text16", "0"},
                                                            {"Text6", "0"},
                                                            {"Text9", "0"},
                                                            // 单条朋友圈
                                                            {"Text25", "L"},
                                                            {"Text29", "14"},
                                                            {"Text24", ""},
                                                            {"Text21", ""},
                                                            {"Text19", ""},
                                                            {"Text22", "9月3日 15:59"},
                                                            {"plname0", "畅聊名"},
                                                            {"plsj0", "9月3日 15:59"},
                                                            {"plnr0", "评论内容"},
                                                            {"Text30", "0"},
                                                            {"Text33", "0"},
                                                            {"Text31", "0"},
                                                            {"Text34", "0"},
                                                            {"Text27", "0"},
                                                            {"Text26", "0"},
                                                            // 畅聊转账
                                                            {"Text23", "老婆"},
                                                            {"Text18", "100"},
                                                            {"Text20", "晚上7:28"},
                                                            // 畅聊红包
                                                            {"Text45", "Vernon"},
                                                            {"Text44", "恭喜发财，大吉大利！"},
                                                            {"Text43", "晚上7:28"},
                                                            // Coordinates of a flowing page: no
                                                            // shift from where the flow puts it.
                                                            {"Text50", "0"},
                                                            {"Text52", "0"},
                                                            {"Text51", "0"},
                                                            {"Text53", "0"},
                                                            {"Text32", "老婆"},
                                                            {"Text35", "恭喜发财，大吉大利！"},
                                                            {"Text36", "10000"},
                                                            {"Text40", "0"},
                                                            {"Text38", "0"},
                                                            {"Text39", "0"},
                                                            {"Text37", "0"},
                                                            {"Text41", "0"},
                                                            {"Text42", "0"},
                                                            // 蓝鲸付转账
                                                            {"Text57", "Perry"},
                                                            {"Text58", "500"},
                                                            {"Text59", "9月28日晚上 8:29"},
                                                            {"Text56", "晚上8:30"},
                                                            {"Text54", "0"},
                                                            {"Text46", "0"}};
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(text(QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
    // One comment and no likers to start with.
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("plname1")), nullptr);
    EXPECT_EQ(window->findChild<AvatarBox*>(QStringLiteral("dz0")), nullptr);
    EXPECT_EQ(text(QStringLiteral("Text3")).count(QStringLiteral(", ")), 5);
}

/// Whether the box shows nothing but its frame: every pixel inside the frame is the same.
bool blankInside(QWidget* widget) {
    // grab() paints the widget into a pixmap even when its tab is not the current one. On a scaled
    // display the pixmap can be larger than the widget, so the size is taken from the shot.
    const QImage shot = widget->grab().toImage();
    // Drops two pixels on each side, which is the frame. QRect's right and bottom are inclusive,
    // so a shot 100 pixels wide leaves columns 2 to 97, and the loops run with <=.
    const QRect inside = QRect(QPoint(), shot.size()).adjusted(2, 2, -2, -2);
    // Blank means one colour throughout, whichever colour that is, so the first inside pixel
    // serves as the yardstick.
    const QRgb first = shot.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (shot.pixel(x, y) != first)
                return false;
    return true;
}

TEST_F(PagesTest, EmptyLikerAndCommenterBoxesAreBlankAndOnlyThePreviewHints) {
    makeRowsFor(QStringLiteral("dz7"));
    makeRowsFor(QStringLiteral("pl3"));
    QStringList boxes;
    for (int k = 0; k < 8; ++k)
        boxes << QStringLiteral("dz%1").arg(k);
    for (int k = 0; k < 4; ++k)
        boxes << QStringLiteral("pl%1").arg(k);

    // The empty preview says where the picture will show; it proves that grabbing sees text.
    EXPECT_FALSE(blankInside(find<PreviewBox>(QStringLiteral("Image6"))));
    for (const QString& name : boxes)
        EXPECT_TRUE(blankInside(box(name))) << "at start: " << name.toStdString();

    pickAvatar(QStringLiteral("dz0"), sample(QStringLiteral("avatar1")));
    pickAvatar(QStringLiteral("pl2"), sample(QStringLiteral("avatar2")));
    ASSERT_FALSE(box(QStringLiteral("dz0"))->isEmpty());
    window->tabs()->setCurrentIndex(1);
    find<QAction>(QStringLiteral("qk"))->trigger();
    // The first comment stays, blank; the rows made again start blank too.
    EXPECT_TRUE(blankInside(box(QStringLiteral("pl0"))));
    EXPECT_EQ(window->findChild<AvatarBox*>(QStringLiteral("dz0")), nullptr);
    makeRowsFor(QStringLiteral("dz7"));
    makeRowsFor(QStringLiteral("pl3"));
    for (const QString& name : boxes)
        EXPECT_TRUE(blankInside(box(name))) << "after clearing: " << name.toStdString();
}

// A two-colour (1-bit palette) avatar, as flat-colour pictures are often saved, shows in its
// box in its colour: shrunk within its palette it would show as black-and-white noise.
TEST_F(PagesTest, APaletteAvatarShowsInItsColour) {
    const QColor green(0x2E, 0x8B, 0x57);
    QImage picture(120, 120, QImage::Format_Mono);
    picture.setColorTable({green.rgb(), QColor(Qt::white).rgb()});
    picture.fill(0);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("palette.png"));
    ASSERT_TRUE(picture.save(path));
    makeRowsFor(QStringLiteral("dz0"));
    pickAvatar(QStringLiteral("dz0"), path);
    ASSERT_FALSE(box(QStringLiteral("dz0"))->isEmpty());
    const QImage shot = box(QStringLiteral("dz0"))->grab().toImage();
    const QPoint middle = shot.rect().center();
    for (const QPoint at : {middle, middle + QPoint(1, 0), middle + QPoint(0, 1)})
        EXPECT_EQ(QColor(shot.pixel(at)).name(), green.name());
}

/// A picture that was readable when picked and is gone or spoilt when the picture is generated:
/// the picture is still drawn, and the status line names the file.
struct LostPictureCase {
    const char* picker; ///< an avatar box or a picker button
    const char* generate;
    // Typed as they stand: here '@' has no special meaning, unlike in PageCase::steps.
    std::vector<Step> fields;
    bool deleted; ///< else overwritten with text
};

// Image7 runs both ways and the other pickers once. Picker name and kind of damage together make
// the test name, so a pair may appear just once.
const LostPictureCase kLostPictureCases[] = {
    {"Image7", "Command10", {{"Text24", "内容"}}, true},
    {"Image7", "Command10", {{"Text24", "内容"}}, false},
    {"Image11", "Command16", {}, true},
    {"Image13", "Command17", {}, false},
    {"Command11", "Command10", {{"Text24", "内容"}}, true},
};

void PrintTo(const LostPictureCase& c, std::ostream* out) {
    *out << c.picker << (c.deleted ? " deleted" : " spoilt");
}

class LostPicture : public PagesTest, public ::testing::WithParamInterface<LostPictureCase> {};

TEST_P(LostPicture, GenerateNamesTheFileItCouldNotRead) {
    const LostPictureCase& c = GetParam();
    const QString picker = QString::fromLatin1(c.picker);
    for (const Step& step : c.fields)
        setText(QString::fromLatin1(step.control), QString::fromUtf8(step.value));
    // The Command11 case picks an attachment, so the avatar that the same screen asks for has to
    // come from another file, one that stays readable. string_view compares characters, where ==
    // on two char pointers would compare addresses.
    if (c.picker != std::string_view("Image7") && c.generate == std::string_view("Command10"))
        pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar2")));

    // Written for this test and not taken from sample(), whose cache would go on returning the
    // path of a ruined file. The name is outside Latin-1, so the status line is also checked for
    // carrying such characters unharmed.
    const QString path = test::writePicture(dir, QStringLiteral("将被删除.png"),
                                            test::solidPicture(QColor(30, 90, 200), 80, 80));
    if (window->findChild<AvatarBox*>(picker))
        pickAvatar(picker, path);
    else
        pickWith(picker, path);
    ASSERT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes[0].text.toStdString();
    click(QString::fromLatin1(c.generate));
    // The file is still good, so this run shows that the input is complete, and the later message
    // can be put down to the lost file.
    ASSERT_EQ(status().toStdString(), "图片已成功生成..");

    if (c.deleted) {
        ASSERT_TRUE(QFile::remove(path));
    } else {
        QFile spoilt(path);
        // Truncating removes the old picture data, so no valid start is left for a decoder to
        // recognise.
        ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text may sit in QFile's buffer until the block ends. The destructor then closes the
        // file, ahead of the next click.
        spoilt.write("no longer a picture\n");
    }
    click(QString::fromLatin1(c.generate));
    // The picture is still reported as generated, and the file is given by its bare name without
    // the directory.
    EXPECT_EQ(status().toStdString(), "图片已生成，但无法读取图片文件：将被删除.png");
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pickers, LostPicture, ::testing::ValuesIn(kLostPictureCases),
                         [](const auto& info) {
                             // Gives names such as "Image7_deleted".
                             return std::string(info.param.picker) +
                                    (info.param.deleted ? "_deleted" : "_spoilt");
                         });

} // namespace
