// The chat tab: a conversation opened from a file keeps its messages, draws them, and what the
// window saves draws the same on the command line.
#include "composition_fields.h"
#include "composition_file.h"
#include "saving.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

using namespace pictavo;
using pictavo::test::PagesTest;

namespace {

// A file that cannot be read gives an empty array, which then fails the comparison with an encoded
// picture.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ChatPageTest : public PagesTest {
protected:
    ScreenPage* chat() const { return page(QStringLiteral("chat")); }

    /// A conversation of every kind, written as a composition file.
    QString conversationFile() {
        const ScreenDef& screen = chat()->screen();
        // Starts from the screen's defaults, so the JSON needs to name only what differs from
        // them.
        Composition composition = screen.withDefaults(Composition(screen.id));
        // The second message leaves out its kind and counts as a text. The voice length is a JSON
        // number and its unread mark a boolean, so values other than strings are covered too. One
        // arg call fills all three paths together, so a percent sign inside a path is not taken
        // for a placeholder.
        const QString json =
            QStringLiteral(R"({"partner":"小鲸","self_avatar":"%1","partner_avatar":"%2",)"
                           R"("messages":[{"kind":"time","text":"晚上7:28"},)"
                           R"({"from":"partner","text":"在吗？今晚一起吃饭🍜"},)"
                           R"({"from":"me","kind":"picture","picture":"%3"},)"
                           R"({"from":"partner","kind":"voice","seconds":12,"unread":true},)"
                           R"({"from":"me","kind":"transfer","amount":"520","state":"received"},)"
                           R"({"from":"partner","kind":"redpacket","state":"opened"},)"
                           R"({"kind":"system","text":"你撤回了一条消息"}]})")
                .arg(sample(QStringLiteral("avatar1")), sample(QStringLiteral("avatar2")),
                     sample(QStringLiteral("avatar1"), QSize(320, 240)));
        const FieldOutcome outcome =
            setJsonFields(composition, screen, QJsonDocument::fromJson(json.toUtf8()).object());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return the path.
        EXPECT_TRUE(outcome.ok()) << outcome.message.toStdString();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("conv.pictavo"));
        EXPECT_TRUE(writeComposition(composition, path, Durability::Unsynced).ok);
        return path;
    }
};

TEST_F(ChatPageTest, OpenedConversationIsDrawnAndSavedAsTheCommandLineDrawsIt) {
    const QString opened = conversationFile();
    // The answer is queued before the action runs, as the dialog takes it during the trigger.
    dialogs.fileAnswers << opened;
    find<QAction>(QStringLiteral("dkgc"))->trigger();
    ASSERT_EQ(window->currentPage(), chat()) << status().toStdString();
    // Counted from 0, message 3 is the voice message, and its number 12 is kept as text.
    EXPECT_EQ(chat()->state().text(QStringLiteral("message3_seconds")), QStringLiteral("12"));
    click(QStringLiteral("ChatGenerate"));
    ASSERT_TRUE(chat()->hasGenerated()) << status().toStdString();
    const QImage generated = chat()->canvas().Image();
    // The messages are drawn, not just kept: the picture differs from the conversation without
    // them.
    Composition none = chat()->state();
    // A copy of the state with its message list emptied is drawn on the same template, so the
    // messages are the only difference between the two pictures.
    setListEntries(none, *findField(chat()->screen(), QStringLiteral("messages")), {});
    Canvas canvas(templatePicture(QStringLiteral("chat")));
    ASSERT_TRUE(renderScreen(chat()->screen(), none, canvas).ok());
    EXPECT_NE(generated, canvas.Image());

    // Saved under a second name, so the command line draws what the window wrote and not the file
    // the test made.
    const QString saved = QDir(dir.path()).filePath(QStringLiteral("again.pictavo"));
    dialogs.fileAnswers << saved;
    find<QAction>(QStringLiteral("bcgc"))->trigger();
    ASSERT_TRUE(QFile::exists(saved)) << status().toStdString();

    const QString out = QDir(dir.path()).filePath(QStringLiteral("cli.png"));
    QProcess cli;
    cli.start(QStringLiteral(PICTAVO_CLI),
              {QStringLiteral("render"), saved, QStringLiteral("-o"), out});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // Compares whole files, so the encoding has to agree as well as the pixels. The id and title
    // passed must be those of the drawn screen.
    EXPECT_EQ(fileBytes(out), encodePicture(generated, PictureFormat::Png, nullptr,
                                            {chat()->screen().id, chat()->screen().title}));
}

// A page longer than a screen is shown whole and in its proportion, not squeezed into the box;
// a screen still fills it.
TEST_F(ChatPageTest, ALongPageKeepsItsProportionInThePreview) {
    window->show();
    window->tabs()->setCurrentWidget(chat());
    // The second round starts from the state the first one left, so the flag is written in both
    // rounds and has to turn the long page off again.
    for (const bool longPage : {true, false}) {
        SCOPED_TRACE(longPage);
        Composition conversation = chat()->state();
        // Thirty messages are more than one screen holds, so the flag alone decides whether the
        // picture grows beyond 800 pixels.
        for (int i = 0; i < 30; ++i) {
            conversation.set(QStringLiteral("message%1_from").arg(i), QStringLiteral("me"));
            conversation.set(QStringLiteral("message%1_text").arg(i), QString::number(i));
        }
        conversation.set(QStringLiteral("long_screenshot"), boolText(longPage));
        chat()->setState(conversation);
        click(QStringLiteral("ChatGenerate"));
        ASSERT_TRUE(chat()->hasGenerated()) << status().toStdString();
        const QImage picture = chat()->canvas().Image();
        EXPECT_EQ(picture.height() > 800, longPage);
        const PreviewBox* preview = chat()->preview();
        // Maps the picture's two opposite corners into the preview, and their distance is the size
        // at which it is shown.
        const QPointF corner = preview->fromPicture({0, 0});
        const QPointF far = preview->fromPicture(QPointF(picture.width(), picture.height()));
        const QSizeF shown(far.x() - corner.x(), far.y() - corner.y());
        // Both kinds fill the box's height to within half a pixel and differ in width. A long page
        // 400 wide and 1600 high in a box 800 high would be shown 200 wide, a ratio of 0.25 on
        // both sides. A single screen is stretched to the box's full width instead.
        EXPECT_NEAR(shown.height(), preview->height(), 0.5);
        if (longPage)
            EXPECT_NEAR(shown.width() / shown.height(), double(picture.width()) / picture.height(),
                        0.001);
        else
            EXPECT_NEAR(shown.width(), preview->width(), 0.5);
    }
}

} // namespace
