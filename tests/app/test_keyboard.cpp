/*
 * Drives the window by key presses alone where a user could: generating, saving, help, quitting,
 * walking with Tab and picking avatars. The fixture shows and activates the window; a test then
 * brings a tab to the front, gives a control the focus and sends it a key. Results are read from
 * the status text, the pages' generated state and the requests the scripted dialogs recorded.
 * Answers to file dialogs have to be queued before the key that opens the dialog.
 */
#include "picture_loader.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>

namespace pictavo {
namespace {

/// The window shown and active, so that keys reach it as they reach a user's window.
class KeyboardTest : public test::PagesTest {
protected:
    // The base fixture runs first because it supplies the window used here. Qt matches window
    // shortcuts only in an active window, and if activation fails the fatal assertion keeps the
    // test body from running.
    void SetUp() override {
        PagesTest::SetUp();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Tabs are found by their Chinese caption. A caption that matches none leaves the tab in front
    // as it was.
    void showTab(const QString& caption) const {
        QTabWidget* tabs = window->tabs();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
    }
    /// Gives `name` the keyboard focus and presses `key` there.
    void press(const QString& name, int key, Qt::KeyboardModifiers modifiers = {}) const {
        // The control's tab has to be in front already: a hidden widget does not receive the focus
        // until it is shown.
        QWidget* target = find<QWidget>(name);
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    /// The controls of `page` that Tab visits from `first` on, by name, until it comes back
    /// to `first`.
    QString tabWalk(const QString& first, QWidget* page) const {
        // Each Tab goes to whichever widget has the focus by then, so the walk follows the
        // window's real focus chain. The limit of 300 steps ends a walk that never returns to its
        // start.
        QWidget* start = find<QWidget>(first);
        start->setFocus(Qt::TabFocusReason);
        QStringList visited{first};
        for (int step = 0; step < 300; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || now == start)
                break;
            // The chain also passes through controls outside the page, such as the tab bar; these
            // are stepped over without being listed.
            if (page->isAncestorOf(now))
                visited << now->objectName();
        }
        // One string of names lets a failed comparison print the whole order at once.
        return visited.join(u' ');
    }
    /// What pressing the shown screen's generate button says, from the same fields.
    QString generatedStatus(const QString& button) {
        // The status is cleared after it is read, so a later match with the returned text can only
        // come from a new message, not from this click.
        click(button);
        const QString said = status();
        window->context().setStatus(QString());
        return said;
    }
};

TEST_F(KeyboardTest, MenuEntriesCarryTheirShortcuts) {
    // Compares the shortcuts stored on the actions; no key is pressed here.
    const struct {
        const char* action;
        QKeySequence keys;
    } cases[] = {
        {"sctp", QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {"bctp", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"chexiao", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"sm", QKeySequence(Qt::Key_F1)},
        {"tuichu", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& c : cases) {
        auto* action = find<QAction>(QString::fromLatin1(c.action));
        ASSERT_NE(action, nullptr) << c.action;
        EXPECT_EQ(action->shortcut(), c.keys) << c.action;
        // The action must be in the menu itself, where its shortcut is displayed to the user.
        EXPECT_TRUE(find<QMenu>(QStringLiteral("menu"))->actions().contains(action)) << c.action;
    }
}

TEST_F(KeyboardTest, ReturnInAFieldAndCtrlReturnAnywhereGenerateTheShownScreen) {
    showTab(QStringLiteral("畅聊钱包"));
    find<QLineEdit>(QStringLiteral("Text10"))->setText(QStringLiteral("88"));
    press(QStringLiteral("Text10"), Qt::Key_Return);
    EXPECT_TRUE(page(QStringLiteral("wallet"))->hasGenerated());
    EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));

    // In a multi-line field Ctrl+Return generates and adds no line.
    showTab(QStringLiteral("朋友圈首页"));
    // Text2 takes several lines, where Return would normally add one, so its text is kept to show
    // that Ctrl+Return left it alone.
    const QString text = this->text(QStringLiteral("Text2"));
    // The button is clicked first to learn what generating these same fields says; the key press
    // must then give the same message.
    const QString expected = generatedStatus(QStringLiteral("Command1"));
    press(QStringLiteral("Text2"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(status(), expected);
    EXPECT_EQ(this->text(QStringLiteral("Text2")), text);

    // On "畅聊红包" the inner tab that shows is the screen meant.
    showTab(QStringLiteral("畅聊红包"));
    // Index 1 is the second inner tab, whose page must be the one generated while the first stays
    // untouched.
    find<QTabWidget>(QStringLiteral("SSTab2"))->setCurrentIndex(1);
    // Qt reports the keypad's Enter as a key of its own, apart from Return, so the Ctrl+Return
    // shortcut does not match it by itself.
    press(QStringLiteral("Text38"), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(page(QStringLiteral("redpacket-detail"))->hasGenerated());
    EXPECT_FALSE(page(QStringLiteral("redpacket-card"))->hasGenerated());
}

TEST_F(KeyboardTest, CtrlSSavesTheShownScreensPicture) {
    showTab(QStringLiteral("畅聊钱包"));
    // With ssyl off and the page reset there is no picture to save, so Ctrl+S must answer with a
    // message and ask for no file name.
    find<QAction>(QStringLiteral("ssyl"))->setChecked(false);
    page(QStringLiteral("wallet"))->reset();
    press(QStringLiteral("Text10"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("请先生成图片"));
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());

    press(QStringLiteral("Text10"), Qt::Key_Return);
    const QString path = dir.filePath(QStringLiteral("by-keyboard.png"));
    // Queued before the key press, since the dialog takes its answer while the key is being
    // handled.
    dialogs.fileAnswers << path;
    press(QStringLiteral("Text10"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    // Reading the file back proves that a whole picture was written, and at its full 450 by 800
    // size.
    EXPECT_EQ(LoadPictureFile(path).size(), QSize(450, 800));
}

TEST_F(KeyboardTest, F1ShowsTheInstructionsAndCtrlQQuits) {
    // Sent to the window itself, so these shortcuts are shown to work without a particular field
    // having the focus.
    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("本软件可帮助您")));
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(KeyboardTest, PageKeysWaitForTheCheckLikeTheTabs) {
    showTab(QStringLiteral("畅聊钱包"));
    window->tabs()->setEnabled(false);
    // Sent to the window because the fields are disabled along with the tab control. The same key
    // is repeated once the tabs are enabled, which shows that the disabled state alone held it
    // back.
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(page(QStringLiteral("wallet"))->hasGenerated());
    window->tabs()->setEnabled(true);
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(page(QStringLiteral("wallet"))->hasGenerated());
}

TEST_F(KeyboardTest, TabVisitsThePageInReadingOrder) {
    // Each order begins with the control that gets the focus first, and it is compared exactly: a
    // control added to one of these pages needs its place in the list.
    const struct {
        const char* tab;
        const char* screen;
        QStringList order;
    } cases[] = {
        {"朋友圈首页",
         "moments-feed",
         // Command5 waits, disabled, for the default cover to be switched off.
         {"Image1",       "Check2",        "Text1",    "Text28",   "Command3",    "Text14",
          "Text17",       "Check1",        "Text2",    "Text11",   "Text3",       "Command6",
          "Text4",        "Text7",         "Text5",    "Text8",    "Text15",      "Text16",
          "Text6",        "Text9",         "Command1", "Command4", "StatusClock", "StatusBattery",
          "StatusSignal", "PlacementCheck"}},
        {"单条朋友圈",
         "moments-detail",
         {"Image7",         "Text25",        "Text29",      "Text24",
          "Command11",      "Text21",        "Text19",      "Check3",
          "Text22",         "dz0",           "dz1",         "dz2",
          "LikersAdd",      "LikersRemove",  "pl0",         "plname0",
          "plsj0",          "plnr0",         "pl1",         "plname1",
          "plsj1",          "plnr1",         "CommentsAdd", "CommentsDuplicate",
          "CommentsRemove", "CommentsUp",    "Text30",      "Text33",
          "Text31",         "Text34",        "Text27",      "Text26",
          "Command10",      "Command12",     "StatusClock", "StatusBattery",
          "StatusSignal",   "PlacementCheck"}},
        {"畅聊钱包",
         "wallet",
         {"Text10", "Command2", "Command9", "StatusClock", "StatusBattery", "StatusSignal",
          "PlacementCheck"}},
    };
    // Likers and comments enough to walk through, each list's last entry selected.
    makeRowsFor(QStringLiteral("dz2"));
    // Rows have to exist before the walk, because the expected order names the controls of two
    // comments, pl0 and pl1, and of three likers, dz0 to dz2.
    makeRowsFor(QStringLiteral("pl1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        showTab(QString::fromUtf8(c.tab));
        ScreenPage* screen = page(QString::fromLatin1(c.screen));
        EXPECT_EQ(tabWalk(c.order.first(), screen).toStdString(), c.order.join(u' ').toStdString());
    }
}

TEST_F(KeyboardTest, TabReachesEveryControlOfEveryScreen) {
    const char* const screens[] = {"moments-feed",  "moments-detail", "wallet",
                                   "chat-transfer", "redpacket-card", "redpacket-detail",
                                   "pay-transfer"};
    find<QCheckBox>(QStringLiteral("Check2"))->setChecked(false); // enables Command5
    for (const char* id : screens) {
        SCOPED_TRACE(id);
        ScreenPage* screen = page(QString::fromLatin1(id));
        ASSERT_NE(screen, nullptr);
        // A screen is either a tab's own page or lies deeper inside one, as those in SSTab2 do, so
        // both cases are tried.
        for (int i = 0; i < window->tabs()->count(); ++i)
            if (window->tabs()->widget(i)->isAncestorOf(screen) ||
                window->tabs()->widget(i) == screen)
                window->tabs()->setCurrentIndex(i);
        auto* inner = find<QTabWidget>(QStringLiteral("SSTab2"));
        // indexOf gives -1 for a screen that is not an inner tab, and the inner tabs are then left
        // alone.
        if (inner->indexOf(screen) >= 0)
            inner->setCurrentWidget(screen);
        QStringList expected;
        // The expected set comes from the widgets themselves: enabled, named and willing to take
        // focus by Tab. A new control is therefore covered without touching this test.
        for (QWidget* control : screen->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) && !control->objectName().isEmpty() &&
                control->isEnabled())
                expected << control->objectName();
        ASSERT_FALSE(expected.isEmpty());
        // Any start would do, as the walk is a full circle; the generate button is one that each
        // screen offers.
        QStringList walked = tabWalk(screen->generateButton()->objectName(), screen).split(u' ');
        // Both lists are sorted because only membership counts here, not order. A control visited
        // twice would still show as an extra name.
        walked.sort();
        expected.sort();
        EXPECT_EQ(walked.join(u' ').toStdString(), expected.join(u' ').toStdString());
    }
}

TEST_F(KeyboardTest, AvatarBoxesPickOnSpaceOrReturnAndShowTheFocus) {
    showTab(QStringLiteral("单条朋友圈"));
    AvatarBox* avatar = box(QStringLiteral("Image7"));
    // Taken without focus and before a picture is picked, this image serves only for the size
    // comparison at the end.
    avatar->clearFocus();
    const QImage unfocused = avatar->grab().toImage();
    const QString picked = sample(QStringLiteral("avatar1"));
    dialogs.fileAnswers << picked;
    press(QStringLiteral("Image7"), Qt::Key_Space);
    EXPECT_TRUE(avatar->hasFocus());
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("请选择头像"));
    EXPECT_EQ(picturePath(test::picked::DetailAvatar), picked);

    dialogs.fileAnswers << QString(); // cancelled
    // Makes the liker rows up to dz3, so that the box exists before it is given the focus.
    makeRowsFor(QStringLiteral("dz3"));
    press(QStringLiteral("dz3"), Qt::Key_Return);
    // A cancelled dialog still counts as a request, so the total goes from 1 to 2.
    EXPECT_EQ(dialogs.fileRequests.size(), 2);
    press(QStringLiteral("dz3"), Qt::Key_A); // other keys pick nothing
    EXPECT_EQ(dialogs.fileRequests.size(), 2);

    avatar->setFocus(Qt::TabFocusReason);
    // The same default picture is set before both grabs, so the focus is the only thing that can
    // make the two images differ.
    avatar->setPicture(defaultAvatar());
    const QImage focused = avatar->grab().toImage();
    avatar->clearFocus();
    avatar->setPicture(defaultAvatar());
    EXPECT_NE(focused, avatar->grab().toImage());
    EXPECT_EQ(unfocused.size(), focused.size());
}

} // namespace
} // namespace pictavo
