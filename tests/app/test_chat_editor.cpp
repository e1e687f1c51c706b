// The chat tab's message list: a message of each kind added as the user adds one, a press on a
// bubble selecting its row, members as senders, pictures dropped on the thread, and a thread made
// in the window drawn byte for byte the same on the command line.
#include "chat_page.h"
#include "composition_fields.h"
#include "saving.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QUndoStack>
#include <QUrl>

using namespace pictavo;

namespace {

// Works the chat tab through the window's own actions and row controls, then reads the result back
// from the page's state, its undo stack and the drawn picture.
class ChatEditorTest : public test::PagesTest {
protected:
    // The base SetUp runs first, because everything below uses the window. The chat tab is looked
    // up by its widget, so its place in the tab bar does not matter. The window must be active for
    // focus and key presses to reach a row, and a failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        PagesTest::SetUp();
        for (int i = 0; i < window->tabs()->count(); ++i)
            if (window->tabs()->widget(i) == chat())
                window->tabs()->setCurrentIndex(i);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Handles the events queued by now without waiting for later ones, so call it after an edit
    // and before reading what the edit changed.
    static void settle() { QApplication::processEvents(); }
    ChatPage* chat() const { return static_cast<ChatPage*>(page(QStringLiteral("chat"))); }
    ListEditor& messages() const { return chat()->messages(); }
    /// A message added through the add button's menu, as the user adds one.
    void addMessage(const char* kind) {
        // The action's name ends in the kind, so the kind must be spelled as in the menu. For
        // "picture", queue a file answer before the call.
        find<QAction>(QStringLiteral("MessagesAdd_") + QLatin1String(kind))->trigger();
        settle();
    }
    void addText(const QString& text) {
        addMessage("text");
        // Counts after the add and takes the last row: with one message already there, the text
        // goes to row 1.
        auto* edit = qobject_cast<QLineEdit*>(
            messages().control(messages().count() - 1, QStringLiteral("text")));
        edit->setText(text);
        settle();
    }
    // Reads the entries from the page's state, not from the row widgets, so a check on them shows
    // that an edit got through to what is drawn and saved. The screen must have a field named
    // "messages", as the search result is used at once.
    QList<ListEntry> kept() const {
        const ScreenDef& screen = chat()->screen();
        const FieldDef& list =
            *std::find_if(screen.fields.cbegin(), screen.fields.cend(),
                          [](const FieldDef& field) { return field.name == u"messages"; });
        return listEntries(chat()->state(), list);
    }
    // The stack's index counts the steps now applied, so it drops on undo, while the stack's count
    // would still include undone steps.
    int steps() const { return chat()->history()->stack().index(); }
    // Sends the enter and the drop directly, in the order a real drag has them. sendEvent returns
    // only after the event is handled, so the events and their data can live on the stack. If the
    // enter is refused, the ASSERT leaves this helper without a drop, but the calling test goes
    // on.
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

struct KindCase {
    const char* kind;
    QMap<QString, QString> fields; ///< what the new message holds
    QStringList hidden;            ///< fields its row does not show
};

// GoogleTest finds this by argument lookup and prints the kind for a failing case instead of the
// struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.kind;
}

class ChatKinds : public ChatEditorTest, public ::testing::WithParamInterface<KindCase> {};

// The fields are the complete text fields of a fresh message, so a default such as 5 seconds or
// the amount 100 is pinned here. A picture is kept apart from them and checked on its own. Time
// and system messages have no sender. The hidden lists name examples, not each field the row
// hides.
const KindCase kKindCases[] = {
    {"text",
     {{"kind", "text"}, {"from", "partner"}, {"text", "好的"}},
     {"seconds", "amount", "picture"}},
    {"picture", {{"kind", "picture"}, {"from", "partner"}}, {"text", "seconds"}},
    {"voice", {{"kind", "voice"}, {"from", "partner"}, {"seconds", "5"}}, {"text", "amount"}},
    {"transfer",
     {{"kind", "transfer"}, {"from", "partner"}, {"amount", "100"}, {"state", "sent"}},
     {"greeting", "seconds"}},
    {"redpacket",
     {{"kind", "redpacket"},
      {"from", "partner"},
      {"greeting", "恭喜发财，大吉大利"},
      {"state", "sent"}},
     {"amount", "text"}},
    {"time", {{"kind", "time"}, {"text", "晚上7:28"}}, {"from", "seconds"}},
    {"system", {{"kind", "system"}, {"text", "你撤回了一条消息"}}, {"from", "picture"}},
};

// Each kind comes with what it needs to be drawn, shows only its own fields, and is one step.
TEST_P(ChatKinds, AMessageOfEachKindIsAddedReadyToDrawAsOneStep) {
    const KindCase& c = GetParam();
    const QString photo = sample(QStringLiteral("photo1"), QSize(120, 90));
    // A first text puts the new message at row 1 and gives the undo at the end something it must
    // leave alone.
    addText(QStringLiteral("第一条"));
    const Composition before = chat()->state();
    const int stepsBefore = steps();
    dialogs.fileAnswers << photo; // the picture message asks for its picture
    addMessage(c.kind);

    ASSERT_EQ(messages().count(), 2);
    // A voice message sets kind, sender and seconds, yet must add one step, not three.
    EXPECT_EQ(steps(), stepsBefore + 1);
    const ListEntry added = kept().value(1);
    // The maps are compared whole, so a field too many fails as well as one missing.
    EXPECT_EQ(added.fields, c.fields);
    // Holds both ways: the picture message must have a picture and the other kinds must not. The
    // std::string makes this a comparison of text rather than of pointers.
    EXPECT_EQ(added.pictures.contains(QStringLiteral("picture")), c.kind == std::string("picture"));
    // isHidden reports the control's own hidden flag, whereas isVisible would also be false when
    // only a parent is hidden.
    for (const QString& field : c.hidden)
        EXPECT_TRUE(messages().control(1, field)->isHidden()) << field.toStdString();
    for (auto it = c.fields.cbegin(); it != c.fields.cend(); ++it)
        EXPECT_FALSE(messages().control(1, it.key())->isHidden()) << it.key().toStdString();

    // Nothing was filled in since the add, so the defaults alone must pass the checks made before
    // drawing.
    click(QStringLiteral("ChatGenerate"));
    EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));

    chat()->undo();
    settle();
    EXPECT_EQ(chat()->state(), before);
    EXPECT_EQ(messages().count(), 1);
}

