// Editing on the picture: the live preview, dragging and nudging items on the preview, typing a
// text in place, zoom, dropping picture files onto the pickers, and undo.

#include "file_drop.h"
#include "moments_detail.h"
#include "page_history.h"
#include "preview_box.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUndoStack>
#include <QUrl>
#include <cmath>

namespace pictavo::test {
namespace {

constexpr char kDetail[] = "redpacket-detail";
constexpr char kMoments[] = "moments-detail";

class Editing : public PagesTest {
protected:
    QString field(const char* screenId, const char* name) const {
        QLineEdit* edit = page(QString::fromLatin1(screenId))->fieldEdit(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit ? edit->text() : QString();
    }

    static QImage wallet(const char* amount) {
        Composition input;
        input.set(QStringLiteral("amount"), QString::fromLatin1(amount));
        return rendered(QStringLiteral("wallet"), input);
    }

    QAction* livePreviewEntry() const { return find<QAction>(QStringLiteral("ssyl")); }

    /// Puts the items of `screenId` at their coordinate fields as typed ("自动排版" off).
    void placeFixed(const char* screenId) const {
        auto* box = page(QString::fromLatin1(screenId))
                        ->findChild<QCheckBox*>(QStringLiteral("PlacementCheck"));
        ASSERT_NE(box, nullptr);
        if (box->isChecked())
            box->click();
        settle();
    }

    /// Shows the tab that holds `screenId`, so that its widgets have their sizes.
    void showPage(const QString& screenId) {
        window->show();
        bringToFront(screenId);
    }

    static const LayoutItem& item(const PreviewBox& box, const QString& name) {
        for (const LayoutItem& drawn : box.layout())
            if (drawn.name == name)
                return drawn;
        ADD_FAILURE() << "no item " << name.toStdString();
        static const LayoutItem none;
        return none;
    }

    static void mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(target, &event);
    }

