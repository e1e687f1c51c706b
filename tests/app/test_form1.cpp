/*
 * Checks the main window's fixed face: captions, menus, help texts, links, fonts and the place of
 * its controls. Tests on the fixture drive a ready window by triggering its actions, then read
 * what the scripted dialogs and the recording browser noted. The start and geometry tests build a
 * Form1 of their own, one to see it untouched and the other to build it under a chosen style
 * sheet. The version and help answers come from the real program, run as a separate process.
 * Expected texts are written out in full, so changing a caption in the program means changing it
 * here too.
 */
#include "version.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace pictavo;
using pictavo::test::WindowTest;

namespace {

// Captions are gathered in tab order, so comparing the list catches a moved tab as well as a
// renamed one.
QStringList tabCaptions(const QTabWidget* tabs) {
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    return captions;
}

// The window is built here without the fixture and nothing is done to it before the checks, so
// these are the values the constructor leaves.
TEST(Form1Start, StartsDisabledWithVersionAndCheckingStatus) {
    // Declared before the window, these four are destroyed after it and so outlive every use it
    // makes of them.
    test::ScriptedDialogs dialogs;
    test::RecordingBrowser browser;
    MemorySettings settings;
    QNetworkAccessManager network;
    Form1 window(dialogs, browser, settings, network);

    // The tab in front, no composition yet, nothing unsaved.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("朋友圈首页 - 未命名[*] - Pictavo"));
    // The raw title keeps its [*], the mark Qt replaces with an asterisk only while the window
    // counts as modified.
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.tabs()->isEnabled());
    EXPECT_EQ(window.tabs()->objectName(), QStringLiteral("SSTab1"));
    EXPECT_EQ(window.tabs()->currentIndex(), 0);
    EXPECT_EQ(tabCaptions(window.tabs()), QStringList({"朋友圈首页", "单条朋友圈", "畅聊钱包",
                                                       "畅聊转账", "畅聊红包", "蓝鲸付转账",
                                                       "聊天对话"}));
    auto* inner = window.findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    // Stops the test here if SSTab2 is missing, since the next line reads through the pointer.
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(tabCaptions(inner), QStringList({"对话框", "打开红包"}));
    EXPECT_EQ(window.tabs()->tabBar()->cursor().shape(), Qt::PointingHandCursor);

    // Panels are numbered from 1. Reading all four into one list makes a failure print them side
    // by side.
    const QStringList panels = {window.statusPanel(1)->text(), window.statusPanel(2)->text(),
                                window.statusPanel(3)->text(), window.statusPanel(4)->text()};
    EXPECT_EQ(panels,
              QStringList({"运行提示：", "正在检测是否有最新版本..", "V1.1.0", "Korvane出品"}));
    // Ties the version text to the third panel above: both must change together.
    EXPECT_EQ(VersionText(), QStringLiteral("V1.1.0"));
}

TEST_F(WindowTest, MenusCarryTheirCaptionsInOrder) {
    // Separators become "-", so a comparison also covers where the groups of a menu begin and end.
    const auto captionsOf = [this](const QString& menuName) {
        QStringList captions;
        for (QAction* action : find<QMenu>(menuName)->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    };
    EXPECT_EQ(find<QMenu>("menu")->title(), QStringLiteral("程序菜单"));
    // The whole menu is compared, so an entry added, dropped or moved fails here until this list
    // follows.
    EXPECT_EQ(captionsOf("menu"), QStringList({"生成图片",
                                               "保存图片",
                                               "复制图片",
                                               "图片尺寸",
                                               "-",
                                               "撤销",
                                               "重做",
                                               "清空内容",
                                               "-",
                                               "实时预览",
                                               "放大预览",
                                               "缩小预览",
                                               "预览适合窗口",
                                               "图片加水印“示例”",
                                               "-",
                                               "保存工程",
                                               "打开工程",
                                               "最近打开",
                                               "-",
                                               "软件说明",
                                               "-",
                                               "坐标说明",
                                               "-",
                                               "启动时检查更新",
                                               "保存后弹出提示框",
                                               "-",
                                               "语言 / Language",
                                               "-",
                                               "退出软件"}));
    EXPECT_EQ(find<QMenu>("rm")->title(), QStringLiteral("热门推荐"));
    const QStringList recommended = captionsOf("rm");
    // Guards the index and the slice below. Entries 0 and 2 are left unnamed; mid(3) takes the
    // last two of the five.
    ASSERT_EQ(recommended.size(), 5);
    EXPECT_EQ(recommended[1], QStringLiteral("-"));
    EXPECT_EQ(recommended.mid(3), QStringList({"官方论坛", "客服中心"}));
}

TEST_F(WindowTest, HelpBoxesShowTheirExactTexts) {
    // The order of the two triggers decides which box is which: the first is boxes[0], the second
    // boxes[1].
    find<QAction>("sm")->trigger();
    find<QAction>("zbsm")->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("information"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Korvane软件"));
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("本软件可帮助您快速生成各类畅聊界面截图\r\n\r\n请合理使用本软件，切勿"
                             "用于非法用途，否则后果自负。"));
    // Split at the line ends, the text is compared line by line; the empty string stands for the
    // blank line before the coordinate notes.
    const QStringList lines = dialogs.boxes[1].text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines, QStringList({"只需输入对应的栏目，点击生成即可", "", "坐标说明：",
                                  "横坐标即X轴，数值越大越靠右", "纵坐标即Y轴，数值越大越靠下"}));
}

