// The list editors of the Moments detail tab: likers and comments as long as the user makes
// them, each change one step of the tab's history, and every entry kept in the last session and
// in composition files.
#include "composition_fields.h"
#include "list_editor.h"
#include "moments_detail.h"
#include "moments_detail_page.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QUndoStack>

using namespace pictavo;

namespace {

// Many helpers are public because the actions in listActions() are plain lambdas that reach the
// fixture from outside through a reference.
class ListEditorTest : public test::PagesTest {
public:
    template <typename T> T* named(const char* name) const {
        return find<T>(QString::fromLatin1(name));
    }

protected:
    // Shown and active: the entry with the keyboard is the one the buttons act on.
    void SetUp() override {
        PagesTest::SetUp();
        window->tabs()->setCurrentIndex(1);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Activation arrives from the window system some time after show(), and until then
        // setFocus() would not give a row the keyboard.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Runs the events still queued after a change, so that the checks see its final result.
    static void settle() { QApplication::processEvents(); }

public:
    MomentsDetailPage* detail() const {
        return static_cast<MomentsDetailPage*>(page(QStringLiteral("moments-detail")));
    }
    ListEditor& comments() const { return detail()->comments(); }
    ListEditor& likers() const { return detail()->likers(); }
    // The name must be that of a field of the screen, since the search result is dereferenced at
    // once.
    const FieldDef& listField(const char* name) const {
        const ScreenDef& screen = detail()->screen();
        return *std::find_if(screen.fields.cbegin(), screen.fields.cend(),
                             [name](const FieldDef& field) { return field.name == name; });
    }
    // Reads the tab's kept state and not the editor's rows, so a test can check the two
    // separately.
    QList<ListEntry> stateEntries(const char* list) const {
        return listEntries(detail()->state(), listField(list));
    }
    /// The comments' texts as the tab keeps them, in order.
    QStringList commentTexts() const {
        QStringList texts;
        for (const ListEntry& entry : stateEntries("comments"))
            texts << entry.fields.value(QStringLiteral("text"));
        return texts;
    }
    QLineEdit* commentEdit(int index, const char* field) const {
        return qobject_cast<QLineEdit*>(comments().control(index, QString::fromLatin1(field)));
    }
    /// Comments with the texts `texts`, the first one the tab starts with among them.
    void makeComments(const QStringList& texts) {
        // Rows are added but never removed, so the tab must not hold more comments than there are
        // texts. From the single starting comment, three texts take two clicks, and the loop below
        // then overwrites the first row as well.
        while (comments().count() < texts.size())
            click(QStringLiteral("CommentsAdd"));
        for (int index = 0; index < texts.size(); ++index)
            commentEdit(index, "text")->setText(texts[index]);
        settle();
    }
    /// A liker for each colour, added as a user adds one: the add button, then the pick.
    void addLikers(const QList<QColor>& colours) {
        for (const QColor& colour : colours) {
            // The answer is queued before the click, because the click opens the file dialog that
            // takes it. The file is named after the colour, red giving "liker-ff0000.png", so
            // different colours never overwrite each other's file.
            dialogs.fileAnswers << test::writePicture(
                dir, QStringLiteral("liker-%1.png").arg(colour.name().mid(1)),
                test::solidPicture(colour, 40, 40));
            click(QStringLiteral("LikersAdd"));
            settle();
        }
    }

protected:
    // The position in the undo stack, not its size: it goes up by one with a new step and down by
    // one with an undo.
    int steps() const { return detail()->history()->stack().index(); }

public:
    /// Drops entry `from` of `editor` at `where` in its own coordinates, as a drag would.
    static void dropEntry(ListEditor& editor, int from, QPoint where) {
        QMimeData data;
        // The data is the editor's address, a space and the entry's index, so the entry is
        // identified together with the editor it comes from.
        data.setData(QString::fromLatin1(kListEntryMime),
                     QByteArray::number(reinterpret_cast<quintptr>(&editor)) + ' ' +
                         QByteArray::number(from));
        // The events go to the innermost widget under the point, as a real drag's would, with the
        // position converted to that widget's coordinates.
        QWidget* target = editor.childAt(where);
        ASSERT_NE(target, nullptr);
        const QPoint at = target->mapFrom(&editor, where);
        // The enter event has to come first and be accepted, since Qt hands the drop to the widget
        // that took the enter.
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }
    /// The point in `editor` at the middle of entry `index`'s row, `shift` pixels down, the row
    /// scrolled into view first as a drag scrolls it.
    static QPoint rowMiddle(const ListEditor& editor, int index, int shift = 0) {
        // The control of the group's last field stands for the whole row, as only its vertical
        // middle matters to the callers.
        QWidget* control = editor.control(index, editor.list().group.back().name);
        // Scrolling comes before the mapping, because it changes where the row lies in the editor.
        // The margin of 12 pixels leaves room for the 8-pixel shifts used below.
        editor.findChild<QScrollArea*>()->ensureWidgetVisible(control, 0, 12);
        return control->mapTo(&editor, control->rect().center()) + QPoint(0, shift);
    }
};

/// A change of the lists, done as the user does it.
struct ListAction {
    // The key by which the test finds the action; the test's own name is made from it too.
    const char* name;
    std::function<void(ListEditorTest&)> act;
    QStringList after; ///< the comments' texts it leaves
};

// The parameter is only an action's name. The action itself is looked up in listActions() when the
// test runs, so the names listed in both places must agree.
class ListActionUndo : public ListEditorTest, public ::testing::WithParamInterface<const char*> {};

const QStringList kStartTexts = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};

// Each expected list is what the action makes of kStartTexts, so the actions rely on rows 0 to 2
// holding 甲, 乙 and 丙.
std::vector<ListAction> listActions() {
    return {
        {"add",
         [](ListEditorTest& t) { t.named<QPushButton>("CommentsAdd")->click(); },
         {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
          QStringLiteral("评论内容")}},
        {"type",
         [](ListEditorTest& t) {
             // The text boxes are named by row, counted from 0, so "plnr1" is the second comment,
             // 乙.
             QLineEdit* edit = t.named<QLineEdit>("plnr1");
             edit->setFocus();
             // Two separate key presses that must still make a single undo step. They land after 乙
             // because setText() left the cursor at the end.
             QTest::keyClicks(edit, QStringLiteral("xy"));
         },
         {QStringLiteral("甲"), QStringLiteral("乙xy"), QStringLiteral("丙")}},
        {"duplicate",
         [](ListEditorTest& t) {
             // Focus makes row 0 the current entry, and the copy goes right after it, giving 甲, 甲,
             // 乙, 丙.
             t.named<QLineEdit>("plnr0")->setFocus();
             t.named<QPushButton>("CommentsDuplicate")->click();
         },
         {QStringLiteral("甲"), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}},
        {"delete",
         [](ListEditorTest& t) {
             t.named<QLineEdit>("plnr1")->setFocus();
             t.named<QPushButton>("CommentsRemove")->click();
         },
         {QStringLiteral("甲"), QStringLiteral("丙")}},
        {"move down",
         [](ListEditorTest& t) {
             t.named<QLineEdit>("plnr0")->setFocus();
             t.named<QPushButton>("CommentsDown")->click();
         },
         {QStringLiteral("乙"), QStringLiteral("甲"), QStringLiteral("丙")}},
        {"drag to the end",
         [](ListEditorTest& t) {
             ListEditor& editor = t.comments();
             // Eight pixels below the middle of the last row means after it, so entry 0 ends up at
             // index 2.
             ListEditorTest::dropEntry(editor, 0, ListEditorTest::rowMiddle(editor, 2, 8));
         },
         {QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("甲")}},
        {"drag to the start",
         [](ListEditorTest& t) {
             ListEditor& editor = t.comments();
             // Eight pixels above the middle of the first row means before it, so entry 2 ends up
             // at index 0.
             ListEditorTest::dropEntry(editor, 2, ListEditorTest::rowMiddle(editor, 0, -8));
         },
         {QStringLiteral("丙"), QStringLiteral("甲"), QStringLiteral("乙")}},
    };
}

TEST_P(ListActionUndo, IsOneStepAndUndoGivesBackTheExactLists) {
    const auto actions = listActions();
    const auto action = std::find_if(actions.begin(), actions.end(), [](const ListAction& a) {
        return std::string(a.name) == GetParam();
    });
    ASSERT_NE(action, actions.end());
    makeComments(kStartTexts);
    // The likers take no part in the actions, but they belong to the compared state, so an action
    // or undo that disturbed them would fail.
    addLikers({Qt::red, Qt::green});
    // Taken after the lists are filled, so the steps made by filling them are not counted against
    // the action.
    const Composition before = detail()->state();
    const int stepsBefore = steps();

    action->act(*this);
    settle();
    EXPECT_EQ(commentTexts(), action->after);
    const Composition after = detail()->state();
    EXPECT_EQ(steps(), stepsBefore + 1);

    detail()->undo();
    settle();
    // The whole composition is compared, not just the comments. The editor's row count is checked
    // as well, since the rows must follow the state back.
    EXPECT_EQ(detail()->state(), before);
    EXPECT_EQ(comments().count(), kStartTexts.size());
    detail()->redo();
    settle();
    EXPECT_EQ(detail()->state(), after);
    EXPECT_EQ(commentTexts(), action->after);
}

// An action missing from this list is not run, and a name without an action fails the lookup in
// the test.
INSTANTIATE_TEST_SUITE_P(Comments, ListActionUndo,
                         ::testing::Values("add", "type", "duplicate", "delete", "move down",
                                           "drag to the end", "drag to the start"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain spaces, so "move down" becomes
                             // "move_down".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(ListEditorTest, DeletingTheLastCommentIsUndoneAndRedoneExactly) {
    ASSERT_EQ(comments().count(), 1);
    commentEdit(0, "text")->setFocus();
    click(QStringLiteral("CommentsRemove"));
    settle();
    // An empty list is a state of its own: the starting comment is not put back until the undo,
    // and the redo empties the list again.
    EXPECT_EQ(comments().count(), 0);
    EXPECT_TRUE(stateEntries("comments").isEmpty());
    detail()->undo();
    settle();
    EXPECT_EQ(commentTexts(), QStringList{QStringLiteral("评论内容")});
    detail()->redo();
    settle();
    EXPECT_EQ(comments().count(), 0);
}

TEST_F(ListEditorTest, AddingALikerIsItsPickAndACancelledPickAddsNothing) {
    addLikers({Qt::red, Qt::blue});
    ASSERT_EQ(likers().count(), 2);
    const int stepsBefore = steps();
    // The empty answer cancels the pick, which must leave neither an entry nor an undo step.
    dialogs.fileAnswers << QString();
    click(QStringLiteral("LikersAdd"));
    settle();
    EXPECT_EQ(likers().count(), 2);
    EXPECT_EQ(steps(), stepsBefore);

    const QList<ListEntry> entries = stateEntries("likers");
    ASSERT_EQ(entries.size(), 2);
    // The second entry must hold the second picture picked. Any pixel of the solid 40 by 40
    // picture would do.
    EXPECT_EQ(sourcePicture(entries[1].pictures.value(QStringLiteral("avatar"))).pixel(5, 5),
              QColor(Qt::blue).rgb());
    // Takes back the blue liker directly, from two to one, which shows that the cancelled pick
    // left no empty step in between.
    detail()->undo();
    settle();
    EXPECT_EQ(likers().count(), 1);
}

TEST_F(ListEditorTest, FilesDroppedBesideTheLikersAreNewLikersInTheirOrder) {
    addLikers({Qt::red});
    const QString green =
        test::writePicture(dir, QStringLiteral("g.png"), test::solidPicture(Qt::green, 40, 40));
    const QString blue =
        test::writePicture(dir, QStringLiteral("b.png"), test::solidPicture(Qt::blue, 40, 40));
    // With no entry given as the target, the files are added after the existing liker: red, green,
    // blue.
    detail()->dropLikers(nullptr, {green, blue});
    settle();
    const QList<ListEntry> entries = stateEntries("likers");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].pictures.value(QStringLiteral("avatar")).path, green);
    EXPECT_EQ(entries[2].pictures.value(QStringLiteral("avatar")).path, blue);
}