    static void doubleClick(QWidget* target, QPointF at) {
        mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
        mouse(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    /// Key presses carrying `text`, as an input method delivers Chinese.
    static void type(QWidget* target, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    /// Double-clicks an item's middle; returns the editor that opened over it, or null.
    static QWidget* openEditor(PreviewBox* box, const QString& name) {
        doubleClick(box, box->fromPicture(item(*box, name).pixelBox().center()));
        return box->textEditor();
    }

    /// Presses on an item's middle, moves the pointer by `by` widget pixels in steps and lets
    /// go; returns the offset in picture pixels that the pointer travelled. Alt is held, so the
    /// item goes where the pointer does rather than snapping to its neighbours.
    QPointF drag(PreviewBox* box, const QString& name, QPointF by,
                 Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
        const QPointF start = box->fromPicture(item(*box, name).pixelBox().center());
        mouse(box, QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step) {
            mouse(box, QEvent::MouseMove, start + by * step / 4, Qt::LeftButton, modifiers);
            settle();
        }
        mouse(box, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
        settle();
        return box->toPicture(start + by) - box->toPicture(start);
    }

    static void dropFiles(QWidget* target, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        settle();
    }
};

// Typing redraws the preview; a failed check keeps the last good picture, marked out of date,
// and shows the prompt; with the live preview off, typing leaves the preview alone and the
// generate button works as before.
TEST_F(Editing, LivePreviewFollowsTypingAndKeepsTheLastGoodPicture) {
    ASSERT_TRUE(livePreviewEntry()->isChecked());
    // The user types into the tab in front; only its prompts reach the status line.
    bringToFront(QStringLiteral("wallet"));
    auto* amount = find<QLineEdit>(QStringLiteral("Text10"));
    PreviewBox* preview = page(QStringLiteral("wallet"))->preview();

    amount->setText(QStringLiteral("2500"));
    settle();
    const QImage expected = wallet("2500");
    EXPECT_EQ(preview->picture(), expected);
    EXPECT_FALSE(preview->isOutOfDate());

    amount->setText(QStringLiteral("0.001"));
    settle();
    EXPECT_EQ(preview->picture(), expected);
    EXPECT_TRUE(preview->isOutOfDate());
    EXPECT_EQ(status(), QStringLiteral("金额不得小于0.01"));

    amount->setText(QStringLiteral("77"));
    settle();
    EXPECT_FALSE(preview->isOutOfDate());
    EXPECT_EQ(preview->picture(), wallet("77"));

    livePreviewEntry()->setChecked(false);
    amount->setText(QStringLiteral("1234"));
    settle();
    EXPECT_EQ(preview->picture(), wallet("77"));
    click(QStringLiteral("Command2"));
    EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));
    EXPECT_EQ(preview->picture(), wallet("1234"));

    // The choice is remembered: the next window starts with the live preview off.
    window = std::make_unique<Form1>(dialogs, browser, settings, network);
    EXPECT_FALSE(livePreviewEntry()->isChecked());
    find<QLineEdit>(QStringLiteral("Text10"))->setText(QStringLiteral("88"));
    settle();
    EXPECT_TRUE(page(QStringLiteral("wallet"))->preview()->isEmpty());
}

// A change every picture carries (the mark) draws the last good picture again, and one the fields
// no longer pass stays marked out of date.
TEST_F(Editing, AnOutOfDatePictureStaysOutOfDateWhenTheMarkIsTurnedOn) {
    bringToFront(QStringLiteral("wallet"));
    auto* amount = find<QLineEdit>(QStringLiteral("Text10"));
    PreviewBox* preview = page(QStringLiteral("wallet"))->preview();
    amount->setText(QStringLiteral("2500"));
    settle();
    const QImage good = preview->picture();
    amount->setText(QStringLiteral("0.001"));
    settle();
    ASSERT_TRUE(preview->isOutOfDate());
    find<QAction>(QStringLiteral("shuiyin"))->setChecked(true);
    settle();
    EXPECT_NE(preview->picture(), good); // marked now
    EXPECT_TRUE(preview->isOutOfDate());
    amount->setText(QStringLiteral("2500"));
    settle();
    EXPECT_FALSE(preview->isOutOfDate());
}

// Once the tabs work, every preview shows what its fields draw, without a word on the status line
// for the tabs whose fields do not pass yet, which show their first look; nothing counts as
// generated. Off, they stay empty.
TEST_F(Editing, PreviewsShowTheStartingFieldsOnceTheTabsWork) {
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live" : "off");
        settings.setValue(QStringLiteral("livePreview"), live);
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        const QString before = status();
        window->tabs()->setEnabled(true);
        settle();
        EXPECT_EQ(status(), before);
        const struct {
            const char* screen;
            bool drawn;
        } cases[] = {{"wallet", true}, {"pay-transfer", false}, {"moments-detail", false}};
        for (const auto& c : cases) {
            ScreenPage* shown = page(QString::fromLatin1(c.screen));
            const bool expected = live && c.drawn;
            EXPECT_EQ(shown->preview()->isEmpty(), !live) << c.screen;
            EXPECT_EQ(shown->showsDraft(), live && !c.drawn) << c.screen;
            if (expected)
                EXPECT_EQ(shown->preview()->picture(),
                          rendered(QString::fromLatin1(c.screen), shown->readInput()));
            EXPECT_FALSE(shown->hasGenerated()) << c.screen;
        }
    }
}

// The red-packet tab's two screens share one preview: with the live preview on it shows the
// inner tab in front, and a drag on it moves that screen's items only.
TEST_F(Editing, SharedPreviewShowsAndMovesTheInnerTabInFront) {
    ScreenPage* card = page(QStringLiteral("redpacket-card"));
    ScreenPage* opened = page(QString::fromLatin1(kDetail));
    PreviewBox* preview = opened->preview();
    ASSERT_EQ(card->preview(), preview);
    showPage(card->screen().id);
    // The card's fields do not pass until it has an avatar: nothing of the other screen shows,
    // only the card's first look.
    EXPECT_EQ(preview->source(), card);
    EXPECT_TRUE(card->showsDraft());
    pickAvatar(QStringLiteral("Image11"), sample(QStringLiteral("avatar1")));
    settle();
    ASSERT_EQ(preview->source(), card);
    ASSERT_FALSE(preview->isEmpty());

    showPage(opened->screen().id);
    EXPECT_EQ(preview->source(), opened);
    EXPECT_EQ(preview->picture(), opened->canvas().Image());
    const QString cardX = field("redpacket-card", "greeting_x");
    drag(preview, QStringLiteral("amount"), QPointF(30, 0));
    EXPECT_NE(field(kDetail, "amount_x"), QStringLiteral("900"));
    EXPECT_EQ(field("redpacket-card", "greeting_x"), cardX);

    showPage(card->screen().id);
    EXPECT_EQ(preview->source(), card);
    EXPECT_EQ(preview->picture(), card->canvas().Image());
    const QString openedX = field(kDetail, "amount_x");
    drag(preview, QStringLiteral("greeting"), QPointF(-30, 0));
    EXPECT_NE(field("redpacket-card", "greeting_x"), cardX);
    EXPECT_EQ(field(kDetail, "amount_x"), openedX);

    // A text being typed over the card's greeting goes into the card when the other screen
    // takes the preview.
    const QString openedGreeting = field(kDetail, "greeting");
    QWidget* editor = openEditor(preview, QStringLiteral("greeting"));
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral("换了页"));
    showPage(opened->screen().id);
    EXPECT_EQ(preview->textEditor(), nullptr);
    EXPECT_EQ(field("redpacket-card", "greeting"), QStringLiteral("换了页"));
    EXPECT_EQ(field(kDetail, "greeting"), openedGreeting);
}

// A prompt stays on the status line while its tab is in front: another tab's coming to the front
// takes it away, but not a message that took its place meanwhile.
TEST_F(Editing, StatusLineKeepsOnlyThePromptsOfTheTabInFront) {
    showPage(QStringLiteral("wallet"));
    auto* amount = find<QLineEdit>(QStringLiteral("Text10"));
    amount->setText(QStringLiteral("0.001"));
    settle();
    ASSERT_EQ(status(), QStringLiteral("金额不得小于0.01"));
    showPage(QStringLiteral("redpacket-detail"));
    EXPECT_EQ(status(), QString());
    // A tab in its first look says what it wants instead.
    showPage(QStringLiteral("chat-transfer"));
    EXPECT_EQ(status(), QStringLiteral("请选择您的头像"));

    showPage(QStringLiteral("wallet"));
    amount->setText(QStringLiteral("0.002"));
    settle();
    ASSERT_EQ(status(), QStringLiteral("金额不得小于0.01"));
    page(QStringLiteral("redpacket-detail"))->generate();
    ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));
    showPage(QStringLiteral("redpacket-detail"));
    EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));
}

