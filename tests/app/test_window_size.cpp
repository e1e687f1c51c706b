#include "tab_control.h"
#include "window_fixture.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace pictavo {
namespace {

class WindowSizeTest : public test::WindowTest {
protected:
    // The base SetUp creates the window, so it must run first. Scroll bars report as visible only
    // inside a shown window.
    void SetUp() override {
        WindowTest::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QScrollArea* scroller() const { return find<QScrollArea>(QStringLiteral("FormScroller")); }
    // Maps the control through all its parents, so a shift of the page or the scroll area shows up
    // too.
    QRect placeInWindow(const QString& name) const {
        auto* control = find<QWidget>(name);
        return QRect(control->mapTo(window.get(), QPoint()), control->size());
    }
    // Without processing events, the next measurement could still see the old layout.
    void resizeTo(QSize size) const {
        window->resize(size);
        QCoreApplication::processEvents();
    }
};

TEST(PreviewGrowth, KeepsThePictureProportionAndNeverShrinks) {
    const QSize base(305, 544);
    const QSize extras[] = {{0, 0},     {200, 0},   {0, 200},  {100, 100},
                            {500, 300}, {-50, -80}, {40, 1000}};
    for (const QSize extra : extras) {
        SCOPED_TRACE(testing::Message() << extra.width() << "x" << extra.height());
        // Both sides must stay between the base and the base plus the room offered. Negative room
        // counts as zero, so {-50, -80} has to return 305 x 544 itself.
        const QSize grown = grownPictureSize(base, extra);
        EXPECT_GE(grown.width(), base.width());
        EXPECT_GE(grown.height(), base.height());
        EXPECT_LE(grown.width(), base.width() + std::max(extra.width(), 0));
        EXPECT_LE(grown.height(), base.height() + std::max(extra.height(), 0));
        // The tolerance allows for whole pixels: at height 544, one pixel of width moves the
        // result by 800 / 544, about 1.5. An unchanged base is exempt.
        if (grown != base)
            EXPECT_NEAR(grown.width() * 800.0 / grown.height(), 450.0, 2.0);
    }
    // Room on both sides lets it grow; room on one side only does not.
    EXPECT_GT(grownPictureSize(base, {300, 300}).height(), base.height());
    EXPECT_EQ(grownPictureSize(base, {300, 0}), base);
}

TEST_F(WindowSizeTest, OpensAtTheFormSizeWithoutScrollBarsAndCanBeResized) {
    EXPECT_EQ(window->size(), window->defaultSize());
    EXPECT_EQ(window->defaultSize().width(), 768);
    // Equal minimum and maximum sizes would make the window fixed.
    EXPECT_NE(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(scroller()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller()->verticalScrollBar()->isVisible());
    EXPECT_EQ(window->statusPanel(2)->width(), 475);
}

TEST_F(WindowSizeTest, LargerWindowGrowsThePreviewsAndKeepsTheForm) {
    window->tabs()->setCurrentWidget(window->page(QStringLiteral("wallet")));
    QCoreApplication::processEvents();
    const QRect preview = placeInWindow(QStringLiteral("Image4"));
    const QRect button = placeInWindow(QStringLiteral("Command2"));

    resizeTo(window->defaultSize() + QSize(400, 300));
    const QRect grown = placeInWindow(QStringLiteral("Image4"));
    // It keeps its top; the width it does not take goes to the form, left of it.
    EXPECT_EQ(grown.top(), preview.top());
    EXPECT_GT(grown.left(), preview.left());
    EXPECT_GT(grown.height(), preview.height() + 250);
    EXPECT_NEAR(grown.width() * 800.0 / grown.height(), 450.0, 2.0);
    EXPECT_EQ(placeInWindow(QStringLiteral("Command2")), button);
    EXPECT_TRUE(window->rect().contains(grown));
    EXPECT_FALSE(scroller()->verticalScrollBar()->isVisible());

    // The shared red-packet preview grows too.
    window->tabs()->setCurrentIndex(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(find<QWidget>(QStringLiteral("Image9"))->size(), grown.size());

    resizeTo(window->defaultSize());
    window->tabs()->setCurrentWidget(window->page(QStringLiteral("wallet")));
    QCoreApplication::processEvents();
    EXPECT_EQ(placeInWindow(QStringLiteral("Image4")), preview);
}

TEST_F(WindowSizeTest, OnASmallScreenTheWindowFitsAndThePagesScroll) {
    // 1280 x 900 at 2x scaling.
    const QRect available(0, 0, 640, 450);
    window->placeOnScreen(available);
    QCoreApplication::processEvents();
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    // Fitting alone would also pass for a tiny window, so this requires nearly the full width.
    EXPECT_GT(window->width(), available.width() - 20);
    EXPECT_TRUE(scroller()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scroller()->horizontalScrollBar()->isVisible());
    // The status bar fits too: its last panel ends inside the window.
    QLabel* last = window->statusPanel(4);
    // The point (width, 0) is the panel's right edge, mapped into the window.
    EXPECT_LE(last->mapTo(window.get(), QPoint(last->width(), 0)).x(), window->width());

    // The lowest control of the tallest page can be scrolled to.
    window->tabs()->setCurrentIndex(1);
    QWidget* save = find<QWidget>(QStringLiteral("Command12"));
    scroller()->ensureWidgetVisible(save);
    QCoreApplication::processEvents();
    // The button is measured against the viewport, the visible part of the page, so being cut at
    // an edge fails.
    const QRect inView(save->mapTo(scroller()->viewport(), QPoint()), save->size());
    EXPECT_TRUE(scroller()->viewport()->rect().contains(inView));
}

TEST_F(WindowSizeTest, PlaceIsRememberedForTheNextRun) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->placeOnScreen(screen);
    // A screen smaller than the default size limits the window, so the check holds on any test
    // display.
    EXPECT_EQ(window->size(), window->defaultSize().boundedTo(screen.size()));
    // A place inside the test screen, which Qt keeps as it is.
    const QRect left(screen.topLeft() + QPoint(30, 20), QSize(500, 400));
    window->setGeometry(left);
    QCoreApplication::processEvents();
    // Closing comes before the second window is built, because that is when the place has to be
    // stored.
    window->close();

    // Shares the settings object with the first window, which is how the place reaches it.
    Form1 next(dialogs, browser, settings, network);
    next.placeOnScreen(screen);
    EXPECT_EQ(next.geometry(), left);
}

// A remembered place that no longer fits (a larger screen then, or a damaged settings file)
// comes back inside the screen; one that fits comes back as it was.
TEST_F(WindowSizeTest, RememberedPlaceIsFittedToTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect saved;
        bool keptAsItWas;
    };
    const Case cases[] = {
        {"huge", QRect(screen.topLeft(), QSize(30000, 30000)), false},
        {"wider than the screen", QRect(screen.topLeft(), QSize(screen.width() + 400, 400)), false},
        {"far off the screen", QRect(screen.topLeft() + QPoint(20000, 20000), QSize(500, 400)),
         false},
        {"inside", QRect(screen.topLeft() + QPoint(30, 20), QSize(500, 400)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Never shown, so it holds no picture of its size.
            Form1 earlier(dialogs, browser, settings, network);
            earlier.setGeometry(c.saved);
            settings.write(setting::geometry, earlier.saveGeometry());
        }
        Form1 next(dialogs, browser, settings, network);
        next.placeOnScreen(screen);
        EXPECT_TRUE(screen.contains(next.frameGeometry()))
            << next.frameGeometry().x() << "," << next.frameGeometry().y() << " "
            << next.frameGeometry().width() << "x" << next.frameGeometry().height();
        if (c.keptAsItWas)
            EXPECT_EQ(next.geometry(), c.saved);
    }
}

} // namespace
} // namespace pictavo