TEST_F(WindowTest, RecommendedEntriesOpenTheMakersPages) {
    // Triggers the entries from top to bottom, so the browser's list follows the menu with its
    // separator left out: menu entries 0, 2, 3 and 4 become opened[0] to opened[3].
    for (QAction* action : find<QMenu>("rm")->actions())
        if (!action->isSeparator())
            action->trigger();
    ASSERT_EQ(browser.opened.size(), 4);
    for (const QUrl& url : browser.opened) {
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.host(), QStringLiteral("korvane.example"));
    }
    // Menu entry 3 is the forum and entry 4 the customer service, which land at 2 and 3 because
    // the separator opens nothing.
    EXPECT_EQ(browser.opened[2], MakerPages::forum());
    EXPECT_EQ(browser.opened[3], MakerPages::customerService());
}

TEST_F(WindowTest, ExitClosesWithoutAnyMessage) {
    // Shown first, because a window never shown is invisible anyway and the check after the exit
    // would prove nothing.
    window->show();
    find<QAction>("tuichu")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

/// Answers that must come without a display: Qt's xcb platform with no DISPLAY would abort.
TEST(WindowProgram, AnswersVersionAndHelpWithoutADisplay) {
    const struct {
        const char* argument;
        const char* output;
    } cases[] = {
        {"--version", "pictavo V1.1.0\n"},
        {"--help", "usage: pictavo"},
        {"-h", "usage: pictavo"},
    };
    // The child gets a copy of this process's environment without either display variable and with
    // xcb forced, so creating a GUI application before answering would end it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PICTAVO_WINDOW), {QString::fromLatin1(c.argument)});
        // Also false when the program cannot be started, and the test stops there because the exit
        // values would mean nothing.
        ASSERT_TRUE(program.waitForFinished(30000)) << c.argument;
        // An abort shows up as a crash exit. The exit code on the next line has a meaning only
        // after a normal one.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.argument;
        EXPECT_EQ(program.exitCode(), 0) << c.argument;
        // Only the start is compared: the version line is given up to its line end, while the help
        // may go on after its usage words.
        EXPECT_TRUE(program.readAllStandardOutput().startsWith(c.output)) << c.argument;
    }
}

/// A control placed in twips from the top-left corner of SSTab1.
struct TwipsPlace {
    // The object name by which the control is looked up in the window.
    const char* name;
    int x, y, width, height;
};

// At 15 twips to the pixel every number here divides without a remainder; keep it so for new
// entries, as the test divides integers. The six Image entries share one rectangle, which comes to
// 448, 32 and 305 by 544 pixels.
const TwipsPlace kTwipsPlaces[] = {
    {"Frame3", 240, 480, 6255, 1335},    {"Command2", 240, 2040, 2055, 615},
    {"Command9", 2400, 2040, 2175, 615}, {"Image3", 6720, 480, 4575, 8160},
    {"Image6", 6720, 480, 4575, 8160},   {"Image4", 6720, 480, 4575, 8160},
    {"Image5", 6720, 480, 4575, 8160},   {"Image9", 6720, 480, 4575, 8160},
    {"Image12", 6720, 480, 4575, 8160},  {"SSTab2", 120, 480, 6480, 8160},
};