// A drag writes the travelled distance into the item's coordinate fields in whole twips and
// redraws; a click selects and the arrow keys nudge by 15 twips, with Shift by 150. Items
// without coordinate fields stay put.
TEST_F(Editing, DraggingAndNudgingWriteTheCoordinateFields) {
    showPage(QStringLiteral("redpacket-detail"));
    placeFixed(kDetail);
    click(QStringLiteral("Command13"));
    PreviewBox* preview = page(QStringLiteral("redpacket-detail"))->preview();
    ASSERT_FALSE(preview->layout().isEmpty());

    const QPointF moved = drag(preview, QStringLiteral("amount"), QPointF(40, -24));
    const QString x = field(kDetail, "amount_x"), y = field(kDetail, "amount_y");
    EXPECT_EQ(x.toInt(), 900 + std::lround(moved.x() * 15)) << x.toStdString();
    EXPECT_EQ(y.toInt(), 5200 + std::lround(moved.y() * 15)) << y.toStdString();
    EXPECT_NE(x, QStringLiteral("900"));
    EXPECT_FALSE(x.contains(u'.'));
    EXPECT_DOUBLE_EQ(item(*preview, QStringLiteral("amount")).twips.x(), x.toDouble());
    EXPECT_EQ(preview->selectedItem(), QStringLiteral("amount"));

    // The greeting: select with a click, then nudge.
    const QString greetingX = field(kDetail, "greeting_x"),
                  greetingY = field(kDetail, "greeting_y");
    const QPointF on =
        preview->fromPicture(item(*preview, QStringLiteral("greeting")).pixelBox().center());
    mouse(preview, QEvent::MouseButtonPress, on, Qt::LeftButton);
    mouse(preview, QEvent::MouseButtonRelease, on, Qt::NoButton);
    EXPECT_EQ(preview->selectedItem(), QStringLiteral("greeting"));
    QTest::keyClick(preview, Qt::Key_Right);
    QTest::keyClick(preview, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(preview, Qt::Key_Left);
    QTest::keyClick(preview, Qt::Key_Left);
    settle();
    EXPECT_EQ(field(kDetail, "greeting_x").toInt(), greetingX.toInt() - 15);
    EXPECT_EQ(field(kDetail, "greeting_y").toInt(), greetingY.toInt() + 150);
    EXPECT_DOUBLE_EQ(item(*preview, QStringLiteral("greeting")).twips.y(),
                     field(kDetail, "greeting_y").toDouble());

    // "元" has no coordinate fields of its own: nothing there to take hold of.
    EXPECT_LT(preview->movableItemAt(
                  preview->fromPicture(item(*preview, QStringLiteral("unit")).pixelBox().center())),
              0);
}

// Moving the attachment keeps its size fields and their lock as they are.
TEST_F(Editing, DraggingTheAttachmentLeavesItsSize) {
    showPage(QStringLiteral("moments-detail"));
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1")));
    pickWith(QStringLiteral("Command11"), sample(QStringLiteral("photo1"), QSize(120, 80)));
    setText(QStringLiteral("Text24"), QStringLiteral("内容"));
    setText(QStringLiteral("Text19"), QStringLiteral("1500"));
    settle();
    PreviewBox* preview = page(QStringLiteral("moments-detail"))->preview();
    const QString width = text(QStringLiteral("Text21"));

    const QPointF moved = drag(preview, QStringLiteral("attachment"), QPointF(-12, 30));
    // The page flows: its fields hold the shift from the flowed place, none at first.
    EXPECT_EQ(field(kMoments, "attachment_x").toInt(), std::lround(moved.x() * 15));
    EXPECT_EQ(field(kMoments, "attachment_y").toInt(), std::lround(moved.y() * 15));
    EXPECT_EQ(text(QStringLiteral("Text21")), width);
    EXPECT_EQ(text(QStringLiteral("Text19")), QStringLiteral("1500"));
}

// Zoom steps through fit, 100 % and 200 %; at 100 % one picture pixel is one device pixel.
TEST_F(Editing, ZoomStepsAndMapsPixels) {
    showPage(QStringLiteral("wallet"));
    click(QStringLiteral("Command2"));
    PreviewBox* preview = page(QStringLiteral("wallet"))->preview();
    EXPECT_EQ(preview->zoom(), PreviewBox::Zoom::Fit);
    find<QAction>(QStringLiteral("fdyl"))->trigger();
    EXPECT_EQ(preview->zoom(), PreviewBox::Zoom::Actual);
    const qreal ratio = preview->devicePixelRatioF();
    const QPointF a = preview->toPicture({10, 10}), b = preview->toPicture({20, 10});
    EXPECT_DOUBLE_EQ(b.x() - a.x(), 10 * ratio);
    find<QAction>(QStringLiteral("fdyl"))->trigger();
    EXPECT_EQ(preview->zoom(), PreviewBox::Zoom::Double);
    find<QAction>(QStringLiteral("fdyl"))->trigger();
    EXPECT_EQ(preview->zoom(), PreviewBox::Zoom::Double);
    find<QAction>(QStringLiteral("sxyl"))->trigger();
    EXPECT_EQ(preview->zoom(), PreviewBox::Zoom::Actual);
    find<QAction>(QStringLiteral("shyl"))->trigger();
    EXPECT_EQ(preview->zoom(), PreviewBox::Zoom::Fit);
}

// Zooming keeps the picture point at the middle of the box where it is, and at each zoom the
// scroll bars reach every corner of the picture: at their ends the corner is just inside the
// part of the box the bars leave free.
TEST_F(Editing, ZoomKeepsTheMiddleAndScrollingReachesEveryCorner) {
    showPage(QStringLiteral("wallet"));
    click(QStringLiteral("Command2"));
    PreviewBox* preview = page(QStringLiteral("wallet"))->preview();
    const QImage picture = preview->picture();
    ASSERT_FALSE(picture.isNull());
    QScrollBar* across = nullptr;
    QScrollBar* down = nullptr;
    for (QScrollBar* bar : preview->findChildren<QScrollBar*>())
        (bar->orientation() == Qt::Horizontal ? across : down) = bar;
    const auto middle = [&] {
        return preview->toPicture(QPointF(preview->width() / 2.0, preview->height() / 2.0));
    };
    const auto expectNear = [](QPointF got, QPointF want, double pixels) {
        EXPECT_NEAR(got.x(), want.x(), pixels);
        EXPECT_NEAR(got.y(), want.y(), pixels);
    };

    preview->setZoom(PreviewBox::Zoom::Actual);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    ASSERT_GT(down->maximum(), 0) << "the picture should not fit the box at 100 %";
    expectNear(middle(), QPointF(picture.width() / 2.0, picture.height() / 2.0), 2);
    across->setValue(across->maximum() / 3);
    down->setValue(down->maximum() / 3);
    const QPointF kept = middle();
    preview->setZoom(PreviewBox::Zoom::Double);
    expectNear(middle(), kept, 1);
    preview->setZoom(PreviewBox::Zoom::Actual);
    expectNear(middle(), kept, 2);

    for (PreviewBox::Zoom zoom : {PreviewBox::Zoom::Actual, PreviewBox::Zoom::Double}) {
        preview->setZoom(zoom);
        const QRectF free(0, 0, preview->width() - (down->isVisible() ? down->width() : 0),
                          preview->height() - (across->isVisible() ? across->height() : 0));
        for (const bool right : {false, true})
            for (const bool bottom : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "zoom " << int(zoom) << (bottom ? " bottom" : " top")
                             << (right ? " right" : " left"));
                across->setValue(right ? across->maximum() : across->minimum());
                down->setValue(bottom ? down->maximum() : down->minimum());
                const QPointF corner = preview->fromPicture(
                    QPointF(right ? picture.width() : 0, bottom ? picture.height() : 0));
                const QPointF freeCorner(right ? free.right() : 0, bottom ? free.bottom() : 0);
                if (down->maximum() > 0)
                    EXPECT_NEAR(corner.y(), freeCorner.y(), 1);
                if (across->maximum() > 0)
                    EXPECT_NEAR(corner.x(), freeCorner.x(), 1);
                EXPECT_TRUE(free.adjusted(-1, -1, 1, 1).contains(corner));
            }
    }
}