TEST_F(ListEditorTest, CtrlUpMovesTheRowAndTheDrawnCommentsFollow) {
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1")));
    setText(QStringLiteral("Text24"), QStringLiteral("内容"));
    makeComments(kStartTexts);
    // Comments after the first are drawn when they have an avatar.
    for (int index = 0; index < 3; ++index)
        pickAvatar(QStringLiteral("pl%1").arg(index), sample(QStringLiteral("avatar2")));

    QLineEdit* third = commentEdit(2, "text");
    third->setFocus();
    QTest::keyClick(third, Qt::Key_Up, Qt::ControlModifier);
    settle();
    EXPECT_EQ(commentTexts(),
              (QStringList{QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("乙")}));
    // The moved row keeps the keyboard, so that it can be moved on.
    EXPECT_EQ(QApplication::focusWidget(), third);
    // Names follow the position, so the box that was "plnr2" is renamed by the move.
    EXPECT_EQ(third->objectName(), QStringLiteral("plnr1"));
    EXPECT_EQ(comments().current(), 1);
    // Sent to the same box without focusing it again, which carries 丙 from index 1 to index 0.
    QTest::keyClick(third, Qt::Key_Up, Qt::ControlModifier);
    settle();
    EXPECT_EQ(commentTexts(),
              (QStringList{QStringLiteral("丙"), QStringLiteral("甲"), QStringLiteral("乙")}));

    click(QStringLiteral("Command10"));
    ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));
    QList<LayoutItem> drawn;
    // Only items whose whole text is one of the comments are taken; the post's own text 内容 is not
    // among them.
    for (const LayoutItem& item : find<PreviewBox>(QStringLiteral("Image6"))->layout())
        if (kStartTexts.contains(item.text))
            drawn << item;
    // Sorted by height on the picture, so the check is about where the comments are drawn and not
    // about their order in the layout list.
    std::sort(drawn.begin(), drawn.end(), [](const LayoutItem& a, const LayoutItem& b) {
        return a.twips.top() < b.twips.top();
    });
    QStringList order;
    for (const LayoutItem& item : drawn)
        order << item.text;
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("丙"), QStringLiteral("甲"), QStringLiteral("乙")}));
}

