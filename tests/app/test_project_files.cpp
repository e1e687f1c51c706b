/*
 * Drives a whole window through its tabs, buttons and menu actions to check that a screen's fields
 * and pictures survive being saved to a composition file, opened, dropped on the window, listed as
 * recent or kept as a session. Nothing waits for a user: answers are queued in `dialogs` before
 * the action that asks for them, and the requests and message boxes it records are checked
 * afterwards. Most tests save, then reset the fields or change tab, then open, so that a match can
 * only come from the file. The next run of the program is played by destroying the window and
 * building another on the same settings, with the session folder named before the session is
 * restored.
 */
#include "composition_file.h"
#include "picking.h"
#include "project_files.h"
#include "saving.h"
#include "session.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QUndoStack>
#include <QUrl>
#include <functional>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

// Reads a whole file. One that cannot be opened gives the same empty array as an empty file, so a
// comparison with the expected bytes fails without a separate check.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Steps shared by the tests: filling the transfer tab, and saving or opening through the menu with
// the file dialog answered in advance.
class ProjectFilesTest : public PagesTest {
protected:
    /// A chat transfer with both avatars picked and its texts typed.
    void fillTransfer() {
        // The transfer screen is on tab 3. It stays in front after filling, and later checks read
        // index 3 as the sign that opening a file brought its tab forward.
        window->tabs()->setCurrentIndex(3);
        pickAvatar(QStringLiteral("Image2"), sample(QStringLiteral("avatar1")));
        pickAvatar(QStringLiteral("Image14"), sample(QStringLiteral("avatar2")));
        setText(QStringLiteral("Text23"), QStringLiteral("阿强"));
        setText(QStringLiteral("Text18"), QStringLiteral("1234.5"));
    }
    // Saves the tab in front and returns the path exactly as it was typed. When `name` has no
    // extension, the file on disk has one more suffix than the returned path, so the caller adds
    // ".pictavo" itself.
    QString saveCurrent(const QString& name) {
        const QString path = QDir(dir.path()).filePath(name);
        // The answer must be queued before the trigger, because the action asks for the file name
        // while it runs.
        dialogs.fileAnswers << path;
        find<QAction>(QStringLiteral("bcgc"))->trigger();
        return path;
    }
    void openWithMenu(const QString& path) {
        dialogs.fileAnswers << path;
        find<QAction>(QStringLiteral("dkgc"))->trigger();
    }
    ScreenPage* transfer() const { return page(QStringLiteral("chat-transfer")); }
};

TEST_F(ProjectFilesTest, SavedTabOpensBackAndTheCommandLineDrawsTheSamePicture) {
    fillTransfer();
    click(QStringLiteral("Command7"));
    // Picture and fields are taken before saving, as the tab is reset further down and both are
    // needed to compare with what comes back.
    const QImage generated = transfer()->canvas().Image();
    const Composition state = transfer()->state();
    const QString path = saveCurrent(QStringLiteral("transfer"));
    ASSERT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(dialogs.fileRequests.last().title, QStringLiteral("保存工程"));
    // A name typed without an extension gets the composition's.
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".pictavo")));
    EXPECT_EQ(status(), QStringLiteral("工程已保存：transfer.pictavo"));

    // Emptying the tab and leaving it for tab 0 makes the checks below depend on the file: without
    // this they would pass even if opening did nothing.
    transfer()->reset();
    window->tabs()->setCurrentIndex(0);
    openWithMenu(path + QStringLiteral(".pictavo"));
    EXPECT_EQ(window->tabs()->currentIndex(), 3);
    EXPECT_EQ(window->currentPage(), transfer());
    EXPECT_EQ(transfer()->state(), state);
    // Opening is checked on the fields alone; the picture is generated anew from them and has to
    // equal the one drawn before the save.
    click(QStringLiteral("Command7"));
    EXPECT_EQ(transfer()->canvas().Image(), generated);

    // The command line, with the picked files gone, writes the picture the window saves.
    ASSERT_TRUE(QFile::remove(sample(QStringLiteral("avatar1"))));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("cli.png"));
    QProcess cli;
    cli.start(
        QStringLiteral(PICTAVO_CLI),
        {QStringLiteral("render"), path + QStringLiteral(".pictavo"), QStringLiteral("-o"), out});
    // A minute is allowed for the process. The exit code and the output file mean something only
    // once it has finished, hence the assertion.
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // Whole files are compared, not pixels, so the expected bytes must be encoded with the same
    // format, screen id and title as the command line uses. A difference in the text stored with
    // the picture would fail here too.
    EXPECT_EQ(fileBytes(out), encodePicture(generated, PictureFormat::Png, nullptr,
                                            {transfer()->screen().id, transfer()->screen().title}));
}