// A file dropped on an avatar box is picked as through the dialog, with the same message for a
// file that is no picture; several files dropped on the likers are new likers in their order.
TEST_F(Editing, DroppedFilesArePickedLikeChosenOnes) {
    const QString avatar = sample(QStringLiteral("avatar1"));
    dropFiles(box(QStringLiteral("Image2")), {avatar});
    EXPECT_EQ(picturePath(test::picked::TransferSelf), avatar);
    EXPECT_FALSE(box(QStringLiteral("Image2"))->isEmpty());
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());

    dropFiles(box(QStringLiteral("Image14")), {notAPicture()});
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes.last().text, QStringLiteral("图片文件无效，请重新选择"));
    EXPECT_TRUE(picturePath(test::picked::TransferPartner).isEmpty());

    addLiker(avatar);
    const QString second = sample(QStringLiteral("avatar1"), QSize(90, 90));
    const QString third = sample(QStringLiteral("photo1"), QSize(60, 60));
    dropFiles(box(QStringLiteral("dz0")), {second, third});
    EXPECT_EQ(box(QStringLiteral("dz0"))->picture().size(), QSize(200, 200));
    EXPECT_EQ(box(QStringLiteral("dz1"))->picture().size(), QSize(90, 90));
    EXPECT_EQ(box(QStringLiteral("dz2"))->picture().size(), QSize(60, 60));
    EXPECT_EQ(window->findChild<AvatarBox*>(QStringLiteral("dz3")), nullptr);
    // One file dropped on a liker is that liker's new picture.
    dropFiles(box(QStringLiteral("dz0")), {third});
    EXPECT_EQ(box(QStringLiteral("dz0"))->picture().size(), QSize(60, 60));
    EXPECT_EQ(window->findChild<AvatarBox*>(QStringLiteral("dz3")), nullptr);

    // The attachment button takes a drop too and fills the size fields.
    dropFiles(find<QPushButton>(QStringLiteral("Command11")), {third});
    EXPECT_EQ(picturePath(test::picked::DetailAttachment), third);
    EXPECT_EQ(text(QStringLiteral("Text21")),
              QString::number(moments_detail::kAttachmentSideTwips));
}

// Where two items overlap, a press takes the one drawn on top: the later of the two in the layout.
TEST_F(Editing, PressOnOverlappingItemsTakesTheOneOnTop) {
    showPage(QString::fromLatin1(kDetail));
    click(QStringLiteral("Command13"));
    PreviewBox* preview = page(QString::fromLatin1(kDetail))->preview();
    const auto drawnAt = [&](const QString& name) {
        const QList<LayoutItem>& drawn = preview->layout();
        for (qsizetype i = 0; i < drawn.size(); ++i)
            if (drawn[i].name == name)
                return i;
        return qsizetype(-1);
    };
    const qsizetype amountAt = drawnAt(QStringLiteral("amount"));
    const qsizetype greetingAt = drawnAt(QStringLiteral("greeting"));
    ASSERT_GE(amountAt, 0);
    ASSERT_GE(greetingAt, 0);
    const QString lower =
        amountAt < greetingAt ? QStringLiteral("amount") : QStringLiteral("greeting");
    const QString upper =
        amountAt < greetingAt ? QStringLiteral("greeting") : QStringLiteral("amount");

    // The lower item goes under the upper one's middle.
    const QPointF upperMiddle = preview->fromPicture(item(*preview, upper).pixelBox().center());
    drag(preview, lower,
         upperMiddle - preview->fromPicture(item(*preview, lower).pixelBox().center()));
    ASSERT_TRUE(
        item(*preview, lower).pixelBox().contains(item(*preview, upper).pixelBox().center()));
    const auto x = [&](const QString& name) {
        return page(QString::fromLatin1(kDetail))->fieldEdit(name + QStringLiteral("_x"))->text();
    };
    const QString lowerX = x(lower), upperX = x(upper);

    drag(preview, upper, QPointF(30, 0));
    EXPECT_EQ(x(lower), lowerX);
    EXPECT_NE(x(upper), upperX);
}