// The kind becomes the end of the test's name, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Chat, ChatKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.kind); });

// An empty answer stands for a cancelled dialog. The step count matters too: a step that changes
// nothing would make the next undo seem dead.
TEST_F(ChatEditorTest, ACancelledPictureAddsNoMessage) {
    dialogs.fileAnswers << QString();
    addMessage("picture");
    EXPECT_EQ(messages().count(), 0);
    EXPECT_EQ(steps(), 0);
}

TEST_F(ChatEditorTest, APressOnABubbleSelectsItsRow) {
    addText(QStringLiteral("一"));
    addText(QStringLiteral("二"));
    addText(QStringLiteral("三"));
    click(QStringLiteral("ChatGenerate"));
    ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));
    // The row added last is current, so the press below has to move the selection from 2 to 1.
    ASSERT_EQ(messages().current(), 2);

    PreviewBox* preview = find<PreviewBox>(QStringLiteral("ChatPreview"));
    // Layout items name the fields they draw. Messages are numbered from 0, so message1_text
    // belongs to the second one, "二".
    const auto bubble = std::find_if(
        preview->layout().cbegin(), preview->layout().cend(), [](const LayoutItem& item) {
            return item.fields.contains(QStringLiteral("message1_text"));
        });
    ASSERT_NE(bubble, preview->layout().cend());
    // The layout box is in picture pixels and the click in widget coordinates, so the point is
    // mapped through the preview's own scaling.
    const QPoint at = preview->fromPicture(bubble->pixelBox().center()).toPoint();
    QTest::mouseClick(preview, Qt::LeftButton, {}, at);
    EXPECT_EQ(messages().current(), 1);

    // Beside every bubble: the selection stays.
    QTest::mouseClick(preview, Qt::LeftButton, {}, preview->fromPicture(QPointF(2, 400)).toPoint());
    EXPECT_EQ(messages().current(), 1);
}

TEST_F(ChatEditorTest, MembersNamedInTheListAreSenders) {
    setText(QStringLiteral("ChatGroup"), QStringLiteral("周末爬山群"));
    click(QStringLiteral("MembersAdd"));
    settle();
    setText(QStringLiteral("member0_name"), QStringLiteral("李雷"));
    addText(QStringLiteral("出发了吗"));
    auto* from = qobject_cast<QComboBox*>(messages().control(0, QStringLiteral("from")));
    // Looks the sender up by the item's data, because its index depends on what else is offered.
    // findData gives -1 when the name is absent.
    const int lei = from->findData(QStringLiteral("李雷"));
    ASSERT_GE(lei, 0);
    EXPECT_EQ(from->itemText(lei), QStringLiteral("李雷"));
    from->setCurrentIndex(lei);
    settle();
    EXPECT_EQ(kept().value(0).fields.value(QStringLiteral("from")), QStringLiteral("李雷"));

    // A member renamed is offered by the new name; the message keeps the name it was given.
    setText(QStringLiteral("member0_name"), QStringLiteral("韩梅梅"));
    // The same combo box is asked again, so its choices must have been renewed in place.
    EXPECT_GE(from->findData(QStringLiteral("韩梅梅")), 0);
    EXPECT_EQ(kept().value(0).fields.value(QStringLiteral("from")), QStringLiteral("李雷"));
}