TEST_F(ProjectFilesTest, InnerTabOfTheRedPacketsIsSavedAndShownAgain) {
    window->tabs()->setCurrentIndex(4);
    auto* inner = find<QTabWidget>(QStringLiteral("SSTab2"));
    // Two red-packet screens share outer tab 4, so the inner tab decides which of them gets saved.
    inner->setCurrentIndex(1);
    setText(QStringLiteral("Text32"), QStringLiteral("阿珍"));
    const QString path = saveCurrent(QStringLiteral("opened.pictavo"));
    // The file names the inner screen, not the outer tab. That id is enough to find both tab
    // levels again when it is opened.
    EXPECT_EQ(readComposition(path).state.screenId, QStringLiteral("redpacket-detail"));

    page(QStringLiteral("redpacket-detail"))->reset();
    // Both levels are moved away, the inner to 0 and the outer to 0, so opening has to set each of
    // them back: 4 outside and 1 inside.
    inner->setCurrentIndex(0);
    window->tabs()->setCurrentIndex(0);
    openWithMenu(path);
    EXPECT_EQ(window->tabs()->currentIndex(), 4);
    EXPECT_EQ(inner->currentIndex(), 1);
    EXPECT_EQ(text(QStringLiteral("Text32")), QStringLiteral("阿珍"));
}

TEST_F(ProjectFilesTest, BadFileGetsItsMessageAndChangesNothing) {
    fillTransfer();
    const Composition before = transfer()->state();
    // The JSON is well formed and names a real screen, so reading gets as far as the fields and
    // fails there: the wallet has no text field called "partner".
    const QString wallet =
        test::writeBytes(dir, QStringLiteral("other.pictavo"),
                         R"({"format": "pictavo-composition", "version": 1, "screen": "wallet",
            "fields": {"partner": "x"}})");
    openWithMenu(wallet);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("没有文字字段“partner”")));
    // The wallet is on tab 2. Staying on 3 shows that the file was refused before any tab was
    // switched, and the equal state that no field was touched.
    EXPECT_EQ(window->tabs()->currentIndex(), 3);
    EXPECT_EQ(transfer()->state(), before);
    // A file enters the recent list only when it opens, so a refused one leaves the list empty.
    EXPECT_TRUE(window->projects()->recentFiles().isEmpty());
}