/// Thirteen likers and six comments, each told apart by its colour or text.
class LongListsTest : public ListEditorTest {
protected:
    static QList<QColor> likerColours() {
        QList<QColor> colours;
        // The hue runs from 0 to 324 and the brightness from 60 to 228, both within range, so the
        // thirteen colours are valid and differ from each other.
        for (int k = 0; k < 13; ++k)
            colours << QColor::fromHsv(k * 27, 200, 60 + k * 14);
        return colours;
    }
    static QStringList texts() {
        QStringList made;
        for (int k = 0; k < 6; ++k)
            made << QStringLiteral("第%1条评论").arg(k + 1);
        return made;
    }
    void fill() {
        addLikers(likerColours());
        makeComments(texts());
        ASSERT_EQ(likers().count(), 13);
    }
    void expectKept(const Composition& state) const {
        const QList<ListEntry> likerEntries = listEntries(state, listField("likers"));
        // Stops here on a wrong count, since the loop below indexes thirteen entries.
        ASSERT_EQ(likerEntries.size(), 13);
        for (int k = 0; k < 13; ++k)
            EXPECT_EQ(sourcePicture(likerEntries[k].pictures.value(QStringLiteral("avatar")))
                          .pixel(10, 10),
                      likerColours()[k].rgb())
                << "liker " << k;
        QStringList kept;
        for (const ListEntry& entry : listEntries(state, listField("comments")))
            kept << entry.fields.value(QStringLiteral("text"));
        EXPECT_EQ(kept, texts());
    }
};

