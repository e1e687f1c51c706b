#include "picking.h"
#include "test_pages_fixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

const QString kInvalid = QStringLiteral("图片文件无效，请重新选择");
const QString kTitle = QStringLiteral("Korvane软件");

/// A 1 x 1 red GIF: Qt reads GIF but does not write it.
QByteArray redGif() {
    static const unsigned char bytes[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01,
                                          0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                          0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    // The length is passed because the data holds zero bytes, at which a plain C string would end.
    // QByteArray copies the bytes here.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Ends an edit as the Tab key would, which is when the ratio is applied to the other field. The
// event goes straight to the field, so no window needs real keyboard focus, and it is handled
// before sendEvent returns.
void leave(QLineEdit* field) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &event);
}

void enter(QLineEdit* field) {
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &event);
}

// ---- avatar boxes ----------------------------------------------------------------------------

struct AvatarCase {
    const char* box;
    test::PictureAt picture; ///< none: the box records no path
    /// What the box shows while the invalid-picture message is open.
    bool defaultWhileMessage;
    const char* generateButton; ///< "" for boxes the composer does not ask for
    const char* missingPrompt;
    const char* pickFirst; ///< a box that must hold an avatar before this one is asked for
};

void PrintTo(const AvatarCase& c, std::ostream* out) {
    *out << c.box;
}

const AvatarCase kAvatarCases[] = {
    {"Image1", test::picked::FeedAvatar, true, "Command1", "请选择您的头像", ""},
    {"Image7", test::picked::DetailAvatar, true, "Command10", "请选择头像", ""},
    {"Image2", test::picked::TransferSelf, false, "Command7", "请选择您的头像", ""},
    {"Image14", test::picked::TransferPartner, false, "Command7", "请选择收款人的头像", "Image2"},
    {"Image11", test::picked::RedPacketAvatar, false, "Command16", "请选择您的头像", ""},
    {"Image13", test::picked::PayAvatar, false, "Command17", "请选择用户头像", ""},
    // The page draws its own portrait without one.
    {"Image10", test::picked::SenderAvatar, false, "", "", ""},
    {"dz0", {}, true, "", "", ""},
    {"dz7", {}, true, "", "", ""},
    {"pl0", {}, true, "", "", ""},
    {"pl3", {}, true, "", "", ""},
};

class AvatarPick : public PagesTest, public ::testing::WithParamInterface<AvatarCase> {};