TEST_F(ProjectFilesTest, RecentFilesKeepTheLastEightNewestFirst) {
    QStringList saved;
    // Nine saves are one more than the list holds, so w0 drops out. Each file gets its own amount,
    // 100 for w0 up to 108 for w8, which tells later which one was opened.
    for (int n = 0; n < 9; ++n) {
        setText(QStringLiteral("Text10"), QString::number(100 + n));
        window->tabs()->setCurrentIndex(2);
        // Prepending keeps `saved` in the order the list should have: saved[0] is w8, saved[8] is
        // w0.
        saved.prepend(saveCurrent(QStringLiteral("w%1.pictavo").arg(n)));
    }
    const QStringList recent = window->projects()->recentFiles();
    EXPECT_EQ(recent, saved.mid(0, ProjectFiles::kRecentCount));
    auto* menu = find<QMenu>(QStringLiteral("zjdk"));
    ASSERT_EQ(menu->actions().size(), ProjectFiles::kRecentCount);
    // Entries show a number from 1, with an ampersand for the keyboard, and the file name without
    // its folder.
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&1 w8.pictavo"));

    // Opening an older one moves it to the front; the settings carry the list to the next run.
    menu->actions()[3]->trigger();
    // Pending events are run before the checks, so work that the menu entry left to the event loop
    // is done. Entry 3 is w5, which was saved with the amount 105.
    QCoreApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("105"));
    EXPECT_EQ(window->projects()->recentFiles().first(), saved[3]);
    // The old window is destroyed first. Assigning the new one directly would build it while the
    // old one still existed, and the two would overlap on the same settings.
    window.reset();
    window = std::make_unique<Form1>(dialogs, browser, settings, network);
    EXPECT_EQ(window->projects()->recentFiles().first(), saved[3]);

    // A recent file that is gone is dropped from the list when it fails to open.
    ASSERT_TRUE(QFile::remove(saved[3]));
    find<QMenu>(QStringLiteral("zjdk"))->actions()[0]->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->projects()->recentFiles().contains(saved[3]));
}

// Reopening an older file, from the menu or through the open dialog under another spelling of
// its path, moves it to the front and leaves each file in the list once.
TEST_F(ProjectFilesTest, ReopenedFileIsListedOnceAndFirst) {
    QStringList saved;
    for (int n = 0; n < 3; ++n) {
        window->tabs()->setCurrentIndex(2);
        setText(QStringLiteral("Text10"), QString::number(100 + n));
        // After the loop `saved` holds r2, r1, r0, with the amounts 102, 101 and 100.
        saved.prepend(saveCurrent(QStringLiteral("r%1.pictavo").arg(n)));
    }
    ASSERT_EQ(window->projects()->recentFiles(), saved);
    // The order expected once r0 is reopened: r0 moves to the front and the other two keep their
    // order, giving r0, r2, r1.
    const QStringList oldestFirst{saved[2], saved[0], saved[1]};
    const QString oldest = saved[2];

    find<QMenu>(QStringLiteral("zjdk"))->actions().last()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("100"));
    EXPECT_EQ(window->projects()->recentFiles(), oldestFirst);

    // The folder has to exist, since some systems walk through "sub" before going back up and
    // would not find r0 otherwise.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    openWithMenu(QDir(dir.path()).filePath(QStringLiteral("sub/../r0.pictavo")));
    // The same file is now opened under its plain path as well. If paths were compared as typed,
    // r0 would be listed twice and the list would grow to four.
    openWithMenu(oldest);
    EXPECT_EQ(window->projects()->recentFiles(), oldestFirst);
    const QList<QAction*> entries = find<QMenu>(QStringLiteral("zjdk"))->actions();
    ASSERT_EQ(entries.size(), 3);
    // The numbers follow the position in the list, not the order of saving, so r0 is now 1.
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 r0.pictavo"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 r2.pictavo"));
    EXPECT_EQ(entries[2]->text(), QStringLiteral("&3 r1.pictavo"));
}

