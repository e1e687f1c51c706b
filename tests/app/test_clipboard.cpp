/*
 * Checks copying the drawn picture to the system clipboard by keyboard. Each test starts with the
 * text "before" on the clipboard, so a copy that must not happen shows as a null image with that
 * text still there. Keys go to a named widget that is given the focus first, since the focus
 * decides what Ctrl+C means. Ctrl+Shift+C copies from a text field too.
 */
#include "canvas.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace pictavo {
namespace {

/// The window shown and active on the wallet tab, so that keys reach it as a user's do.
class ClipboardTest : public test::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->tabs()->setCurrentIndex(2);
        // Also clears any picture an earlier test left on the shared clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void press(const QString& name, Qt::Key key, Qt::KeyboardModifiers modifiers) const {
        QWidget* target = find<QWidget>(name);
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, key, modifiers);
    }
    static QImage copied() { return QGuiApplication::clipboard()->image(); }
};

TEST_F(ClipboardTest, CopiesTheShownPictureAtTheChosenSizeAsAnImage) {
    click(QStringLiteral("Command2"));
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        SCOPED_TRACE(scale);
        find<QAction>(QStringLiteral("tpcc%1").arg(scale))->trigger();
        press(QStringLiteral("Text10"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(copied().size(), canvasSizePx(scale));
        EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
        EXPECT_EQ(status(), QStringLiteral("图片已复制（%1×%2 像素）")
                                .arg(canvasSizePx(scale).width())
                                .arg(canvasSizePx(scale).height()));
        // Image equality takes the pixel format into account, so the copy is converted to RGB32
        // before it is compared.
        if (scale == 1)
            EXPECT_EQ(
                copied().convertToFormat(QImage::Format_RGB32),
                rendered(QStringLiteral("wallet"), page(QStringLiteral("wallet"))->readInput()));
    }
    // The save dialog starts on the size chosen for copying.
    dialogs.fileAnswers << QString();
    click(QStringLiteral("Command9"));
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    // The loop ended on the largest size, so that is the one the dialog must offer.
    EXPECT_EQ(saveTypeScale(dialogs.fileRequests[0].selectedFilter), kMaxScale);
}

TEST_F(ClipboardTest, CtrlCCopiesThePictureOnlyWhileThePreviewHasTheFocus) {
    click(QStringLiteral("Command2"));
    press(QStringLiteral("Text10"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copied().isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    press(QStringLiteral("Image4"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied().size(), canvasSizePx(1));
}

TEST_F(ClipboardTest, FieldsThatFailTheirChecksCopyNothingAndSayWhy) {
    // An emptied amount fails the check before anything is drawn, so the clipboard must stay
    // untouched.
    setText(QStringLiteral("Text10"), QString());
    press(QStringLiteral("Text10"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(copied().isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(status(), QStringLiteral("请输入钱包金额"));
}

} // namespace
} // namespace pictavo
