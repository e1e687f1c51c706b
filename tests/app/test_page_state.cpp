#include "moments_feed_page.h"
#include "picking.h"
#include "test_pages_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

class PageStateTest : public PagesTest {
protected:
    /// Generates, takes the state, clears the tab and puts the state back; the picture generated
    /// then must be the one generated before.
    void expectRoundTrip(const QString& screenId, const QString& generate) {
        ScreenPage* screen = page(screenId);
        click(generate);
        ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));
        const QImage before = screen->canvas().Image();
        const Composition state = screen->state();
        screen->reset();
        screen->setState(state);
        EXPECT_EQ(screen->state(), state);
        click(generate);
        EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));
        EXPECT_EQ(screen->canvas().Image(), before);
    }
    QCheckBox* check(const char* name) const { return find<QCheckBox>(QString::fromLatin1(name)); }
};

TEST_F(PageStateTest, FeedKeepsItsCoverChoiceLockAndSizeReference) {
    const QString cover = sample(QStringLiteral("photo1"), QSize(450, 180));
    pickAvatar(QStringLiteral("Image1"), sample(QStringLiteral("avatar1")));
    setText(QStringLiteral("Text1"), QStringLiteral("Vernon"));
    setText(QStringLiteral("Text2"), QStringLiteral("晚霞"));
    check("Check2")->setChecked(false);
    pickWith(QStringLiteral("Command5"), cover);
    pickWith(QStringLiteral("Command3"), sample(QStringLiteral("photo1"), QSize(300, 200)));
    QTest::mouseClick(find<QLineEdit>(QStringLiteral("Text17")), Qt::LeftButton);
    check("Check1")->setChecked(false);
    auto* feed = static_cast<MomentsFeedPage*>(page(QStringLiteral("moments-feed")));
    const QString referenceWidth = feed->sizeFields().referenceWidth();
    ASSERT_FALSE(referenceWidth.isEmpty());

    expectRoundTrip(QStringLiteral("moments-feed"), QStringLiteral("Command1"));
    EXPECT_FALSE(check("Check2")->isChecked());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("Command5"))->isEnabled());
    EXPECT_FALSE(check("Check1")->isChecked());
    EXPECT_EQ(feed->sizeFields().referenceWidth(), referenceWidth);

    // Back to the built-in cover: the picked one stays in its field and in the state.
    check("Check2")->setChecked(true);
    EXPECT_TRUE(
        page(QStringLiteral("moments-feed"))->state().pictures.contains(QStringLiteral("cover")));
    expectRoundTrip(QStringLiteral("moments-feed"), QStringLiteral("Command1"));
    EXPECT_EQ(picturePath(test::picked::FeedCover), cover);
}

TEST_F(PageStateTest, LikerBoxWithTheDefaultAvatarAfterAnUnreadablePick) {
    setText(QStringLiteral("Text24"), QStringLiteral("内容"));
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar2")));
    makeRowsFor(QStringLiteral("dz2"));
    pickAvatar(QStringLiteral("dz0"), sample(QStringLiteral("avatar1")));
    pickAvatar(QStringLiteral("dz2"), notAPicture());
    ASSERT_EQ(dialogs.boxes.size(), 1);

    const Composition state = page(QStringLiteral("moments-detail"))->state();
    ASSERT_TRUE(state.pictures.contains(QStringLiteral("liker2")));
    EXPECT_TRUE(state.pictures.value(QStringLiteral("liker2")).defaultAvatar);
    EXPECT_FALSE(state.pictures.contains(QStringLiteral("liker1")));
    expectRoundTrip(QStringLiteral("moments-detail"), QStringLiteral("Command10"));
    EXPECT_FALSE(box(QStringLiteral("dz2"))->isEmpty());
    EXPECT_TRUE(box(QStringLiteral("dz1"))->isEmpty());
}

TEST_F(PageStateTest, WalletAmount) {
    setText(QStringLiteral("Text10"), QStringLiteral("4321"));
    expectRoundTrip(QStringLiteral("wallet"), QStringLiteral("Command2"));
    // The field is checked as well as the picture, since it is what the user goes on editing.
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("4321"));
}

/// A picked file that changes or goes after its pick: the state holds what generate reads now.
TEST_F(PageStateTest, PickedFileChangedOrGoneAfterThePick) {
    const QString path = test::writePicture(dir, QStringLiteral("me.png"),
                                            test::solidPicture(QColor(200, 40, 40), 80, 80));
    pickAvatar(QStringLiteral("Image13"), path);
    const QByteArray blue = test::encoded(test::solidPicture(QColor(40, 40, 200), 90, 90), "PNG");
    test::writeBytes(dir, QStringLiteral("me.png"), blue);
    EXPECT_EQ(page(QStringLiteral("pay-transfer"))
                  ->state()
                  .pictures.value(QStringLiteral("avatar"))
                  .bytes,
              blue);
    expectRoundTrip(QStringLiteral("pay-transfer"), QStringLiteral("Command17"));

    page(QStringLiteral("pay-transfer"))->reset();
    pickAvatar(QStringLiteral("Image13"), path);
    ASSERT_TRUE(QFile::remove(path));
    const Composition state = page(QStringLiteral("pay-transfer"))->state();
    EXPECT_EQ(state.pictures.value(QStringLiteral("avatar")).path, path);
    EXPECT_TRUE(state.pictures.value(QStringLiteral("avatar")).bytes.isEmpty());
}

} // namespace
