#include "composition_file.h"
#include "project_files.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

/// The window with the user's Documents folder in a folder of the test's own.
class CompositionWindow : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // The desktop names the Documents folder in user-dirs.dirs of the config folder.
        documents = QDir(dir.path()).filePath(QStringLiteral("Documents"));
        ASSERT_TRUE(QDir().mkpath(documents));
        const QString config = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
        ASSERT_TRUE(QDir().mkpath(config));
        userDirs.setFileName(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
        ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
        userDirs.close();
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);
    }
    void TearDown() override { userDirs.remove(); }

    static void settle() { QApplication::processEvents(); }
    /// The folder (or, for a save, the file name) the next composition dialog starts on; the
    /// dialog answers `answer` ("" cancels).
    QString dialogStart(const char* action, const QString& answer = {}) {
        dialogs.fileAnswers << answer;
        find<QAction>(QString::fromLatin1(action))->trigger();
        settle();
        return dialogs.fileRequests.isEmpty() ? QString() : dialogs.fileRequests.last().startName;
    }
    QString inDir(const QString& name) const { return QDir(dir.path()).filePath(name); }

    QString documents;
    QFile userDirs;
};

TEST_F(CompositionWindow, DialogsOpenInTheFolderUsedLastElseInDocuments) {
    // Never in the working folder: a first start offers the Documents folder.
    EXPECT_EQ(dialogStart("dkgc"), documents);
    EXPECT_EQ(dialogStart("bcgc"),
              QDir(documents).filePath(QStringLiteral("moments-feed.pictavo")));

    ASSERT_TRUE(QDir().mkpath(inDir(QStringLiteral("work"))));
    const QString saved = inDir(QStringLiteral("work/feed.pictavo"));
    dialogStart("bcgc", saved);
    ASSERT_TRUE(QFileInfo::exists(saved));
    // The next run remembers the folder, for opening and for another tab's save.
    window = std::make_unique<Form1>(dialogs, browser, settings, network);
    window->tabs()->setEnabled(true);
    EXPECT_EQ(dialogStart("dkgc"), inDir(QStringLiteral("work")));
    window->tabs()->setCurrentIndex(2);
    EXPECT_EQ(dialogStart("bcgc"), inDir(QStringLiteral("work/wallet.pictavo")));

    // A file opened elsewhere moves it; a tab with a file of its own saves back to that file.
    ASSERT_TRUE(QDir().mkpath(inDir(QStringLiteral("other"))));
    const QString moved = inDir(QStringLiteral("other/feed.pictavo"));
    ASSERT_TRUE(QFile::copy(saved, moved));
    dialogStart("dkgc", moved);
    EXPECT_EQ(dialogStart("dkgc"), inDir(QStringLiteral("other")));
    EXPECT_EQ(window->tabs()->currentIndex(), 0);
    EXPECT_EQ(dialogStart("bcgc"), moved);

    // A folder that is gone since falls back to Documents.
    ASSERT_TRUE(QDir(inDir(QStringLiteral("other"))).removeRecursively());
    EXPECT_EQ(dialogStart("dkgc"), documents);
}