TEST_P(AvatarPick, StartsWithItsDefaultAndTakesAPngNamedJpg) {
    const AvatarCase& c = GetParam();
    const QString name = QString::fromLatin1(c.box);
    makeRowsFor(name);
    const bool likerOrCommenter = !c.picture.recorded();
    EXPECT_EQ(box(name)->picture(), likerOrCommenter ? QImage() : defaultAvatar());
    EXPECT_EQ(box(name)->toolTip(), QStringLiteral("选择头像"));

    const QImage picture = test::solidPicture(QColor(20, 140, 60), 40, 30);
    const QString path =
        test::writeBytes(dir, QStringLiteral("avatar.jpg"), test::encoded(picture, "PNG"));
    pickAvatar(name, path);

    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("请选择头像"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_EQ(box(name)->picture().convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    if (!likerOrCommenter)
        EXPECT_EQ(picturePath(c.picture), path);
}

TEST_P(AvatarPick, UnreadableFileFallsBackToTheDefaultAndEmptiesTheSlot) {
    const AvatarCase& c = GetParam();
    const QString name = QString::fromLatin1(c.box);
    makeRowsFor(name);
    const QString prerequisite = QString::fromLatin1(c.pickFirst);
    if (!prerequisite.isEmpty())
        pickAvatar(prerequisite, sample(QStringLiteral("avatar1")));
    // An earlier good pick, so that the fallback is seen to replace it.
    pickAvatar(name, sample(QStringLiteral("avatar2")));
    dialogs.boxes.clear();

    QImage shownDuringMessage(1, 1, QImage::Format_RGB32);
    dialogs.whileInformationShows = [&](const QString&) {
        shownDuringMessage = box(name)->picture();
    };
    pickAvatar(name, notAPicture());

    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("information"));
    EXPECT_EQ(dialogs.boxes[0].title, kTitle);
    EXPECT_EQ(dialogs.boxes[0].text, kInvalid);
    EXPECT_EQ(shownDuringMessage, c.defaultWhileMessage ? defaultAvatar() : QImage());
    EXPECT_EQ(box(name)->picture(), defaultAvatar());
    if (c.picture.recorded())
        EXPECT_TRUE(picturePath(c.picture).isEmpty());
    if (*c.generateButton) {
        click(QString::fromLatin1(c.generateButton));
        EXPECT_EQ(status(), QString::fromUtf8(c.missingPrompt));
    }
}

TEST_P(AvatarPick, CancelKeepsTheEarlierPick) {
    const AvatarCase& c = GetParam();
    const QString name = QString::fromLatin1(c.box);
    makeRowsFor(name);
    const QString path = sample(QStringLiteral("avatar3"));
    pickAvatar(name, path);
    const QImage picked = box(name)->picture();

    pickAvatar(name, QString());

    EXPECT_EQ(box(name)->picture(), picked);
    if (c.picture.recorded())
        EXPECT_EQ(picturePath(c.picture), path);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Boxes, AvatarPick, ::testing::ValuesIn(kAvatarCases),
                         [](const auto& info) { return std::string(info.param.box); });

TEST_F(PagesTest, GifAndBmpNamedJpgAreReadByContent) {
    const QString gif = test::writeBytes(dir, QStringLiteral("red.jpg"), redGif());
    pickAvatar(QStringLiteral("Image13"), gif);
    EXPECT_EQ(picturePath(test::picked::PayAvatar), gif);
    EXPECT_EQ(box(QStringLiteral("Image13"))->picture().pixelColor(0, 0), QColor(255, 0, 0));

    const QImage blue = test::solidPicture(QColor(0, 0, 255), 12, 8);
    const QString bmp =
        test::writeBytes(dir, QStringLiteral("blue.jpg"), test::encoded(blue, "BMP"));
    pickWith(QStringLiteral("Command3"), bmp);
    EXPECT_EQ(picturePath(test::picked::FeedAttachment), bmp);
    EXPECT_EQ(text(QStringLiteral("Text14")), QStringLiteral("4500"));
    EXPECT_EQ(text(QStringLiteral("Text17")), QStringLiteral("3000"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(PagesTest, EachDialogOpensWithItsOwnLastNameAndListsJpgFirst) {
    const QString avatar = sample(QStringLiteral("avatar1"));
    const QString photo = sample(QStringLiteral("photo1"), QSize(300, 200));
    pickAvatar(QStringLiteral("Image1"), avatar);
    pickWith(QStringLiteral("Command3"), photo);
    find<QCheckBox>(QStringLiteral("Check2"))->setChecked(false);
    pickWith(QStringLiteral("Command5"), QString()); // cancelled: remembers nothing
    makeRowsFor(QStringLiteral("dz2"));
    pickAvatar(QStringLiteral("dz2"), QString());
    pickWith(QStringLiteral("Command11"), QString());
    pickWith(QStringLiteral("Command5"), QString());

    ASSERT_EQ(dialogs.fileRequests.size(), 6);
    const auto request = [&](int i) {
        return std::pair(dialogs.fileRequests[i].title, dialogs.fileRequests[i].startName);
    };
    EXPECT_EQ(request(0), std::pair(QStringLiteral("请选择头像"), QString()));
    EXPECT_EQ(request(1), std::pair(QStringLiteral("请选择图片附件"), QString()));
    EXPECT_EQ(request(2), std::pair(QStringLiteral("请选择朋友圈背景图"), QString()));
    EXPECT_EQ(request(3), std::pair(QStringLiteral("请选择头像"), avatar));
    EXPECT_EQ(request(4), std::pair(QStringLiteral("请选择图片附件"), photo));
    EXPECT_EQ(request(5), std::pair(QStringLiteral("请选择朋友圈背景图"), QString()));

    const QStringList filters = dialogs.fileRequests[0].filters.split(QStringLiteral(";;"));
    EXPECT_EQ(filters.first(), QStringLiteral("JPG图片文件 (*.jpg)"));
    EXPECT_TRUE(filters.contains(QStringLiteral("PNG图片文件 (*.png)")));
    EXPECT_TRUE(filters.contains(QStringLiteral("BMP图片文件 (*.bmp)")));
    EXPECT_TRUE(filters.contains(QStringLiteral("GIF图片文件 (*.gif)")));
    EXPECT_EQ(filters.count(QStringLiteral("JPG图片文件 (*.jpg)")), 1);
}

// The red packet's sender: the page's portrait until one is picked, the picked one on the page
// after, and the portrait again once the pick is cleared.
TEST_F(PagesTest, TheRedPacketSenderAvatarCanBePicked) {
    click(QStringLiteral("Command13"));
    const QImage portrait = page(QStringLiteral("redpacket-detail"))->canvas().Image();
    const QImage face = test::solidPicture(QColor(20, 140, 60), 40, 30);
    const QString path =
        test::writeBytes(dir, QStringLiteral("sender.png"), test::encoded(face, "PNG"));
    pickAvatar(QStringLiteral("Image10"), path);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_EQ(picturePath(test::picked::SenderAvatar), path);

    click(QStringLiteral("Command13"));
    const QImage picked = page(QStringLiteral("redpacket-detail"))->canvas().Image();
    // The middle of the round portrait shows the picked colour; the page around it is as before.
    EXPECT_EQ(picked.pixelColor(225, 195), QColor(20, 140, 60));
    EXPECT_NE(portrait.pixelColor(225, 195), QColor(20, 140, 60));
    EXPECT_EQ(picked.copy(0, 300, 450, 500), portrait.copy(0, 300, 450, 500));
    // Outside the circle, in its square's corner, the page's own ring stays.
    EXPECT_EQ(picked.pixelColor(195, 165), portrait.pixelColor(195, 165));

    page(QStringLiteral("redpacket-detail"))->reset();
    click(QStringLiteral("Command13"));
    EXPECT_EQ(page(QStringLiteral("redpacket-detail"))->canvas().Image(), portrait);
}

TEST_F(PagesTest, HandCursorOnTheClickableBoxesAndCheckBoxes) {
    makeRowsFor(QStringLiteral("dz7"));
    makeRowsFor(QStringLiteral("pl3"));
    for (const char* name : {"Image1", "Image7", "dz0", "dz7", "pl0", "pl3"})
        EXPECT_EQ(box(QString::fromLatin1(name))->cursor().shape(), Qt::PointingHandCursor) << name;
    for (const char* name : {"Check1", "Check2", "Check3"})
        EXPECT_EQ(find<QCheckBox>(QString::fromLatin1(name))->cursor().shape(),
                  Qt::PointingHandCursor)
            << name;
}

// ---- attachments and the size fields ---------------------------------------------------------

struct AttachmentCase {
    const char* button;
    test::PictureAt picture;
    const char* width;
    const char* height;
    const char* lock;
    /// The fitted sizes (twips) of a 450 x 180, a 60 x 90 and a 40 x 40 picture on the tab.
    QSize wide, tall, square;
};

void PrintTo(const AttachmentCase& c, std::ostream* out) {
    *out << c.button;
}

const AttachmentCase kAttachmentCases[] = {
    {"Command3",
     test::picked::FeedAttachment,
     "Text14",
     "Text17",
     "Check1",
     {4500, 1800},
     {3000, 4500},
     {4500, 4500}},
    {"Command11",
     test::picked::DetailAttachment,
     "Text21",
     "Text19",
     "Check3",
     {2600, 1040},
     {1733, 2600},
     {2600, 2600}},
};

class AttachmentPick : public PagesTest, public ::testing::WithParamInterface<AttachmentCase> {
protected:
    QLineEdit* widthField() const { return find<QLineEdit>(QString::fromLatin1(GetParam().width)); }
    QLineEdit* heightField() const {
        return find<QLineEdit>(QString::fromLatin1(GetParam().height));
    }
    QCheckBox* lockBox() const { return find<QCheckBox>(QString::fromLatin1(GetParam().lock)); }
    void pickPhoto(const QString& path) { pickWith(QString::fromLatin1(GetParam().button), path); }
    QString photo(int width, int height) {
        return test::writePicture(dir, QStringLiteral("photo%1x%2.png").arg(width).arg(height),
                                  test::solidPicture(Qt::gray, width, height));
    }
    QString widthText() const { return widthField()->text(); }
    QString heightText() const { return heightField()->text(); }
    static QString number(int value) { return QString::number(value); }
    /// The size the fields show, as numbers.
    QSize shownSize() const { return {widthText().toInt(), heightText().toInt()}; }
};

// The larger side is the tab's, the proportion the picture's, whatever the picture's own size.
TEST_P(AttachmentPick, FillsAFittedSizeKeepingTheProportion) {
    EXPECT_TRUE(lockBox()->isChecked());
    EXPECT_TRUE(widthField()->text().isEmpty());
    const QString path = photo(450, 180);
    pickPhoto(path);
    EXPECT_EQ(dialogs.fileRequests.last().title, QStringLiteral("请选择图片附件"));
    EXPECT_EQ(picturePath(GetParam().picture), path);
    EXPECT_EQ(shownSize(), GetParam().wide);
    EXPECT_FALSE(window->context().picks.lastAttachment.isNull());
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    pickPhoto(photo(60, 90));
    EXPECT_EQ(shownSize(), GetParam().tall);
    pickPhoto(photo(40, 40));
    EXPECT_EQ(shownSize(), GetParam().square);
}

// With the lock ticked the other field follows each key typed, without leaving the field, and
// also when the field was reached by the keyboard rather than a click.
TEST_P(AttachmentPick, LockedRatioFollowsWhileTyping) {
    const QSize wide = GetParam().wide; // 2.5 : 1 on both tabs
    for (const Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::TabFocusReason}) {
        pickPhoto(photo(450, 180));
        if (reason == Qt::MouseFocusReason)
            QTest::mouseClick(heightField(), Qt::LeftButton);
        else
            enter(heightField());
        heightField()->selectAll();
        QTest::keyClick(heightField(), Qt::Key_Backspace);
        EXPECT_EQ(widthText(), number(wide.width())) << "an empty field changes nothing";
        QTest::keyClicks(heightField(), QStringLiteral("9"));
        EXPECT_EQ(widthText(), QStringLiteral("22")) << "22.5, truncated";
        QTest::keyClicks(heightField(), QStringLiteral("99"));
        EXPECT_EQ(widthText(), QStringLiteral("2497")) << "2497.5, truncated";
        EXPECT_EQ(heightText(), QStringLiteral("999"));
    }
}

TEST_P(AttachmentPick, UnreadableFileGivesZeroSizeAndAnEmptySlot) {
    pickPhoto(photo(450, 180));
    pickPhoto(notAPicture());
    EXPECT_TRUE(picturePath(GetParam().picture).isEmpty());
    EXPECT_EQ(widthField()->text(), QStringLiteral("0"));
    EXPECT_EQ(heightField()->text(), QStringLiteral("0"));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, kInvalid);
    EXPECT_EQ(dialogs.boxes[0].title, kTitle);
}

TEST_P(AttachmentPick, CancelKeepsPathAndSize) {
    const QString path = photo(450, 180);
    pickPhoto(path);
    widthField()->setText(QStringLiteral("5000"));
    pickPhoto(QString());
    EXPECT_EQ(picturePath(GetParam().picture), path);
    EXPECT_EQ(widthField()->text(), QStringLiteral("5000"));
}

TEST_P(AttachmentPick, LockedHeightSetsTheTruncatedWidth) {
    const QSize wide = GetParam().wide;
    pickPhoto(photo(450, 180));
    QTest::mouseClick(heightField(), Qt::LeftButton);
    heightField()->setText(QStringLiteral("1001"));
    leave(heightField());
    EXPECT_EQ(widthText(), QStringLiteral("2502")); // 1001 * 2.5 = 2502.5
    EXPECT_EQ(heightText(), QStringLiteral("1001"));

    // Back to the reference width: the reference height again.
    widthField()->setText(number(wide.width()));
    leave(widthField());
    EXPECT_EQ(heightText(), number(wide.height()));
}

TEST_P(AttachmentPick, ReferenceIsCapturedOnceAndEmptiedByTheNextPick) {
    const QSize wide = GetParam().wide;
    pickPhoto(photo(450, 180));
    QTest::mouseClick(widthField(), Qt::LeftButton);
    widthField()->setText(number(wide.width() / 2));
    QTest::mouseClick(heightField(), Qt::LeftButton); // a later click keeps the reference
    heightField()->setText(number(wide.height()));
    leave(heightField());
    EXPECT_EQ(widthText(), number(wide.width()));

    pickPhoto(photo(60, 90)); // 2 : 3
    const QSize tall = GetParam().tall;
    EXPECT_EQ(shownSize(), tall);
    QTest::mouseClick(widthField(), Qt::LeftButton);
    widthField()->setText(QStringLiteral("1000"));
    leave(widthField());
    EXPECT_EQ(heightText(), number(1000 * tall.height() / tall.width()));
}

TEST_P(AttachmentPick, UnlockedOrEmptyFieldsAreLeftAlone) {
    const QSize wide = GetParam().wide;
    pickPhoto(photo(450, 180));
    QTest::mouseClick(heightField(), Qt::LeftButton);

    lockBox()->setChecked(false);
    QTest::keyClicks(heightField(), QStringLiteral("5"));
    heightField()->setText(QStringLiteral("4500"));
    leave(heightField());
    EXPECT_EQ(widthText(), number(wide.width()));

    lockBox()->setChecked(true);
    heightField()->clear();
    leave(heightField());
    EXPECT_EQ(widthText(), number(wide.width()));
}

INSTANTIATE_TEST_SUITE_P(Tabs, AttachmentPick, ::testing::ValuesIn(kAttachmentCases),
                         [](const auto& info) { return std::string(info.param.button); });

// One edit of a width and height pair, given as typed text so that signs, digit groups and
// non-numbers can be tried as well.
struct RatioCase {
    const char* referenceWidth;
    const char* referenceHeight;
    bool editWidth;
    const char* typed;
    const char* expectedOther; ///< the other field's text after leaving; null: unchanged
};

/// e.g. `300 x 200, width typed 100`
void PrintTo(const RatioCase& c, std::ostream* out) {
    // Empty texts are printed as a pair of quotes, or the last case would show nothing around the
    // x.
    const auto shown = [](const char* text) { return *text ? text : "\"\""; };
    *out << shown(c.referenceWidth) << " x " << shown(c.referenceHeight) << ", "
         << (c.editWidth ? "width" : "height") << " typed " << shown(c.typed);
}

class RatioUpdate : public PagesTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(RatioUpdate, SetsTheOtherFieldOrLeavesIt) {
    const RatioCase& c = GetParam();
    auto* width = find<QLineEdit>(QStringLiteral("Text21"));
    auto* height = find<QLineEdit>(QStringLiteral("Text19"));
    // The reference is typed and not filled in by a pick, so it can hold texts that a pick would
    // not write, such as "1,000" or "abc".
    width->setText(QString::fromUtf8(c.referenceWidth));
    height->setText(QString::fromUtf8(c.referenceHeight));
    // Must come between the reference and the edit, because the click captures whatever both
    // fields hold at that moment.
    QTest::mouseClick(width, Qt::LeftButton);

    QLineEdit* edited = c.editWidth ? width : height;
    QLineEdit* other = c.editWidth ? height : width;
    // Remembered for the cases with a null expectation, where the other field has to stay as it
    // is.
    const QString before = other->text();
    edited->setText(QString::fromUtf8(c.typed));
    leave(edited);
    EXPECT_EQ(other->text(), c.expectedOther ? QString::fromUtf8(c.expectedOther) : before);
}

// The result is the other side's reference times the typed number, divided by the edited side's
// reference and cut toward zero: 200 * 100 / 300 gives 66, and with -100 it gives -66. With commas
// read as grouping, 500 * 2000 / 1000 gives 1000. Text that is no number, a zero divisor or an
// empty reference leaves the other field alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatioUpdate,
    ::testing::Values(RatioCase{"11906", "4763", false, "4500", "11248"},
                      RatioCase{"11906", "4763", true, "6000", "2400"}, // 2400.30
                      RatioCase{"300", "200", true, "100", "66"},       // 66.67, not rounded
                      RatioCase{"300", "200", true, "-100", "-66"},     // toward zero
                      RatioCase{"1,000", "500", true, "2,000", "1000"}, // digit groups read
                      RatioCase{"300", "200", true, "abc", nullptr},    // typed not a number
                      RatioCase{"abc", "200", true, "100", nullptr},    // reference not a number
                      RatioCase{"0", "200", true, "100", nullptr},      // zero reference
                      RatioCase{"300", "0", false, "100", nullptr},     // zero reference
                      RatioCase{"", "", true, "100", nullptr}));        // nothing captured

TEST_F(PagesTest, EachMomentsTabKeepsItsOwnReference) {
    const QString photo =
        test::writePicture(dir, QStringLiteral("p.png"), test::solidPicture(Qt::gray, 450, 180));
    pickWith(QStringLiteral("Command3"), photo);
    QTest::mouseClick(find<QLineEdit>(QStringLiteral("Text17")), Qt::LeftButton);

    // The detail tab captures its own pair; a pick there leaves the feed's reference.
    setText(QStringLiteral("Text21"), QStringLiteral("200"));
    setText(QStringLiteral("Text19"), QStringLiteral("100"));
    QTest::mouseClick(find<QLineEdit>(QStringLiteral("Text21")), Qt::LeftButton);
    pickWith(QStringLiteral("Command11"), photo);

    setText(QStringLiteral("Text17"), QStringLiteral("999"));
    leave(find<QLineEdit>(QStringLiteral("Text17")));
    EXPECT_EQ(text(QStringLiteral("Text14")), QStringLiteral("2497")); // 4500 x 1800: 2497.5
}

// ---- the cover ---------------------------------------------------------------------------------

TEST_F(PagesTest, DefaultCoverBoxSwitchesTheCoverButton) {
    auto* useDefault = find<QCheckBox>(QStringLiteral("Check2"));
    auto* pickCover = find<QPushButton>(QStringLiteral("Command5"));
    EXPECT_TRUE(useDefault->isChecked());
    EXPECT_FALSE(pickCover->isEnabled());

    useDefault->click();
    EXPECT_TRUE(pickCover->isEnabled());

    const QString cover = sample(QStringLiteral("photo1"), QSize(450, 180));
    pickWith(QStringLiteral("Command5"), cover);
    EXPECT_EQ(picturePath(test::picked::FeedCover), cover);
    EXPECT_FALSE(useDefault->isChecked());

    // Ticking again disables the button but keeps what was picked.
    useDefault->click();
    EXPECT_FALSE(pickCover->isEnabled());
    EXPECT_EQ(picturePath(test::picked::FeedCover), cover);
    EXPECT_FALSE(window->context().picks.lastCover.isNull());
}

TEST_F(PagesTest, CoverPickAdvisesFirstAndUnticksOnlyForAReadablePicture) {
    const QString advice = QStringLiteral("为保证清晰度，建议上传尺寸为：450*180");
    auto* useDefault = find<QCheckBox>(QStringLiteral("Check2"));
    useDefault->setChecked(false);

    // Cancelled: the advice still shows, nothing else changes.
    pickWith(QStringLiteral("Command5"), QString());
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, advice);
    EXPECT_EQ(dialogs.boxes[0].title, kTitle);
    EXPECT_TRUE(picturePath(test::picked::FeedCover).isEmpty());

    // An unreadable cover: the field is emptied and the box stays as it was.
    pickWith(QStringLiteral("Command5"), sample(QStringLiteral("photo1")));
    ASSERT_FALSE(picturePath(test::picked::FeedCover).isEmpty());
    dialogs.boxes.clear();
    pickWith(QStringLiteral("Command5"), notAPicture());
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_EQ(dialogs.boxes[0].text, advice);
    EXPECT_EQ(dialogs.boxes[1].text, kInvalid);
    EXPECT_TRUE(picturePath(test::picked::FeedCover).isEmpty());
    EXPECT_FALSE(useDefault->isChecked());
    EXPECT_TRUE(window->context().picks.lastCover.isNull());
}

} // namespace