// Gives an empty string when the sheet cannot be read. The caller must check for that, because an
// empty sheet also means the platform's look.
QString skinSheet() {
    QFile skin(QStringLiteral(PICTAVO_SOURCE_DIR "/resources/1.she"));
    return skin.open(QIODevice::ReadOnly) ? QString::fromUtf8(skin.readAll()) : QString();
}

/// Measured in the shown window, with the platform's look and with the skin: SSTab1 sits
/// 120 twips below the menu and the page controls where their twips say.
TEST(WindowGeometry, TabControlAndItsControlsSitWhereTheTwipsSay) {
    const QString skin = skinSheet();
    ASSERT_FALSE(skin.isEmpty());
    for (const QString& sheet : {QString(), skin}) {
        SCOPED_TRACE(sheet.isEmpty() ? "platform look" : "skin");
        // Set before the window is built, so that its first layout is already made under this
        // look.
        qApp->setStyleSheet(sheet);
        test::ScriptedDialogs dialogs;
        test::RecordingBrowser browser;
        MemorySettings settings;
        QNetworkAccessManager network;
        Form1 window(dialogs, browser, settings, network);
        // A new window starts with its tabs disabled, as the start test shows.
        window.tabs()->setEnabled(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // QRect::bottom() is the last row inside the rectangle, so one more gives the first row
        // below the menu. The 120 twips are then the 8 pixels added next.
        const int menuBottom = window.menuBar()->geometry().bottom() + 1;
        const QPoint tabControl(0, menuBottom + 8);
        EXPECT_EQ(window.tabs()->mapTo(&window, QPoint()), tabControl);
        // The tab bar must begin at the very top of the tab control, with no offset added by the
        // style.
        EXPECT_EQ(window.tabs()->tabBar()->mapTo(&window, QPoint()).y(), tabControl.y());

        for (const TwipsPlace& place : kTwipsPlaces) {
            auto* control = window.findChild<QWidget*>(QString::fromLatin1(place.name));
            ASSERT_NE(control, nullptr) << place.name;
            // Brings the tab holding the control to the front, because Qt lays out a page properly
            // only once it is shown.
            for (int i = 0; i < window.tabs()->count(); ++i)
                if (window.tabs()->widget(i)->isAncestorOf(control))
                    window.tabs()->setCurrentIndex(i);
            QCoreApplication::processEvents();
            // For Command9, 2400, 2040 twips give 160, 136 pixels from the tab control's corner,
            // and 2175 by 615 give a size of 145 by 41.
            const QRect expected(tabControl + QPoint(place.x / 15, place.y / 15),
                                 QSize(place.width / 15, place.height / 15));
            EXPECT_EQ(QRect(control->mapTo(&window, QPoint()), control->size()), expected)
                << place.name;
        }
    }
    // The sheet belongs to the application and outlasts the windows, so it is cleared for the
    // tests that run afterwards.
    qApp->setStyleSheet(QString());
}

TEST_F(WindowTest, ButtonsUseTheSystemFontAndTextBoxesTheFormFont) {
    // Asks for the font Qt gives to push buttons in particular, which can differ from the
    // application's general font.
    const QFont system = QApplication::font("QPushButton");
    const QFont form = formFont();
    // Otherwise a button that took the form font would pass unseen.
    ASSERT_TRUE(system.family() != form.family() || system.pointSizeF() != form.pointSizeF());

    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    // Keeps the loop from passing because it found few buttons or none.
    ASSERT_GE(buttons.size(), 14);
    for (const QPushButton* button : buttons) {
        EXPECT_EQ(button->font().family().toStdString(), system.family().toStdString())
            << button->objectName().toStdString();
        EXPECT_EQ(button->font().pointSizeF(), system.pointSizeF())
            << button->objectName().toStdString();
    }
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->objectName().isEmpty())
            continue; // a part of some other widget
        EXPECT_EQ(edit->font().family().toStdString(), form.family().toStdString())
            << edit->objectName().toStdString();
        EXPECT_EQ(edit->font().pointSizeF(), form.pointSizeF()) << edit->objectName().toStdString();
    }
}

} // namespace