// Undo and redo of the page in front, as the program menu's entries do them.
// Forgetting the history (as a restored session does) leaves nothing to undo however much was
// done before, and the next change is one step from the state as it stands.
TEST(PageHistory, ARestartForgetsEveryStepAndStartsFromTheStateAsItStands) {
    Composition state;
    state.set(QStringLiteral("amount"), QStringLiteral("1"));
    PageHistory history([&] { return state; }, [&](const Composition& put) { state = put; });
    for (const char* amount : {"2", "3"}) {
        state.set(QStringLiteral("amount"), QString::fromLatin1(amount));
        history.record();
    }
    ASSERT_EQ(history.stack().count(), 2);
    history.restart();
    EXPECT_EQ(history.stack().count(), 0);
    EXPECT_FALSE(history.stack().canUndo());
    state.set(QStringLiteral("amount"), QStringLiteral("4"));
    history.record();
    history.undo();
    EXPECT_EQ(state.text(QStringLiteral("amount")), QStringLiteral("3"));
    EXPECT_FALSE(history.stack().canUndo());
}

class Undo : public Editing {
protected:
    void undo() {
        find<QAction>(QStringLiteral("chexiao"))->trigger();
        settle();
    }
    void redo() {
        find<QAction>(QStringLiteral("chongzuo"))->trigger();
        settle();
    }
};

// A drag is one step however many moves it took; undoing it puts the fields back and the live
// preview redraws the item where it was.
TEST_F(Undo, TakesBackOneDragAtATimeAndRedoesIt) {
    showPage(QString::fromLatin1(kDetail));
    placeFixed(kDetail);
    click(QStringLiteral("Command13"));
    PreviewBox* preview = page(QString::fromLatin1(kDetail))->preview();
    const QString greetingX = field(kDetail, "greeting_x");

    drag(preview, QStringLiteral("amount"), QPointF(40, -24));
    const QString movedX = field(kDetail, "amount_x"), movedY = field(kDetail, "amount_y");
    drag(preview, QStringLiteral("greeting"), QPointF(20, 0));
    ASSERT_NE(field(kDetail, "greeting_x"), greetingX);

    undo();
    EXPECT_EQ(field(kDetail, "greeting_x"), greetingX);
    EXPECT_EQ(field(kDetail, "amount_x"), movedX);
    undo();
    EXPECT_EQ(field(kDetail, "amount_x"), QStringLiteral("900"));
    EXPECT_EQ(field(kDetail, "amount_y"), QStringLiteral("5200"));
    EXPECT_DOUBLE_EQ(item(*preview, QStringLiteral("amount")).twips.x(), 900);

    redo();
    EXPECT_EQ(field(kDetail, "amount_x"), movedX);
    EXPECT_EQ(field(kDetail, "amount_y"), movedY);
    EXPECT_DOUBLE_EQ(item(*preview, QStringLiteral("amount")).twips.x(), movedX.toDouble());
}

// While the page flows a drag writes a shift from the flowed place into the coordinate fields;
// the item keeps that shift when its text changes the flowed place, and undo takes it back.
TEST_F(Undo, AFlowingDragWritesAShiftThatOutlivesAChangeOfText) {
    showPage(QString::fromLatin1(kDetail));
    click(QStringLiteral("Command13"));
    PreviewBox* preview = page(QString::fromLatin1(kDetail))->preview();
    const LayoutItem before = item(*preview, QStringLiteral("nickname"));
    ASSERT_EQ(field(kDetail, "name_x"), QStringLiteral("0"));

    const QPointF moved = drag(preview, QStringLiteral("nickname"), QPointF(40, -24));
    const QString x = field(kDetail, "name_x"), y = field(kDetail, "name_y");
    EXPECT_EQ(x.toInt(), std::lround(moved.x() * 15)) << x.toStdString();
    EXPECT_EQ(y.toInt(), std::lround(moved.y() * 15)) << y.toStdString();
    EXPECT_NE(x, QStringLiteral("0"));
    const LayoutItem after = item(*preview, QStringLiteral("nickname"));
    EXPECT_NEAR(after.twips.x(), before.twips.x() + x.toDouble(), 1e-6);
    EXPECT_NEAR(after.twips.y(), before.twips.y() + y.toDouble(), 1e-6);

    // A longer name is centred anew; the dragged line keeps its shift from there.
    setText(QStringLiteral("Text32"), QStringLiteral("王小明Ming（上海分公司）"));
    settle();
    const LayoutItem longer = item(*preview, QStringLiteral("nickname"));
    EXPECT_LT(longer.fieldOffset.x(), before.fieldOffset.x());
    EXPECT_NEAR(longer.twips.x() - longer.fieldOffset.x(), x.toDouble(), 1e-6);

    undo(); // the name
    undo(); // the drag
    EXPECT_EQ(field(kDetail, "name_x"), QStringLiteral("0"));
    EXPECT_EQ(field(kDetail, "name_y"), QStringLiteral("0"));
    EXPECT_NEAR(item(*preview, QStringLiteral("nickname")).twips.x(), before.twips.x(), 1e-6);
}