// A picture whose bytes are cut short is refused wherever it sits in the file: the box names it
// by its path and the tab keeps what it showed.
TEST_F(ProjectFilesTest, DamagedPictureIsRefusedWhereverItSits) {
    ScreenPage* moments = page(QStringLiteral("moments-detail"));
    // The screen may sit deeper than a direct child of its tab, so the tab is found by asking
    // which one is an ancestor of the page.
    for (int i = 0; i < window->tabs()->count(); ++i)
        if (window->tabs()->widget(i)->isAncestorOf(moments))
            window->tabs()->setCurrentIndex(i);
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1"), QSize(60, 60)));
    // The attachment's file is queued by hand for the button below, which asks for it when
    // clicked.
    dialogs.fileAnswers << sample(QStringLiteral("photo1"), QSize(120, 80));
    click(QStringLiteral("Command11"));
    // Two likers are added so that the list has a position 1 for the last case to damage.
    addLiker(sample(QStringLiteral("avatar2"), QSize(50, 50)));
    addLiker(sample(QStringLiteral("avatar3"), QSize(50, 50)));
    setText(QStringLiteral("Text24"), QStringLiteral("内容"));
    const QString path = saveCurrent(QStringLiteral("moments.pictavo"));
    ASSERT_TRUE(dialogs.boxes.isEmpty());
    const QJsonObject saved = QJsonDocument::fromJson(fileBytes(path)).object();
    // The keys of a JSON object come sorted, so "first" and "middle" mean the same pictures on
    // each run. With two keys the middle is 2 / 2 = 1, with three it is 3 / 2 = 1: in both cases
    // not the first.
    const QStringList ownPictures = saved.value(QStringLiteral("pictures")).toObject().keys();
    ASSERT_GE(ownPictures.size(), 2);

    // Each case: where the damaged picture is, as a path of keys and list positions.
    struct Case {
        const char* where;
        // One entry for each level below the root. A list position is written as decimal text, and
        // an empty entry takes the first key of the object found there.
        QStringList keys;
    };
    // The last case, for example, goes through "lists" and "likers" to the element at 1, then into
    // its "pictures" and to the first key.
    const Case cases[] = {
        {"first field", {QStringLiteral("pictures"), ownPictures.first()}},
        {"a middle field", {QStringLiteral("pictures"), ownPictures[ownPictures.size() / 2]}},
        {"second liker",
         {QStringLiteral("lists"), QStringLiteral("likers"), QStringLiteral("1"),
          QStringLiteral("pictures"), QString()}},
    };
    const Composition shown = moments->state();
    // Picks a tab other than the one that holds the screen, so a refused file that still switched
    // tabs would be noticed.
    const int front = window->tabs()->currentIndex() == 0 ? 1 : 0;
    window->tabs()->setCurrentIndex(front);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Boxes pile up over the cases; clearing them lets the count of one below stand for this
        // case alone.
        dialogs.boxes.clear();
        // Walks down to the picture, cuts its bytes in half and writes the objects back up.
        QString damagedPath;
        // It is a std::function because the lambda calls itself. JSON values are copies, so a
        // change deep down is lost unless each level puts the returned child back into its own
        // copy and returns that.
        std::function<QJsonValue(QJsonValue, int)> damage = [&](QJsonValue at, int depth) {
            // With all keys used up, `at` is the picture itself, an object with its "path" and its
            // bytes as base64 in "data".
            if (depth == c.keys.size()) {
                QJsonObject picture = at.toObject();
                damagedPath = picture.value(QStringLiteral("path")).toString();
                // The bytes are decoded before halving and encoded again after, so 1000 bytes
                // become 500 and the text stays valid base64. Reading then fails on the picture,
                // not on its encoding.
                const QByteArray bytes = QByteArray::fromBase64(
                    picture.value(QStringLiteral("data")).toString().toLatin1());
                picture.insert(QStringLiteral("data"),
                               QString::fromLatin1(bytes.left(bytes.size() / 2).toBase64()));
                return QJsonValue(picture);
            }
            if (at.isArray()) {
                QJsonArray list = at.toArray();
                const int index = c.keys[depth].toInt();
                list[index] = damage(list[index], depth + 1);
                return QJsonValue(list);
            }
            QJsonObject object = at.toObject();
            const QString key = c.keys[depth].isEmpty() ? object.keys().first() : c.keys[depth];
            object.insert(key, damage(object.value(key), depth + 1));
            return QJsonValue(object);
        };
        // `damage` works on copies, so `saved` keeps its good pictures and each case starts with
        // just one damaged.
        const QByteArray bytes = QJsonDocument(damage(saved, 0).toObject()).toJson();
        // Each text contains the empty string, so with no path noted the check of the message
        // below would pass without proving anything.
        ASSERT_FALSE(damagedPath.isEmpty());
        openWithMenu(test::writeBytes(dir, QStringLiteral("damaged.pictavo"), bytes));
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("error"));
        EXPECT_TRUE(dialogs.boxes[0].text.contains(damagedPath) &&
                    dialogs.boxes[0].text.contains(QStringLiteral("已损坏")))
            << dialogs.boxes[0].text.toStdString();
        EXPECT_EQ(moments->state(), shown);
        EXPECT_EQ(window->tabs()->currentIndex(), front);
    }
}

