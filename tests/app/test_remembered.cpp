/*
 * Checks that choices made in one window reach the next: the folder and type of the last save, the
 * folder and filter of each picture dialog, and the switch for the update check. Windows share one
 * `settings` object, which is the only way a choice gets from one to the other, and one scripted
 * `dialogs`, whose answers are queued before the click that needs them. A local server counts
 * connections to tell whether a version check asked anything. The helpers that turn a file type
 * into a suffix or filter, and the one that picks the update address, are tested without a window.
 */
#include "local_http_server.h"
#include "screen_page.h"
#include "test_pages_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pictavo {
namespace {

using test::LocalHttpServer;

/// The picture tests with a second window that starts from the first one's settings, as the
/// next run of the program would.
class RememberedTest : public test::PagesTest {
protected:
    // The first window is neither closed nor destroyed when this one is built, so a choice has to
    // be in the settings as soon as it is made. Tabs are enabled by hand because no version check
    // runs here to do it.
    std::unique_ptr<Form1> nextRun() {
        auto next = std::make_unique<Form1>(dialogs, browser, settings, network);
        next->tabs()->setEnabled(true);
        return next;
    }
    // Takes the window as an argument so that the same two clicks work on the first run and the
    // next. Generating comes first, as the save takes the picture it made.
    static void generateAndSave(Form1& on, const char* generate, const char* save) {
        on.findChild<QAbstractButton*>(QString::fromLatin1(generate))->click();
        on.findChild<QAbstractButton*>(QString::fromLatin1(save))->click();
    }
};

// The suffix comes from the pattern in brackets and is added only when the file name itself has
// none. In "/p/v1.5/wallet" the dot belongs to a folder, so ".png" is still added, while the
// pattern "(*)" names no type and leaves the name as typed.
TEST(SaveType, ANameWithoutExtensionGetsTheChosenTypes) {
    const QString jpg = QStringLiteral("JPG图片文件 (*.jpg)");
    const QString png = QStringLiteral("PNG图片文件 (*.png)");
    const struct {
        const char* typed;
        QString filter;
        const char* saved;
    } cases[] = {
        {"/p/wallet", jpg, "/p/wallet.jpg"},
        {"/p/wallet", png, "/p/wallet.png"},
        {"/p/wallet.bmp", png, "/p/wallet.bmp"}, // typed: kept
        {"/p/v1.5/wallet", png, "/p/v1.5/wallet.png"},
        {"/p/wallet", QStringLiteral("Some other (*)"), "/p/wallet"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withSaveTypeSuffix(QString::fromUtf8(c.typed), c.filter),
                  QString::fromUtf8(c.saved))
            << c.typed;
    // The same entries, whatever language their descriptions are in.
    EXPECT_EQ(saveTypeSuffix(QStringLiteral("PNG pictures (*.png)")), QStringLiteral("png"));
    // The way back, from a stored suffix to the dialog's entry. A suffix without an entry, such as
    // "tiff", falls back to JPG.
    EXPECT_EQ(saveTypeFilter(QStringLiteral("bmp")), QStringLiteral("BMP图片文件 (*.bmp)"));
    EXPECT_EQ(saveTypeFilter(QStringLiteral("tiff")), jpg);
}

TEST_F(RememberedTest, FirstSaveSuggestsANameInPicturesAndTheNextRunKeepsFolderAndType) {
    // Works out the expected folder on this machine: the user's pictures folder, or the home
    // folder where that does not exist.
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QDir(pictures).exists())
        pictures = QDir::homePath();
    const QDateTime before = QDateTime::currentDateTime();
    dialogs.fileAnswers << QString(); // cancelled
    generateAndSave(*window, "Command2", "Command9");
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const QFileInfo suggested(dialogs.fileRequests[0].startName);
    EXPECT_EQ(suggested.absolutePath(), QDir(pictures).absolutePath());
    // The name is the tab's title, then date and time as two runs without spaces. The time uses
    // dots, as a colon is not allowed in Windows file names.
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("^畅聊钱包 (\\S+ \\S+)\\.jpg$"))
            .match(suggested.fileName());
    ASSERT_TRUE(named.hasMatch()) << suggested.fileName().toStdString();
    const QDateTime when =
        QDateTime::fromString(named.captured(1), QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    // The name holds whole seconds, so 20.8 is written as 20 and may lie slightly before `before`.
    // The two checks therefore ask only that the time is not ahead of the clock and at most a
    // second after the start.
    EXPECT_GE(when.secsTo(QDateTime::currentDateTime()), 0);
    EXPECT_LE(before.secsTo(when), 1);
    EXPECT_EQ(dialogs.fileRequests[0].selectedFilter, QStringLiteral("JPG图片文件 (*.jpg)"));
    EXPECT_TRUE(settings.value(QStringLiteral("save/folder")).isNull()); // a cancel teaches nothing

    // Typed without an extension, with PNG chosen.
    dialogs.fileAnswers << dir.filePath(QStringLiteral("typed"));
    // The chosen filter is queued apart from the file name, and both must be there before the save
    // button is clicked.
    dialogs.filterAnswers << QStringLiteral("PNG图片文件 (*.png)");
    generateAndSave(*window, "Command2", "Command9");
    const QString saved = dir.filePath(QStringLiteral("typed.png"));
    QFile written(saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Looks at the content, not the name: the file must begin with the PNG signature, so the
    // filter decided the encoding as well as the suffix.
    EXPECT_TRUE(written.read(8).startsWith("\x89PNG"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("typed"))));
    EXPECT_TRUE(status().contains(QDir::toNativeSeparators(saved))) << status().toStdString();
    ASSERT_FALSE(dialogs.boxes.isEmpty());
    EXPECT_EQ(dialogs.boxes.last().text, QStringLiteral("图片保存成功"));

    // Later in the run: the full name; in the next run: that folder, that type, a new name.
    generateAndSave(*window, "Command2", "Command9");
    // No answer was queued for this save; only what the dialog was offered matters.
    EXPECT_EQ(dialogs.fileRequests.last().startName.toStdString(), saved.toStdString());
    auto next = nextRun();
    generateAndSave(*next, "Command2", "Command9");
    const QFileInfo offered(dialogs.fileRequests.last().startName);
    // The new run takes over the folder but not the file name, so the suggestion is a fresh one
    // with the tab's title and the remembered PNG suffix.
    EXPECT_EQ(offered.absolutePath().toStdString(), QDir(dir.path()).absolutePath().toStdString());
    EXPECT_TRUE(offered.fileName().startsWith(QStringLiteral("畅聊钱包 ")));
    EXPECT_EQ(offered.suffix(), QStringLiteral("png"));
    EXPECT_EQ(dialogs.fileRequests.last().selectedFilter, QStringLiteral("PNG图片文件 (*.png)"));
}

TEST_F(RememberedTest, RedPacketScreensSuggestTheirInnerTabInTheName) {
    dialogs.fileAnswers << QString();
    generateAndSave(*window, "Command13", "Command14");
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    // The outer tab's title comes first, then the inner tab's, and the time after both.
    EXPECT_TRUE(QFileInfo(dialogs.fileRequests[0].startName)
                    .fileName()
                    .startsWith(QStringLiteral("畅聊红包 打开红包 ")));
}

TEST_F(RememberedTest, PickersStartOnAllPicturesListedSecondAndRememberFolderAndFilterEach) {
    // Qt takes the filters of a file dialog as one string parted by two semicolons; splitting it
    // gives the entries in the order shown.
    const QStringList filters = pictureDialogFilters().split(QStringLiteral(";;"));
    ASSERT_GE(filters.size(), 3);
    EXPECT_EQ(filters[0], QStringLiteral("JPG图片文件 (*.jpg)"));
    EXPECT_TRUE(filters[1].startsWith(QStringLiteral("所有图片文件 (")));
    for (const char* pattern : {"*.jpg", "*.png", "*.bmp", "*.gif"})
        EXPECT_TRUE(filters[1].contains(QString::fromLatin1(pattern))) << pattern;
    // The entry is selected by its text, so it must occur only once in the list.
    EXPECT_EQ(filters.count(filters[1]), 1);

    // A first pick shows every picture; the user narrows it to JPG.
    const QString avatar = sample(QStringLiteral("avatar1"));
    dialogs.filterAnswers << filters[0];
    pickAvatar(QStringLiteral("Image1"), avatar);
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    // The request records the filter the dialog opened with, not the one the user then chose, so
    // it is still the entry for all pictures.
    EXPECT_EQ(dialogs.fileRequests[0].selectedFilter, filters[1]);

    auto next = nextRun();
    dialogs.fileAnswers << QString();
    // This is another avatar box than the one used in the first window, so the memory belongs to
    // avatar picking as a whole and not to a single box.
    QTest::mouseClick(next->findChild<AvatarBox*>(QStringLiteral("Image2")), Qt::LeftButton);
    dialogs.fileAnswers << QString();
    next->findChild<QAbstractButton*>(QStringLiteral("Command11"))->click();
    // One request came from the first window and two from the next; cancelled dialogs are recorded
    // too.
    ASSERT_EQ(dialogs.fileRequests.size(), 3);
    // The avatar dialog opens in the folder and with the filter chosen last time...
    EXPECT_EQ(dialogs.fileRequests[1].startName, QFileInfo(avatar).absolutePath());
    EXPECT_EQ(dialogs.fileRequests[1].selectedFilter, filters[0]);
    // ...the attachment dialog, never used, as on a first run.
    EXPECT_EQ(dialogs.fileRequests[2].startName, QString());
    EXPECT_EQ(dialogs.fileRequests[2].selectedFilter, filters[1]);
}

/// The update-check choice of the menu, through a local version server.
class UpdateCheckChoiceTest : public RememberedTest {
protected:
    // The environment belongs to the whole process, so an address left set would reach the tests
    // that run after this one.
    void TearDown() override { qunsetenv("PICTAVO_UPDATE_URL"); }
    QAction* toggle(Form1& on) const { return on.findChild<QAction*>(QStringLiteral("gxjc")); }
};

TEST_F(UpdateCheckChoiceTest, OnByDefaultAndRememberedWhenSwitchedOff) {
    ASSERT_NE(toggle(*window), nullptr);
    EXPECT_TRUE(toggle(*window)->isCheckable());
    EXPECT_TRUE(toggle(*window)->isChecked());
    EXPECT_EQ(toggle(*window)->text(), QStringLiteral("启动时检查更新"));
    EXPECT_TRUE(
        window->findChild<QMenu*>(QStringLiteral("menu"))->actions().contains(toggle(*window)));
    toggle(*window)->trigger();
    // The window built here lives only to the end of the statement, long enough to read the
    // setting. Triggering the action flips it, so the second trigger below switches the check on
    // again.
    EXPECT_FALSE(nextRun()->findChild<QAction*>(QStringLiteral("gxjc"))->isChecked());
    toggle(*window)->trigger();
    EXPECT_TRUE(nextRun()->findChild<QAction*>(QStringLiteral("gxjc"))->isChecked());
}

TEST_F(UpdateCheckChoiceTest, SwitchedOffAsksNothingAndEnablesTheTabs) {
    LocalHttpServer server(200, "qzpix:V1.1|");
    // Set before the check runs, so that a window which did ask would reach this server and be
    // counted.
    qputenv("PICTAVO_UPDATE_URL", server.url().toString().toUtf8());
    toggle(*window)->setChecked(false);
    // Built directly, since nextRun would enable the tabs and hide whether the version check does
    // so itself.
    auto next = std::make_unique<Form1>(dialogs, browser, settings, network);
    ASSERT_FALSE(next->tabs()->isEnabled());
    EXPECT_EQ(next->runVersionCheck(), VersionVerdict::Kind::Off);
    EXPECT_TRUE(next->tabs()->isEnabled());
    EXPECT_EQ(next->statusPanel(2)->text(), QStringLiteral("启动时检查更新已关闭"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    // Had the window asked, its request would reach the server before this one.
    const FetchedText probe = HttpGetText(network, server.url());
    EXPECT_TRUE(probe.answered);
    // The one connection is the probe's own, so the window made none.
    EXPECT_EQ(server.connectionCount(), 1);

    // Switched on again, the next start asks.
    toggle(*next)->setChecked(true);
    // The switch was set in `next` and is read here by a new window, which asks once: the probe's
    // connection and this one make two.
    auto asking = std::make_unique<Form1>(dialogs, browser, settings, network);
    EXPECT_EQ(asking->runVersionCheck(), VersionVerdict::Kind::Current);
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST(UpdateAddress, ComesFromTheBuildUnlessTheEnvironmentSaysOtherwise) {
    // An address set in the shell that started the tests would otherwise hide the one from the
    // build.
    qunsetenv("PICTAVO_UPDATE_URL");
    // A default build has none, or the placeholder that never answers.
    const QUrl built(QStringLiteral(PICTAVO_UPDATE_URL_DEFAULT));
    const bool placeholder = built.isEmpty() || built.host() == QStringLiteral("korvane.example");
    // An address that stands for none is given back as an empty one, not as it was built in.
    EXPECT_EQ(versionFileAddress(), placeholder ? QUrl() : built);
    qputenv("PICTAVO_UPDATE_URL", "http://127.0.0.1:9/v.txt");
    EXPECT_EQ(versionFileAddress(), QUrl(QStringLiteral("http://127.0.0.1:9/v.txt")));
    // No fixture cleans up after this test, so it removes its own variable.
    qunsetenv("PICTAVO_UPDATE_URL");
}

} // namespace
} // namespace pictavo
