// What 保存图片 answers: the picture the preview shows when the fields as they stand pass their
// checks, and the same refusal as the preview and 生成图片 when they do not.
#include "picture_loader.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

class SaveVerdict : public PagesTest {
protected:
    static void settle() { QApplication::processEvents(); }
    /// Saves through `saveButton` to `path`; whether the save dialog opened.
    bool save(const char* saveButton, const QString& path) {
        dialogs.fileRequests.clear();
        dialogs.fileAnswers = {path};
        click(QString::fromLatin1(saveButton));
        dialogs.fileAnswers.clear(); // a refused save leaves its answer unasked
        return !dialogs.fileRequests.isEmpty();
    }
    static QImage saved(const QString& path) {
        return LoadPictureFile(path).convertToFormat(QImage::Format_RGB32);
    }
    /// The feed with everything its checks ask for but the cover.
    void fillFeed() {
        pickAvatar(QStringLiteral("Image1"), sample(QStringLiteral("avatar1")));
        setText(QStringLiteral("Text1"), QStringLiteral("Vernon"));
        pickWith(QStringLiteral("Command3"), sample(QStringLiteral("photo1"), QSize(300, 200)));
        setText(QStringLiteral("Text2"), QStringLiteral("晚霞"));
        settle();
    }
};

struct ScreenButtons {
    const char* screen;
    const char* generate;
    const char* save;
};

// Right after start, before any generate: the live preview has drawn every screen whose
// start-up fields pass. Save writes exactly that picture; where they do not pass, save gives the
// prompt that generate gives.
TEST_F(SaveVerdict, AtStartSaveAgreesWithTheLivePreviewAndGenerate) {
    const ScreenButtons screens[] = {
        {"moments-feed", "Command1", "Command4"},
        {"moments-detail", "Command10", "Command12"},
        {"wallet", "Command2", "Command9"},
        {"chat-transfer", "Command7", "Command8"},
        {"redpacket-card", "Command16", "Command15"},
        {"redpacket-detail", "Command13", "Command14"},
        {"pay-transfer", "Command17", "Command18"},
    };
    int saves = 0;
    for (const ScreenButtons& c : screens) {
        SCOPED_TRACE(c.screen);
        const QString path = dir.filePath(QStringLiteral("%1.png").arg(c.screen));
        const bool opened = save(c.save, path);
        const QString saveStatus = status();
        const QImage shown = page(QString::fromLatin1(c.screen))->canvas().Image();
        click(QString::fromLatin1(c.generate));
        if (status() == QStringLiteral("图片已成功生成..")) {
            ASSERT_TRUE(opened) << saveStatus.toStdString();
            EXPECT_EQ(saved(path), shown);
            EXPECT_EQ(saved(path), page(QString::fromLatin1(c.screen))->canvas().Image());
            ++saves;
        } else {
            EXPECT_FALSE(opened);
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_EQ(saveStatus, status());
        }
    }
    // The wallet's ￥1,000.00 at least is drawn at start.
    EXPECT_GE(saves, 1);
}

// The feed without the built-in cover and without a picked one: one refusal from the preview,
// generate and save, whether the preview is live or not, and no file, although a good picture
// was drawn before the box was unticked.
TEST_F(SaveVerdict, FeedWithoutAnyCoverIsRefusedAlikeEverywhere) {
    const QString prompt = QStringLiteral("请选择朋友圈背景图");
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live preview" : "no live preview");
        find<QAction>(QStringLiteral("ssyl"))->setChecked(live);
        page(QStringLiteral("moments-feed"))->reset();
        find<QCheckBox>(QStringLiteral("Check2"))->setChecked(true);
        fillFeed();
        click(QStringLiteral("Command1"));
        ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));

        window->tabs()->setCurrentWidget(page(QStringLiteral("moments-feed")));
        find<QCheckBox>(QStringLiteral("Check2"))->setChecked(false);
        settle();
        if (live)
            EXPECT_EQ(status(), prompt);
        click(QStringLiteral("Command1"));
        EXPECT_EQ(status(), prompt);
        window->statusPanel(2)->clear();
        const QString path = dir.filePath(QStringLiteral("feed.png"));
        EXPECT_FALSE(save("Command4", path));
        EXPECT_EQ(status(), prompt);
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// An edit that the checks refuse, saved in the same breath: the refusal, not the picture drawn
// before the edit.
TEST_F(SaveVerdict, AnEditNotDrawnYetIsJudgedBeforeSaving) {
    window->tabs()->setCurrentWidget(page(QStringLiteral("wallet")));
    click(QStringLiteral("Command2"));
    setText(QStringLiteral("Text10"), QStringLiteral("0.001"));
    const QString path = dir.filePath(QStringLiteral("wallet.png"));
    EXPECT_FALSE(save("Command9", path));
    EXPECT_EQ(status(), QStringLiteral("金额不得小于0.01"));

    setText(QStringLiteral("Text10"), QStringLiteral("25"));
    ASSERT_TRUE(save("Command9", path));
    EXPECT_EQ(saved(path),
              rendered(QStringLiteral("wallet"),
                       Composition({{QStringLiteral("amount"), QStringLiteral("25")}})));
}

} // namespace
