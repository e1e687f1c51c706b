// The pages' bindings: every field of a screen shows in a control of its page, and resetting,
// undoing and restoring a state reach every one of them alike.
#include "list_editor.h"
#include "moments_detail_page.h"
#include "test_pages_fixture.h"

#include <QApplication>
#include <QCheckBox>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

class FieldBindings : public PagesTest {
protected:
    static void settle() { QApplication::processEvents(); }
    QList<ScreenPage*> pages() const { return window->findChildren<ScreenPage*>(); }
};

TEST_F(FieldBindings, EveryFieldOfTheScreensTableHasItsControl) {
    ASSERT_EQ(pages().size(), allScreens().size());
    for (ScreenPage* page : pages())
        for (const FieldDef& field : shownFields(page->screen()))
            EXPECT_TRUE(page->showsField(field.name))
                << page->screen().id.toStdString() << " " << field.name.toStdString();
}

// Every text and yes/no field of every page set to a value of its own: the state has them all,
// a reset brings back the start-up values, and the state put back shows every value again.
TEST_F(FieldBindings, StateResetAndRestoreReachEveryTextAndChoice) {
    for (ScreenPage* page : pages()) {
        const ScreenDef& screen = page->screen();
        SCOPED_TRACE(screen.id.toStdString());
        const Composition start = page->state();
        // Every entry the screen draws, so that each of their fields has its box.
        for (ListEditor* list : page->findChildren<ListEditor*>())
            while (list->count() < list->list().shownEntries)
                list->appendEntry();
        int n = 1;
        for (QLineEdit* edit : page->findChildren<QLineEdit*>())
            edit->setText(QString::number(7000 + n++));
        for (QPlainTextEdit* edit : page->findChildren<QPlainTextEdit*>())
            edit->setPlainText(QStringLiteral("第%1行\n第二行").arg(n++));
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            box->setChecked(!box->isChecked());
        const Composition edited = page->state();

        for (const FieldDef& field : shownFields(screen)) {
            if (field.kind == FieldKind::Picture)
                continue;
            ASSERT_TRUE(edited.fields.contains(field.name)) << field.name.toStdString();
            // The window's lock reference is no control's text: a pick or a click sets it.
            if (!field.name.startsWith(QStringLiteral("attachment_reference")))
                EXPECT_NE(edited.fields.value(field.name), start.fields.value(field.name))
                    << field.name.toStdString();
        }

        page->reset();
        EXPECT_EQ(page->state(), start);
        page->setState(edited);
        EXPECT_EQ(page->state(), edited);
    }
}

// Undo takes back an edit of any bound control, the status bar's boxes too.
TEST_F(FieldBindings, UndoTakesBackTheStatusBarsBoxes) {
    for (ScreenPage* page : pages()) {
        const ScreenDef& screen = page->screen();
        SCOPED_TRACE(screen.id.toStdString());
        QLineEdit* battery = page->fieldEdit(kBatteryField);
        ASSERT_NE(battery, nullptr);
        const QString before = battery->text();
        battery->setText(QStringLiteral("15"));
        settle();
        page->undo();
        settle();
        EXPECT_EQ(battery->text(), before);
        EXPECT_EQ(page->readInput().text(kBatteryField), before);
    }
}

// A composition with more list entries than the page has boxes for: the tab keeps the others,
// through its undo steps and into its next state, and gives them to the composer as the command
// line does; a reset lets them go.
// Entries given beyond the ones the screen draws, with gaps between them, show in the tab's
// editors and stay with the tab through an undo, until a reset.
TEST_F(FieldBindings, ListEntriesBeyondTheDrawnOnesStayWithTheTab) {
    auto* page = static_cast<MomentsDetailPage*>(this->page(QStringLiteral("moments-detail")));
    const QByteArray avatar = test::encoded(test::solidPicture(QColor(20, 160, 90), 64, 64), "PNG");
    Composition given = page->state();
    given.set(QStringLiteral("comment5_name"), QStringLiteral("远方"));
    given.set(QStringLiteral("comment5_text"), QStringLiteral("第六条评论"));
    given.setPicture(QStringLiteral("liker9"),
                     PictureSource(QStringLiteral("elsewhere/liker9.png"), avatar));
    ASSERT_EQ(page->comments().count(), 1);

    page->setState(given);
    settle();
    EXPECT_EQ(page->comments().count(), 6);
    EXPECT_EQ(page->likers().count(), 10);
    // The entries between are empty ones, their texts empty.
    Composition shown = given;
    for (int k = 1; k <= 5; ++k)
        for (const char* part : {"name", "time", "text"})
            if (!shown.has(QStringLiteral("comment%1_%2").arg(k).arg(QLatin1String(part))))
                shown.set(QStringLiteral("comment%1_%2").arg(k).arg(QLatin1String(part)), {});
    EXPECT_EQ(page->state(), shown);
    EXPECT_EQ(page->readInput().text(QStringLiteral("comment5_text")),
              QStringLiteral("第六条评论"));
    ASSERT_NE(page->readInput().picture(QStringLiteral("liker9")), nullptr);

    setText(QStringLiteral("Text24"), QStringLiteral("内容"));
    settle();
    page->undo();
    settle();
    EXPECT_EQ(page->state(), shown);

    page->reset();
    EXPECT_FALSE(page->state().has(QStringLiteral("comment5_name")));
    EXPECT_FALSE(page->state().has(QStringLiteral("liker9")));
}

} // namespace
