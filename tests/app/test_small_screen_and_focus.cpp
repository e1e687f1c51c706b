#include "preview_box.h"
#include "screen_page.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

namespace pictavo {
namespace {

QString skinSheet() {
    QFile skin(QStringLiteral(PICTAVO_SOURCE_DIR "/resources/1.she"));
    return skin.open(QIODevice::ReadOnly) ? QString::fromUtf8(skin.readAll()) : QString();
}

/// The window shown, active and skinned, as the program starts it.
class SkinnedWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        const QString skin = skinSheet();
        ASSERT_FALSE(skin.isEmpty());
        qApp->setStyleSheet(skin);
        WindowTest::SetUp();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        window.reset();
        qApp->setStyleSheet(QString());
    }
    QScrollArea* scroller() const { return find<QScrollArea>(QStringLiteral("FormScroller")); }
    /// Every tab and inner tab in turn, each once in front.
    template <typename Visit> void onEveryPage(Visit visit) const {
        for (int tab = 0; tab < window->tabs()->count(); ++tab) {
            window->tabs()->setCurrentIndex(tab);
            auto* inner = window->tabs()->currentWidget()->findChild<QTabWidget*>();
            for (int page = 0; page < (inner ? inner->count() : 1); ++page) {
                if (inner)
                    inner->setCurrentIndex(page);
                QCoreApplication::processEvents();
                visit(window->currentPage());
            }
        }
    }
};

/// Moves the scroll bars as far as they go towards showing `rect` of the scrolled widget: its
/// start when it is longer than the view.
void scrollToShow(QScrollArea& scroller, QRect rect) {
    const auto along = [](QScrollBar* bar, int start, int length, int room) {
        if (length > room || start < bar->value())
            bar->setValue(start);
        else if (start + length > bar->value() + room)
            bar->setValue(start + length - room);
    };
    along(scroller.horizontalScrollBar(), rect.x(), rect.width(), scroller.viewport()->width());
    along(scroller.verticalScrollBar(), rect.y(), rect.height(), scroller.viewport()->height());
}

bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const PreviewBox*>(widget) ||
           (qobject_cast<const QLineEdit*>(widget) && !widget->objectName().isEmpty()) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

TEST_F(SkinnedWindowTest, OnA1280By900ScreenAtTwiceTheScaleEveryControlScrollsIntoView) {
    // 1280 x 900 device pixels at 2x: 640 x 450 to lay out in.
    window->placeOnScreen(QRect(0, 0, 640, 450));
    QCoreApplication::processEvents();
    ASSERT_LE(window->frameGeometry().width(), 640);
    ASSERT_LE(window->frameGeometry().height(), 450);
    QWidget* viewport = scroller()->viewport();
    int checked = 0;
    onEveryPage([&](ScreenPage* page) {
        ASSERT_NE(page, nullptr);
        for (QWidget* control : page->window()->findChildren<QWidget*>()) {
            if (!isControl(control) || !control->isVisible() || control->window() != window.get())
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            ++checked;
            // Nothing between it and the scrolled area cuts it off...
            for (QWidget* holder = control->parentWidget(); holder != viewport;
                 holder = holder->parentWidget()) {
                const QRect inHolder(control->mapTo(holder, QPoint()), control->size());
                EXPECT_TRUE(holder->rect().contains(inHolder))
                    << holder->objectName().toStdString();
            }
            // ...and the scroll bars bring it into view, whole where it fits.
            const QRect inArea(control->mapTo(scroller()->widget(), QPoint()), control->size());
            scrollToShow(*scroller(), inArea);
            const QRect shown(control->mapTo(viewport, QPoint()), control->size());
            if (shown.width() <= viewport->width() && shown.height() <= viewport->height())
                EXPECT_TRUE(viewport->rect().contains(shown));
            else
                EXPECT_TRUE(viewport->rect().contains(shown.topLeft()));
        }
    });
    EXPECT_GT(checked, 100);
}

/// Pixels that changed by at least a third of the colour range in some channel.
int clearlyChanged(const QImage& before, const QImage& after) {
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) >= 85)
                ++count;
        }
    return count;
}

TEST_F(SkinnedWindowTest, TheFocusMarkIsAClearRingOnButtonsTheTabBarAndThePreview) {
    window->tabs()->setCurrentIndex(2); // the wallet: its preview shows a picture at once
    QCoreApplication::processEvents();
    QLineEdit* elsewhere = find<QLineEdit>(QStringLiteral("Text10"));
    const struct {
        QWidget* control;
        QRect part; ///< where the mark shows, in the control
    } cases[] = {
        {find<QWidget>(QStringLiteral("Command9")), {}},
        {find<QWidget>(QStringLiteral("Command2")), {}},
        {window->tabs()->tabBar(),
         window->tabs()->tabBar()->tabRect(window->tabs()->currentIndex())},
        {find<QWidget>(QStringLiteral("Image4")), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->metaObject()->className() + std::string(" ") +
                     c.control->objectName().toStdString());
        ASSERT_NE(c.control, nullptr);
        const QRect part = c.part.isNull() ? c.control->rect() : c.part;
        elsewhere->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage unfocused = c.control->grab(part).toImage();
        c.control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.control->hasFocus());
        const QImage focused = c.control->grab(part).toImage();
        // At least a whole line of pixels all the way round (the tab's has no bottom).
        const int round = 2 * part.width() + 2 * part.height();
        EXPECT_GE(clearlyChanged(unfocused, focused), round) << "of " << round;
    }
}

// The skin's rules for text boxes (dark text, padding) do not reach the editor typed into on
// the picture: the text shows in the item's own colour on the picture's, where it is drawn.
TEST_F(SkinnedWindowTest, TheEditorOnThePictureKeepsTheTextsColourUnderTheSkin) {
    ScreenPage* detail = nullptr;
    for (ScreenPage* page : window->findChildren<ScreenPage*>())
        if (page->screen().id == QStringLiteral("redpacket-detail"))
            detail = page;
    ASSERT_NE(detail, nullptr);
    detail->generate();
    PreviewBox* preview = detail->preview();
    LayoutItem greeting;
    for (const LayoutItem& item : preview->layout())
        if (item.name == QStringLiteral("greeting"))
            greeting = item;
    ASSERT_TRUE(preview->editText(greeting.name, QStringLiteral("恭喜发财")));
    QWidget* editor = preview->textEditor();
    QCoreApplication::processEvents();

    // Inside the frame: the picture's white, and text no darker than the item's grey but for
    // the caret's column.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->deselect();
    const QImage shot = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int grey = qGray(greeting.color.rgb());
    int inked = 0, tooDark = 0;
    for (int y = 2; y < shot.height() - 2; ++y)
        for (int x = 2; x < shot.width() - 2; ++x) {
            const int gray = qGray(shot.pixel(x, y));
            inked += gray < 235;
            tooDark += gray < grey - 8;
        }
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, 2), QColor(Qt::white));
    EXPECT_GT(inked, 4 * shot.height()) << "the text is there at all";
    EXPECT_LE(tooDark, shot.height());
    // The text starts where the drawn one does, within a pixel.
    int firstInk = -1;
    for (int x = 0; x < shot.width() && firstInk < 0; ++x)
        for (int y = 2; y < shot.height() - 2; ++y)
            if (x >= 2 && qGray(shot.pixel(x, y)) < 235) {
                firstInk = x;
                break;
            }
    const double drawnLeft = preview->fromPicture(greeting.pixelBox().topLeft()).x();
    EXPECT_NEAR(editor->x() + firstInk / shot.devicePixelRatio(), drawnLeft, 2.0);
}

} // namespace
} // namespace pictavo