TEST_F(ProjectFilesTest, MenuEntriesAndShortcuts) {
    EXPECT_EQ(find<QAction>(QStringLiteral("bcgc"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    EXPECT_EQ(find<QAction>(QStringLiteral("dkgc"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+O")));
    // Nothing has been saved or opened in this window, so the list is empty and its submenu is
    // disabled.
    EXPECT_FALSE(find<QMenu>(QStringLiteral("zjdk"))->isEnabled());
}

TEST_F(ProjectFilesTest, DroppedCompositionOpens) {
    fillTransfer();
    const Composition state = transfer()->state();
    const QString path = saveCurrent(QStringLiteral("drop.pictavo"));
    transfer()->reset();
    window->tabs()->setCurrentIndex(0);

    // The picture comes first in the list on purpose: the composition has to be found behind it.
    // The events below only point to this data, so it must outlive them.
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(sample(QStringLiteral("avatar3"))), QUrl::fromLocalFile(path)});
    EXPECT_EQ(ProjectFiles::droppedComposition(&data), path);
    // A drop goes where the drag's entering was accepted.
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(transfer()->state(), state);
    EXPECT_EQ(window->tabs()->currentIndex(), 3);

    // Pictures alone give an empty path, which is how a caller tells that there is no composition
    // to open.
    QMimeData pictures;
    pictures.setUrls({QUrl::fromLocalFile(sample(QStringLiteral("avatar3")))});
    EXPECT_TRUE(ProjectFiles::droppedComposition(&pictures).isEmpty());
}

// Adds a session folder inside the test's own directory and a way to start the next run from it.
class SessionTest : public ProjectFilesTest {
protected:
    QString folder() const { return QDir(dir.path()).filePath(QStringLiteral("session")); }
    // Starts the next run. A new window has its tabs disabled until the version check is done,
    // which these tests leave out, so they are enabled by hand. The folder is named before
    // restoring, as that is where the fields are read from.
    void reopen() {
        window.reset();
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->tabs()->setEnabled(true);
        window->keepSessionIn(folder());
        window->restoreSession();
    }
};

TEST_F(SessionTest, TabsComeBackAsTheyWereLeft) {
    window->keepSessionIn(folder());
    // There is nothing to restore yet, but the call still matters: another test closes a window
    // that never made it and expects the stored session to be left alone.
    window->restoreSession();
    fillTransfer();
    setText(QStringLiteral("Text10"), QStringLiteral("777"));
    const Composition transferState = transfer()->state();
    // Closing writes the session, so all edits come before it and the state to compare with is
    // taken while the window is still open.
    window->close();
    // The pictures are in the session: their files are not needed.
    ASSERT_TRUE(QFile::remove(sample(QStringLiteral("avatar1"))));

    reopen();
    EXPECT_EQ(transfer()->state(), transferState);
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("777"));
    // Clearing still gives the start-up fields.
    window->tabs()->setCurrentIndex(2);
    // Clearing works on the tab in front, hence the switch to the wallet. Filling a screen from no
    // values gives its start-up amount, and the restored 777 must not have taken its place.
    find<QAction>(QStringLiteral("qk"))->trigger();
    EXPECT_EQ(
        text(QStringLiteral("Text10")),
        page(QStringLiteral("wallet"))->screen().withDefaults({}).text(QStringLiteral("amount")));
}

// The tabs of a restored session are drawn as they come back, without the prompts of those whose
// fields do not pass; the shared red-packet preview shows the inner tab in front.
TEST_F(SessionTest, RestoredTabsDrawQuietly) {
    window->keepSessionIn(folder());
    window->restoreSession();
    fillTransfer();
    setText(QStringLiteral("Text10"), QStringLiteral("777"));
    window->close();

    reopen();
    // The status is noted before events run and compared after, so drawing that was put off and
    // then reported something would show up as a changed text.
    const QString restored = status();
    QCoreApplication::processEvents();
    EXPECT_EQ(status(), restored);
    // The expected picture is drawn apart from the window, from the fields the tab now holds. This
    // catches a preview left over from before the fields came back.
    EXPECT_EQ(transfer()->preview()->picture(),
              rendered(transfer()->screen().id, transfer()->readInput()));
    EXPECT_EQ(page(QStringLiteral("wallet"))->preview()->picture(),
              rendered(QStringLiteral("wallet"), page(QStringLiteral("wallet"))->readInput()));
    EXPECT_TRUE(page(QStringLiteral("pay-transfer"))->showsDraft());
    // The card's avatar is still to be picked: the preview shows nothing of the other screen,
    // only the card's first look.
    ScreenPage* card = page(QStringLiteral("redpacket-card"));
    EXPECT_TRUE(card->showsDraft());
    EXPECT_FALSE(card->preview()->source() == page(QStringLiteral("redpacket-detail")));
}

TEST_F(SessionTest, ClosingBeforeTheSessionCameBackKeepsIt) {
    window->keepSessionIn(folder());
    window->restoreSession();
    setText(QStringLiteral("Text10"), QStringLiteral("777"));
    window->close();

    window.reset();
    window = std::make_unique<Form1>(dialogs, browser, settings, network);
    window->keepSessionIn(folder());
    // This window never restored anything, so its start-up fields must not be written over the 777
    // from the first run. The reopening below reads what is still in the folder.
    window->close(); // still checking the version: nothing of this run to keep
    reopen();
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("777"));
}

// The restored tab is where this run's history starts: one undo takes back the first edit, and
// there is nothing further back to undo.
TEST_F(SessionTest, UndoStopsAtTheRestoredFields) {
    window->keepSessionIn(folder());
    window->restoreSession();
    window->tabs()->setCurrentIndex(2);
    setText(QStringLiteral("Text10"), QStringLiteral("777"));
    QCoreApplication::processEvents();
    window->close();

    reopen();
    window->tabs()->setCurrentIndex(2);
    auto* undo = find<QAction>(QStringLiteral("chexiao"));
    // Taken after reopening, because the reference points into the new window's page and the old
    // one is gone.
    const QUndoStack& steps = page(QStringLiteral("wallet"))->history()->stack();
    EXPECT_EQ(steps.count(), 0);
    setText(QStringLiteral("Text10"), QStringLiteral("888"));
    // An edit is a step in the history once pending events have run, so the count is read only
    // after them.
    QCoreApplication::processEvents();
    ASSERT_EQ(steps.count(), 1);
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("777"));
    EXPECT_FALSE(steps.canUndo());
    // The first undo went from 888 to 777. A second has no step left and must not go on to the
    // start-up amount.
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("Text10")), QStringLiteral("777"));
}

TEST_F(SessionTest, DamagedSessionFileIsSetAside) {
    // No window has closed in this test, so the folder has to be made before a file can be put in
    // it.
    ASSERT_TRUE(QDir().mkpath(folder()));
    // The text stops in the middle of a string, so it cannot be parsed as JSON at all.
    test::writeBytes(dir, QStringLiteral("session/wallet.pictavo"), "{\"format\": \"pictavo-comp");
    reopen();
    EXPECT_TRUE(status().contains(QStringLiteral("wallet.pictavo.damaged")))
        << status().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/wallet.pictavo.damaged")));
    // The file is renamed, not copied: its content is kept under the new name, and the next start
    // no longer meets it under the old one. The wallet itself begins with its start-up amount.
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/wallet.pictavo")));
    EXPECT_EQ(
        text(QStringLiteral("Text10")),
        page(QStringLiteral("wallet"))->screen().withDefaults({}).text(QStringLiteral("amount")));
}

} // namespace
