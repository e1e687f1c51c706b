#include "composition_file.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

/// The darkest channel value of any pixel.
int darkest(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int least = 255;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            least = std::min({least, qRed(row[x]), qGreen(row[x]), qBlue(row[x])});
    }
    return least;
}

class DraftPreviewTest : public PagesTest {
protected:
    static void settle() { QApplication::processEvents(); }
    void bringToFront(const char* screenId) {
        window->showPage(page(QString::fromLatin1(screenId)));
        settle();
    }
    /// What the checks say of the page's fields as they stand.
    QString prompt(const char* screenId) const {
        ScreenPage* shown = page(QString::fromLatin1(screenId));
        Canvas canvas(templatePicture(shown->screen().templateName));
        return renderScreen(shown->screen(), shown->readInput(), canvas).prompt;
    }
    /// The command line's picture of the page's composition.
    QImage commandLinePicture(ScreenPage* shown) {
        const QString composition = QDir(dir.path()).filePath(shown->screen().id + ".pictavo");
        EXPECT_TRUE(writeComposition(shown->state(), composition).ok);
        const QString out = QDir(dir.path()).filePath(shown->screen().id + ".png");
        QProcess cli;
        cli.start(QStringLiteral(PICTAVO_CLI),
                  {QStringLiteral("render"), composition, QStringLiteral("-o"), out});
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return QImage(out);
    }
};

// Every tab that wants a picture shows a dimmed first look at once, says what it wants when it
// comes to the front, and refuses to generate, save or copy it.
TEST_F(DraftPreviewTest, TabsWantingPicturesShowADimmedDraftThatNeverLeavesTheWindow) {
    const struct {
        const char* screen;
        const char* prompt;
    } cases[] = {{"moments-detail", "请选择头像"},
                 {"chat-transfer", "请选择您的头像"},
                 {"redpacket-card", "请选择您的头像"},
                 {"pay-transfer", "请选择用户头像"},
                 {"moments-feed", "请选择您的头像"}};
    // The tab in front at the start keeps the start-up's word on the status line.
    ASSERT_TRUE(window->currentPage()->showsDraft());
    EXPECT_EQ(status(), QStringLiteral("正在检测是否有最新版本.."));
    // Something the user copied before, which a refused copy leaves alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ScreenPage* shown = page(QString::fromLatin1(c.screen));
        bringToFront(c.screen);
        ASSERT_EQ(prompt(c.screen), QString::fromUtf8(c.prompt));
        EXPECT_EQ(status(), QString::fromUtf8(c.prompt));
        ASSERT_TRUE(shown->showsDraft());
        const QImage draft = shown->preview()->picture();
        ASSERT_FALSE(draft.isNull());
        EXPECT_EQ(draft.size(), canvasSizePx(1));
        // Dimmed: not even the black status bar is dark, though the template's is.
        EXPECT_GE(darkest(draft), 100);
        EXPECT_LT(darkest(templatePicture(shown->screen().templateName)), 40);
        EXPECT_FALSE(shown->preview()->layout().isEmpty());

        dialogs.fileRequests.clear();
        dialogs.fileAnswers = {QDir(dir.path()).filePath(QStringLiteral("draft.png"))};
        window->setFocus();
        find<QAction>(QStringLiteral("bctp"))->trigger();
        EXPECT_TRUE(dialogs.fileRequests.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("draft.png"))));
        EXPECT_EQ(status(), QString::fromUtf8(c.prompt));
        dialogs.fileAnswers.clear();

        find<QAction>(QStringLiteral("fztp"))->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
        EXPECT_EQ(status(), QString::fromUtf8(c.prompt));

        shown->generateButton()->click();
        EXPECT_FALSE(shown->hasGenerated());
        EXPECT_TRUE(shown->showsDraft());
        EXPECT_EQ(shown->preview()->picture(), draft);
    }
    // A tab whose fields pass shows its real picture.
    bringToFront("wallet");
    EXPECT_FALSE(page(QStringLiteral("wallet"))->showsDraft());
    EXPECT_LT(darkest(page(QStringLiteral("wallet"))->preview()->picture()), 40);
}

// Once the user's own pictures are picked the preview is the real picture, the command line's,
// and saves; a missing text is asked for, not drawn as a draft.
TEST_F(DraftPreviewTest, PickingTheUsersPicturesShowsTheRealPicture) {
    const struct {
        const char* screen;
        QList<const char*> boxes;
    } cases[] = {{"pay-transfer", {"Image13"}},
                 {"redpacket-card", {"Image11"}},
                 {"chat-transfer", {"Image2", "Image14"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ScreenPage* shown = page(QString::fromLatin1(c.screen));
        bringToFront(c.screen);
        ASSERT_TRUE(shown->showsDraft());
        const QImage before = shown->preview()->picture();
        int picked = 0;
        for (const char* name : c.boxes) {
            pickAvatar(QString::fromLatin1(name), sample(QStringLiteral("avatar%1").arg(++picked)));
            settle();
            // Still a draft while one picture is wanted, but one with the user's pick in it.
            if (picked < c.boxes.size()) {
                EXPECT_TRUE(shown->showsDraft());
                EXPECT_NE(shown->preview()->picture(), before);
            }
        }
        EXPECT_FALSE(shown->showsDraft());
        EXPECT_FALSE(shown->preview()->isOutOfDate());
        const QImage real = shown->preview()->picture();
        EXPECT_LT(darkest(real), 40);
        EXPECT_EQ(real.convertToFormat(QImage::Format_RGB32),
                  commandLinePicture(shown).convertToFormat(QImage::Format_RGB32));

        const QString out = QDir(dir.path()).filePath(QStringLiteral("%1-real.png").arg(c.screen));
        dialogs.fileAnswers = {out};
        shown->saveButton()->click();
        EXPECT_EQ(QImage(out).convertToFormat(QImage::Format_RGB32),
                  real.convertToFormat(QImage::Format_RGB32));
    }

    // Only texts wanted: no draft, the old empty preview and the checks' prompt.
    bringToFront("pay-transfer");
    setText(QStringLiteral("Text57"), QString());
    settle();
    EXPECT_FALSE(page(QStringLiteral("pay-transfer"))->showsDraft());
    EXPECT_TRUE(page(QStringLiteral("pay-transfer"))->preview()->isOutOfDate());
    EXPECT_EQ(status(), prompt("pay-transfer"));
}

// Clearing a tab brings its first look back.
TEST_F(DraftPreviewTest, ClearingATabShowsItsDraftAgain) {
    bringToFront("redpacket-card");
    pickAvatar(QStringLiteral("Image11"), sample(QStringLiteral("avatar1")));
    settle();
    ASSERT_FALSE(page(QStringLiteral("redpacket-card"))->showsDraft());
    find<QAction>(QStringLiteral("qk"))->trigger();
    settle();
    EXPECT_TRUE(page(QStringLiteral("redpacket-card"))->showsDraft());
    EXPECT_EQ(status(), QStringLiteral("请选择您的头像"));
}

} // namespace