TEST_F(ChatEditorTest, PicturesDroppedOnAMessageOrBesideThemArePictureMessages) {
    const QString first = sample(QStringLiteral("photo1"), QSize(120, 90));
    const QString second = sample(QStringLiteral("avatar1"), QSize(80, 80));
    const QString third = sample(QStringLiteral("avatar2"), QSize(60, 60));
    addText(QStringLiteral("看看这个"));
    // A null target means beside the messages: the two files become two messages at the end, in
    // the order given, making three entries.
    chat()->dropPictures(nullptr, {first, second});
    settle();
    QList<ListEntry> entries = kept();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].fields.value(QStringLiteral("kind")), QStringLiteral("picture"));
    EXPECT_EQ(entries[1].pictures.value(QStringLiteral("picture")).path, first);
    EXPECT_EQ(entries[2].pictures.value(QStringLiteral("picture")).path, second);

    // Dropped on a row's picture control, the file replaces that message's picture, so the count
    // stays at three.
    dropFiles(messages().control(2, QStringLiteral("picture")), {third});
    entries = kept();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].pictures.value(QStringLiteral("picture")).path, third);
}

TEST_F(ChatEditorTest, AThreadMadeInTheWindowIsDrawnTheSameOnTheCommandLine) {
    const QString photo = sample(QStringLiteral("photo1"), QSize(160, 120));
    addMessage("time");
    addText(QStringLiteral("在吗？今晚一起吃饭🍜"));
    addText(QStringLiteral("好呀"));
    qobject_cast<QComboBox*>(messages().control(2, QStringLiteral("from")))
        ->setCurrentIndex(1); // me
    dialogs.fileAnswers << photo;
    addMessage("picture");
    addMessage("voice");
    addMessage("transfer");
    addMessage("redpacket");
    addMessage("system");
    // The second text moved to the end with the keyboard.
    QWidget* moved = messages().control(2, QStringLiteral("text"));
    moved->setFocus();
    // Each press moves the message down one row, from 2 to 7 in five. The same control gets all
    // the presses, so it has to stay with its message and keep the focus.
    for (int k = 0; k < 5; ++k)
        QTest::keyClick(moved, Qt::Key_Down, Qt::ControlModifier);
    settle();
    ASSERT_EQ(messages().entryOf(moved), 7);

    click(QStringLiteral("ChatGenerate"));
    ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));
    const QImage generated = chat()->canvas().Image();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("thread.pictavo"));
    dialogs.fileAnswers << path;
    find<QAction>(QStringLiteral("bcgc"))->trigger();
    ASSERT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes[0].text.toStdString();
    // With the photo gone from the disk, the command line can draw it only from what the saved
    // file holds.
    ASSERT_TRUE(QFile::remove(photo));

    const QString out = QDir(dir.path()).filePath(QStringLiteral("cli.png"));
    QProcess cli;
    cli.start(QStringLiteral(PICTAVO_CLI),
              {QStringLiteral("render"), path, QStringLiteral("-o"), out});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The window's picture is encoded here with the same format, id and title, since equal bytes
    // need equal encoding as well as equal pixels.
    EXPECT_EQ(written.readAll(), encodePicture(generated, PictureFormat::Png, nullptr,
                                               {chat()->screen().id, chat()->screen().title}));

    // At three times the size too, as the save dialog's 3x entries and the copy at 3x draw it.
    const QImage large = chat()->pictureAt(3);
    // 1350 is three times a width of 450. The size is settled before the second run, which writes
    // over the same output file.
    ASSERT_EQ(large.width(), 1350);
    QProcess cli3;
    cli3.start(QStringLiteral(PICTAVO_CLI),
               {QStringLiteral("render"), path, QStringLiteral("--scale"), QStringLiteral("3"),
                QStringLiteral("-o"), out});
    ASSERT_TRUE(cli3.waitForFinished(60000));
    ASSERT_EQ(cli3.exitCode(), 0) << cli3.readAllStandardError().toStdString();
    QFile written3(out);
    ASSERT_TRUE(written3.open(QIODevice::ReadOnly));
    EXPECT_EQ(written3.readAll(), encodePicture(large, PictureFormat::Png, nullptr,
                                                {chat()->screen().id, chat()->screen().title}));
}

} // namespace

namespace {

// The composer refuses a list beyond its length: the editor takes no more entries than that.
TEST_F(ChatEditorTest, AListAtItsLongestTakesNoMoreEntries) {
    ListEditor& members = chat()->members();
    const int longest = members.list().maxEntries;
    ASSERT_GT(longest, 0);
    // Fills the list directly up to the limit from its own definition. The button must be off at
    // exactly that count and on again at one less.
    while (members.count() < longest)
        members.appendEntry();
    QPushButton* add = find<QPushButton>(QStringLiteral("MembersAdd"));
    EXPECT_FALSE(add->isEnabled());
    members.removeEntry(0);
    EXPECT_TRUE(add->isEnabled());
}

} // namespace