// Undoing "清空内容" brings back every text and picture it cleared, and the preview with them.
TEST_F(Undo, BringsBackWhatClearingTookPicturesIncluded) {
    showPage(QString::fromLatin1(kMoments));
    const QString attachment = sample(QStringLiteral("photo1"), QSize(120, 80));
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1")));
    pickWith(QStringLiteral("Command11"), attachment);
    addLiker(sample(QStringLiteral("avatar1"), QSize(90, 90)));
    setText(QStringLiteral("Text24"), QStringLiteral("内容"));
    settle();
    ScreenPage* moments = page(QString::fromLatin1(kMoments));
    const Composition filled = moments->state();
    const QImage picture = moments->preview()->picture();
    ASSERT_FALSE(picture.isNull());

    find<QAction>(QStringLiteral("qk"))->trigger();
    settle();
    ASSERT_TRUE(picturePath(test::picked::DetailAttachment).isEmpty());
    ASSERT_EQ(window->findChild<AvatarBox*>(QStringLiteral("dz0")), nullptr);

    undo();
    EXPECT_EQ(moments->state(), filled);
    EXPECT_EQ(picturePath(test::picked::DetailAttachment), attachment);
    EXPECT_EQ(box(QStringLiteral("dz0"))->picture().size(), QSize(90, 90));
    EXPECT_EQ(text(QStringLiteral("Text24")), QStringLiteral("内容"));
    // The filled tab's picture: the very one shown before the clear, and the composer's own.
    EXPECT_EQ(moments->preview()->picture(), picture);
    EXPECT_EQ(moments->preview()->picture(), rendered(QString::fromLatin1(kMoments), filled));

    redo();
    EXPECT_TRUE(picturePath(test::picked::DetailAttachment).isEmpty());
    EXPECT_EQ(window->findChild<AvatarBox*>(QStringLiteral("dz0")), nullptr);
}