TEST_F(CompositionWindow, TitleNamesTheTabItsCompositionAndUnsavedChanges) {
    const auto expectTitle = [this](const QString& title, bool unsaved) {
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(window->isWindowModified(), unsaved) << title.toStdString();
    };
    window->tabs()->setCurrentIndex(2);
    expectTitle(QStringLiteral("畅聊钱包 - 未命名[*] - Pictavo"), false);
    auto* amount = find<QLineEdit>(QStringLiteral("Text10"));
    amount->setText(QStringLiteral("4321"));
    settle();
    expectTitle(QStringLiteral("畅聊钱包 - 未命名[*] - Pictavo"), true);

    const QString path = inDir(QStringLiteral("balance.pictavo"));
    dialogStart("bcgc", path);
    expectTitle(QStringLiteral("畅聊钱包 - balance.pictavo[*] - Pictavo"), false);
    amount->setText(QStringLiteral("5"));
    settle();
    expectTitle(QStringLiteral("畅聊钱包 - balance.pictavo[*] - Pictavo"), true);
    // Undone back to what the file holds: nothing unsaved.
    find<QAction>(QStringLiteral("chexiao"))->trigger();
    settle();
    ASSERT_EQ(amount->text(), QStringLiteral("4321"));
    expectTitle(QStringLiteral("畅聊钱包 - balance.pictavo[*] - Pictavo"), false);

    // Each tab has its own composition; the inner tabs are named as the tab bar shows them.
    amount->setText(QStringLiteral("6"));
    settle();
    window->tabs()->setCurrentIndex(4);
    expectTitle(QStringLiteral("畅聊红包 对话框 - 未命名[*] - Pictavo"), false);
    window->findChild<QTabWidget*>(QStringLiteral("SSTab2"))->setCurrentIndex(1);
    expectTitle(QStringLiteral("畅聊红包 打开红包 - 未命名[*] - Pictavo"), false);
    window->tabs()->setCurrentIndex(2);
    expectTitle(QStringLiteral("畅聊钱包 - balance.pictavo[*] - Pictavo"), true);

    // An opened file is unsaved only once edited, also when another tab was in front.
    window->tabs()->setCurrentIndex(0);
    dialogStart("dkgc", path);
    expectTitle(QStringLiteral("畅聊钱包 - balance.pictavo[*] - Pictavo"), false);
    EXPECT_EQ(amount->text(), QStringLiteral("4321"));
}

TEST_F(CompositionWindow, SessionReopensOnTheTabLeftInFront) {
    const QString session = inDir(QStringLiteral("session"));
    const auto reopen = [&] {
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->tabs()->setEnabled(true);
        window->keepSessionIn(session);
        window->restoreSession();
    };
    const struct {
        int tab;
        int innerTab;
        const char* screen;
    } cases[] = {{4, 1, "redpacket-detail"}, {5, 0, "pay-transfer"}, {0, 0, "moments-feed"}};
    reopen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        window->tabs()->setCurrentIndex(c.tab);
        window->findChild<QTabWidget*>(QStringLiteral("SSTab2"))->setCurrentIndex(c.innerTab);
        window->close();
        reopen();
        ASSERT_NE(window->currentPage(), nullptr);
        EXPECT_EQ(window->currentPage()->screen().id, QString::fromLatin1(c.screen));
        EXPECT_TRUE(window->windowTitle().startsWith(window->currentPage()->caption() +
                                                     QStringLiteral(" - ")));
    }
}

TEST_F(CompositionWindow, SessionKeepsEachTabsCompositionAndItsUnsavedMark) {
    const QString session = inDir(QStringLiteral("session"));
    const auto reopen = [&] {
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->tabs()->setEnabled(true);
        window->keepSessionIn(session);
        window->restoreSession();
        settle();
    };
    reopen();
    window->tabs()->setCurrentIndex(2);
    dialogStart("bcgc", inDir(QStringLiteral("balance.pictavo")));
    find<QLineEdit>(QStringLiteral("Text10"))->setText(QStringLiteral("77"));
    settle();
    window->tabs()->setCurrentIndex(5);
    dialogStart("bcgc", inDir(QStringLiteral("pay.pictavo")));
    window->close();

    reopen();
    const struct {
        int tab;
        const char* title;
        bool unsaved;
    } cases[] = {{5, "蓝鲸付转账 - pay.pictavo[*] - Pictavo", false},
                 {2, "畅聊钱包 - balance.pictavo[*] - Pictavo", true},
                 {3, "畅聊转账 - 未命名[*] - Pictavo", false}};
    for (const auto& c : cases) {
        window->tabs()->setCurrentIndex(c.tab);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window->isWindowModified(), c.unsaved) << c.title;
    }
    // Saved again, the tab's changes are in its file.
    window->tabs()->setCurrentIndex(2);
    EXPECT_EQ(dialogStart("bcgc", inDir(QStringLiteral("balance.pictavo"))),
              inDir(QStringLiteral("balance.pictavo")));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(readComposition(inDir(QStringLiteral("balance.pictavo")))
                  .state.text(QStringLiteral("amount")),
              QStringLiteral("77"));
}

} // namespace
