// File names in the window's messages are shown with their control characters escaped: the
// status line stays one line and a box shows what the name really holds.

#include "services.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace pictavo {
namespace {

class ShownNames : public test::PagesTest {};

TEST_F(ShownNames, StatusLineAndRecentFilesShowControlCharactersInAFileNameEscaped) {
    window->tabs()->setCurrentIndex(0);
    dialogs.fileAnswers << QDir(dir.path()).filePath(QStringLiteral("a\x1b[31m\nb\u202e.pictavo"));
    find<QAction>(QStringLiteral("bcgc"))->trigger();
    ASSERT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes[0].text.toStdString();
    const QString shown = QStringLiteral("a\\x1B[31m\\nb\\u202E.pictavo");
    EXPECT_EQ(status(), QStringLiteral("工程已保存：") + shown);
    // The recent files list names it the same way.
    const QList<QAction*> recent = find<QMenu>(QStringLiteral("zjdk"))->actions();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent[0]->text(), QStringLiteral("&1 ") + shown);
    EXPECT_FALSE(recent[0]->toolTip().contains(QChar(0x1b)));
}

// Each kind of box, as the user sees it: the text's own line break stays, the name's controls
// are escaped.
TEST(QtDialogsBoxes, ShowControlCharactersInTheirTextEscaped) {
    QtDialogs dialogs;
    const QString text = QStringLiteral("无法打开：\nx\x1b]0;owned\x07\u0085.pictavo");
    const QString shown = QStringLiteral("无法打开：\nx\\x1B]0;owned\\x07\\u0085.pictavo");
    const std::function<void()> boxes[] = {
        [&] { dialogs.information(nullptr, QStringLiteral("t"), text); },
        [&] { dialogs.warning(nullptr, QStringLiteral("t"), text); },
        [&] { dialogs.error(nullptr, QStringLiteral("t"), text); },
        [&] {
            dialogs.informationWithOptOut(nullptr, QStringLiteral("t"), text,
                                          QStringLiteral("不再提示"));
        },
    };
    for (const auto& showBox : boxes) {
        QString seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = box->text();
            box->accept();
        });
        showBox();
        EXPECT_EQ(seen, shown);
    }
}

} // namespace
} // namespace pictavo