// The undo keys reach the tab's history from inside a text box. Keystrokes into one field are
// one step; a keystroke that the wallet's filter answered by emptying the field is a step of
// its own. Each tab undoes only its own changes.
TEST_F(Undo, MergesTypingPerFieldAndKeepsEachTabsOwnHistory) {
    showPage(QStringLiteral("wallet"));
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* amount = find<QLineEdit>(QStringLiteral("Text10"));
    const QString start = amount->text();
    amount->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(amount, QStringLiteral("12"));
    settle();
    QTest::keyClick(amount, Qt::Key_5);
    settle();
    QTest::keyClick(amount, Qt::Key_A);
    settle();
    ASSERT_EQ(amount->text(), QString());

    QLineEdit* partner = page(QStringLiteral("chat-transfer"))->fieldEdit(QStringLiteral("amount"));
    const QString partnerStart = partner->text();
    partner->setText(QStringLiteral("66"));
    settle();

    QTest::keyClick(amount, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(amount->text(), start + QStringLiteral("125"));
    QTest::keyClick(amount, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(amount->text(), start);
    EXPECT_EQ(partner->text(), QStringLiteral("66"));
    QTest::keyClick(amount, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    settle();
    EXPECT_EQ(amount->text(), start + QStringLiteral("125"));

    showPage(QStringLiteral("chat-transfer"));
    undo();
    EXPECT_EQ(partner->text(), partnerStart);
    EXPECT_EQ(amount->text(), start + QStringLiteral("125"));
}

// Typing after an undo and redo starts a new step: the next undo takes back only that typing,
// not what was redone before it.
TEST_F(Undo, TypingAfterRedoIsAStepOfItsOwn) {
    showPage(QStringLiteral("wallet"));
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* amount = find<QLineEdit>(QStringLiteral("Text10"));
    const QString start = amount->text();
    amount->setFocus(Qt::OtherFocusReason);
    amount->end(false);
    const auto type = [&](const char* keys) {
        QTest::keyClicks(amount, QString::fromLatin1(keys));
        settle();
    };

    type("12");
    EXPECT_EQ(amount->text(), start + QStringLiteral("12"));
    undo();
    EXPECT_EQ(amount->text(), start);
    redo();
    EXPECT_EQ(amount->text(), start + QStringLiteral("12"));
    amount->end(false);
    type("3");
    EXPECT_EQ(amount->text(), start + QStringLiteral("123"));
    undo();
    EXPECT_EQ(amount->text(), start + QStringLiteral("12"));
    undo();
    EXPECT_EQ(amount->text(), start);
}

// 撤销 and 重做 can be chosen only when the tab in front has something to take back or bring
// back: typing not yet a step counts, and each tab answers for its own history.
TEST_F(Undo, EntriesAreUsableOnlyWithSomethingToTakeOrBringBack) {
    showPage(QStringLiteral("wallet"));
    QAction* undoEntry = find<QAction>(QStringLiteral("chexiao"));
    QAction* redoEntry = find<QAction>(QStringLiteral("chongzuo"));
    const auto expectUsable = [&](bool undoable, bool redoable, const char* when) {
        EXPECT_EQ(undoEntry->isEnabled(), undoable) << when;
        EXPECT_EQ(redoEntry->isEnabled(), redoable) << when;
    };
    expectUsable(false, false, "at the start");

    auto* amount = find<QLineEdit>(QStringLiteral("Text10"));
    const QString start = amount->text();
    amount->setText(start + QStringLiteral("7"));
    expectUsable(true, false, "right after typing, before it is a step");
    settle();
    undo();
    EXPECT_EQ(amount->text(), start);
    expectUsable(false, true, "after taking the only step back");
    redo();
    EXPECT_EQ(amount->text(), start + QStringLiteral("7"));
    expectUsable(true, false, "after bringing it back");
    undo();
    amount->setText(start + QStringLiteral("8"));
    expectUsable(true, false, "typing after an undo ends what could be redone");

    showPage(QStringLiteral("chat-transfer"));
    expectUsable(false, false, "on a tab with no history of its own");
    showPage(QStringLiteral("wallet"));
    expectUsable(true, false, "back on the edited tab");

    window->tabs()->setEnabled(false);
    expectUsable(false, false, "while the tabs are disabled");
    window->tabs()->setEnabled(true);
    expectUsable(true, false, "once they are enabled again");
}

// A double click opens an editor over a text, holding its field's text (not the text as drawn)
// in the item's face, colour and size at the zoom shown. Return, or a click elsewhere on the
// picture, puts what was typed into the field as one step and redraws; Escape leaves the field
// and the history as they were. A text without a field opens nothing.
TEST_F(Undo, TypingOnThePictureCommitsIntoTheFieldAsOneStep) {
    showPage(QString::fromLatin1(kDetail));
    click(QStringLiteral("Command13"));
    ScreenPage* detail = page(QString::fromLatin1(kDetail));
    PreviewBox* preview = detail->preview();
    QUndoStack& steps = detail->history()->stack();
    const QString greeting = field(kDetail, "greeting");
    const int stepsBefore = steps.count();

    for (PreviewBox::Zoom zoom : {PreviewBox::Zoom::Double, PreviewBox::Zoom::Fit}) {
        preview->setZoom(zoom);
        QWidget* editor = openEditor(preview, QStringLiteral("greeting"));
        ASSERT_NE(editor, nullptr);
        const LayoutItem& drawn = item(*preview, QStringLiteral("greeting"));
        EXPECT_EQ(preview->editedText(), greeting);
        EXPECT_TRUE(
            editor->geometry().contains(preview->fromPicture(drawn.pixelBox().center()).toPoint()));
        EXPECT_EQ(editor->font().family(), drawn.font.family());
        EXPECT_EQ(editor->palette().color(QPalette::Text), drawn.color);
        // The line's height follows the picture's height on screen.
        const double zoomed = preview->fromPicture({0, 1}).y() - preview->fromPicture({0, 0}).y();
        EXPECT_NEAR(editor->font().pointSizeF() * editor->logicalDpiY() / 72,
                    drawn.font.pointSizeF() * 96 / 72 * zoomed, 0.01);
        type(editor, QStringLiteral("改了又不要"));
        QTest::keyClick(editor, Qt::Key_Escape);
        settle();
        EXPECT_EQ(preview->textEditor(), nullptr);
        EXPECT_EQ(field(kDetail, "greeting"), greeting);
        EXPECT_EQ(steps.count(), stepsBefore);
    }

    QWidget* editor = openEditor(preview, QStringLiteral("greeting"));
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral("新年快乐"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(preview->textEditor(), nullptr);
    EXPECT_EQ(field(kDetail, "greeting"), QStringLiteral("新年快乐"));
    EXPECT_EQ(item(*preview, QStringLiteral("greeting")).text, QStringLiteral("新年快乐"));
    EXPECT_EQ(steps.count(), stepsBefore + 1);

    // The amount shows as "10,000.00"; its field holds the number.
    editor = openEditor(preview, QStringLiteral("amount"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(preview->editedText(), field(kDetail, "amount"));
    QTest::keyClicks(editor, QStringLiteral("88"));
    mouse(preview, QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton);
    mouse(preview, QEvent::MouseButtonRelease, QPointF(3, 3), Qt::NoButton);
    settle();
    EXPECT_EQ(preview->textEditor(), nullptr);
    EXPECT_EQ(field(kDetail, "amount"), QStringLiteral("88"));
    EXPECT_EQ(item(*preview, QStringLiteral("amount")).text, QStringLiteral("88.00"));
    EXPECT_EQ(steps.count(), stepsBefore + 2);

    undo();
    EXPECT_EQ(field(kDetail, "amount"), QStringLiteral("10000"));
    EXPECT_EQ(field(kDetail, "greeting"), QStringLiteral("新年快乐"));
    undo();
    EXPECT_EQ(field(kDetail, "greeting"), greeting);
    EXPECT_EQ(item(*preview, QStringLiteral("greeting")).text, greeting);

    EXPECT_EQ(openEditor(preview, QStringLiteral("unit")), nullptr);
}

// A text of many lines opens a box of many: Shift+Return starts a line, Return takes them all.
// Typed into the form just before, the same field still gets a step of its own.
TEST_F(Undo, TypingManyLinesOnThePicture) {
    showPage(QString::fromLatin1(kMoments));
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1")));
    settle();
    auto* form = find<QPlainTextEdit>(QStringLiteral("Text24"));
    type(form, QStringLiteral("内容"));
    settle();
    ScreenPage* moments = page(QString::fromLatin1(kMoments));
    PreviewBox* preview = moments->preview();
    const int steps = moments->history()->stack().count();

    QWidget* editor = openEditor(preview, QStringLiteral("text"));
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(editor), nullptr);
    EXPECT_EQ(preview->editedText(), QStringLiteral("内容"));
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    type(editor, QStringLiteral("第二行"));
    EXPECT_NE(preview->textEditor(), nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(preview->textEditor(), nullptr);
    EXPECT_EQ(form->toPlainText(), QStringLiteral("内容\n第二行"));
    EXPECT_EQ(item(*preview, QStringLiteral("text")).text, QStringLiteral("内容\n第二行"));
    EXPECT_EQ(moments->history()->stack().count(), steps + 1);

    undo();
    EXPECT_EQ(form->toPlainText(), QStringLiteral("内容"));
}

/// Whether the guides' colour lies in the preview's row at `y`, give or take a pixel.
bool guideDrawnAt(PreviewBox* preview, double y) {
    const QImage shot = preview->grab().toImage();
    const int x = shot.width() / 2;
    for (int dy = -1; dy <= 1; ++dy)
        if (shot.pixelColor(x, int(std::lround(y * shot.devicePixelRatio())) + dy) ==
            QColor(230, 0, 140))
            return true;
    return false;
}

// A drag whose box comes within six screen pixels of another item's edge, at the zoom shown,
// lands exactly on it, with a guide drawn there until the button is let go; further off, or
// with Alt held, it goes where the pointer does. Either way it is one step to undo.
TEST_F(Undo, DraggedItemsSnapToTheirNeighboursEdges) {
    showPage(QString::fromLatin1(kDetail));
    placeFixed(kDetail);
    click(QStringLiteral("Command13"));
    PreviewBox* preview = page(QString::fromLatin1(kDetail))->preview();
    const QString startY = field(kDetail, "greeting_y");
    // The greeting's top is brought near the amount's; nothing else lies near its edges then.
    const double amountTop = item(*preview, QStringLiteral("amount")).twips.top();
    const double amountLeftBefore = item(*preview, QStringLiteral("amount")).twips.left();
    const struct {
        PreviewBox::Zoom zoom;
        double screenPixelsOff;
        Qt::KeyboardModifiers modifiers;
        bool snaps;
    } cases[] = {
        {PreviewBox::Zoom::Fit, 3, Qt::NoModifier, true},
        {PreviewBox::Zoom::Actual, 3, Qt::NoModifier, true},
        {PreviewBox::Zoom::Actual, -3, Qt::NoModifier, true},
        {PreviewBox::Zoom::Actual, 3, Qt::AltModifier, false},
        {PreviewBox::Zoom::Actual, 9, Qt::NoModifier, false},
        {PreviewBox::Zoom::Double, 5, Qt::NoModifier, true},
        // Nine screen pixels are under six picture pixels at 200 %, and still too far.
        {PreviewBox::Zoom::Double, 9, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << int(c.zoom) << ", " << c.screenPixelsOff
                                        << " px off, modifiers " << c.modifiers.toInt());
        preview->setZoom(c.zoom);
        for (QScrollBar* bar : preview->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Vertical)
                bar->setValue(int(amountTop / 15 * (c.zoom == PreviewBox::Zoom::Double ? 2 : 1)) -
                              preview->height() / 2);
        const LayoutItem greeting = item(*preview, QStringLiteral("greeting"));
        const QPointF start = preview->fromPicture(greeting.pixelBox().center());
        const double down = preview->fromPicture({0, amountTop / 15}).y() -
                            preview->fromPicture({0, greeting.twips.top() / 15}).y() +
                            c.screenPixelsOff;
        const QPointF end = start + QPointF(0, down);
        mouse(preview, QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(preview, QEvent::MouseMove, (start + end) / 2, Qt::LeftButton, c.modifiers);
        mouse(preview, QEvent::MouseMove, end, Qt::LeftButton, c.modifiers);
        settle();
        const double guideAt = preview->fromPicture({0, amountTop / 15}).y();
        if (c.snaps) {
            EXPECT_EQ(preview->guides().y, amountTop);
            EXPECT_TRUE(guideDrawnAt(preview, guideAt));
        } else {
            EXPECT_FALSE(preview->guides().y.has_value());
        }
        mouse(preview, QEvent::MouseButtonRelease, end, Qt::NoButton);
        settle();
        EXPECT_EQ(preview->guides(), PreviewBox::Guides{});
        EXPECT_FALSE(guideDrawnAt(preview, guideAt));

        const double landed = item(*preview, QStringLiteral("greeting")).twips.top();
        const double travelled = (preview->toPicture(end) - preview->toPicture(start)).y() * 15;
        if (c.snaps)
            EXPECT_EQ(landed, amountTop);
        else
            EXPECT_EQ(landed, greeting.twips.top() + std::lround(travelled));
        EXPECT_EQ(field(kDetail, "greeting_y").toDouble(), landed);

        undo();
        EXPECT_EQ(field(kDetail, "greeting_y"), startY);
    }

    // "元" is drawn after the amount and moves with it: no edge to snap back to.
    preview->setZoom(PreviewBox::Zoom::Actual);
    const QPointF start =
        preview->fromPicture(item(*preview, QStringLiteral("amount")).pixelBox().center());
    mouse(preview, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Far enough to start the drag, then back.
    mouse(preview, QEvent::MouseMove, start - QPointF(20, 0), Qt::LeftButton);
    mouse(preview, QEvent::MouseMove, start - QPointF(3, 0), Qt::LeftButton);
    EXPECT_FALSE(preview->guides().x.has_value());
    mouse(preview, QEvent::MouseButtonRelease, start - QPointF(3, 0), Qt::NoButton);
    settle();
    EXPECT_EQ(item(*preview, QStringLiteral("amount")).twips.left(), amountLeftBefore - 45);
}

} // namespace
} // namespace pictavo::test