TEST_F(LongListsTest, ACompositionFileKeepsEveryLikerAndCommentInOrder) {
    fill();
    const Composition made = detail()->state();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("long.pictavo"));
    dialogs.fileAnswers << path;
    find<QAction>(QStringLiteral("bcgc"))->trigger();
    find<QAction>(QStringLiteral("qk"))->trigger();
    settle();
    // Shows that the lists were really emptied, so what is found after opening can only come from
    // the file.
    ASSERT_EQ(likers().count(), 0);

    dialogs.fileAnswers << path;
    find<QAction>(QStringLiteral("dkgc"))->trigger();
    settle();
    expectKept(detail()->state());
    // Covers the rest of the composition, while expectKept() above names the exact liker or
    // comment that went wrong.
    EXPECT_EQ(detail()->state(), made);
    // The editors show them all.
    EXPECT_EQ(likers().count(), 13);
    EXPECT_EQ(commentEdit(5, "text")->text(), texts()[5]);
}

TEST_F(LongListsTest, TheLastSessionKeepsEveryLikerAndCommentInOrder) {
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("session"));
    // The folder is named before anything is filled in, and the second window is pointed at the
    // same one.
    window->keepSessionIn(folder);
    window->restoreSession();
    fill();
    const Composition made = detail()->state();
    // The window is closed and destroyed before its successor is built, so the lists reach the new
    // window through the session and not through a live object.
    window->close();
    window.reset();

    window = std::make_unique<Form1>(dialogs, browser, settings, network);
    window->tabs()->setEnabled(true);
    window->keepSessionIn(folder);
    window->restoreSession();
    settle();
    expectKept(detail()->state());
    EXPECT_EQ(detail()->state(), made);
    EXPECT_EQ(likers().count(), 13);
}

} // namespace

namespace {

// Undoing what was typed into a comment leaves the keyboard in that comment's box, whichever row
// it is in.
TEST_F(ListEditorTest, UndoOfTypingKeepsTheKeyboardInTheRow) {
    makeComments(kStartTexts);
    QLineEdit* third = commentEdit(2, "text");
    third->setFocus();
    QTest::keyClicks(third, QStringLiteral("ok"));
    settle();
    ASSERT_EQ(third->text(), QStringLiteral("丙ok"));
    // One undo takes back both typed letters, 丙ok becoming 丙 again.
    detail()->undo();
    settle();
    EXPECT_EQ(commentTexts(), kStartTexts);
    EXPECT_EQ(QApplication::focusWidget(), third);
    // The row still has the same box, so the undo changed its text in place; a rebuilt row would
    // have lost the keyboard.
    EXPECT_EQ(commentEdit(2, "text"), third);
}

} // namespace
