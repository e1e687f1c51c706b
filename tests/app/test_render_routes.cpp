// The same fields give the same picture on every route: the shown picture, a larger save and
// the command line, whatever the tab drew before.
#include "test_pages_fixture.h"

#include <QAction>
#include <QDir>
#include <QProcess>

namespace pictavo {
namespace {

struct SizeCase {
    const char* screen;
    int tab;
    const char* generate;
    const char* save;
    /// The size field that is left not reading as a number.
    const char* sizeBox;
    /// What the tab needs before it generates: control, text or "@sample".
    std::vector<std::pair<const char*, const char*>> steps;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.screen;
}

class RenderRoutes : public test::PagesTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    void fill(const char* control, const char* value) {
        if (value[0] != '@') {
            setText(QString::fromLatin1(control), QString::fromUtf8(value));
            return;
        }
        const QString path = sample(QString::fromLatin1(value + 1));
        if (window->findChild<AvatarBox*>(QString::fromLatin1(control)))
            pickAvatar(QString::fromLatin1(control), path);
        else
            pickWith(QString::fromLatin1(control), path);
    }
    /// Saves the shown picture through the save button at `scale`, as PNG; its file.
    QString saveAt(int scale) {
        const QString name = dir.filePath(QStringLiteral("window%1").arg(scale));
        dialogs.fileAnswers << name;
        dialogs.filterAnswers << saveDialogEntries()[(scale - 1) * 3 + 1];
        click(QString::fromLatin1(GetParam().save));
        return name + QStringLiteral(".png");
    }
    /// The tab as a composition file.
    QString saveComposition() {
        const QString path = dir.filePath(QStringLiteral("tab.pictavo"));
        dialogs.fileAnswers << path;
        find<QAction>(QStringLiteral("bcgc"))->trigger();
        return path;
    }
    /// The command line's picture of a composition file at `scale`.
    QImage commandLinePicture(const QString& composition, int scale) {
        const QString out = dir.filePath(QStringLiteral("cli%1.png").arg(scale));
        QProcess cli;
        cli.start(QStringLiteral(PICTAVO_CLI),
                  {QStringLiteral("render"), composition, QStringLiteral("--scale"),
                   QString::number(scale), QStringLiteral("-o"), out});
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
};

TEST_P(RenderRoutes, ASizeThatDoesNotReadDrawsAlikeWhateverTheTabDrewBefore) {
    const SizeCase& c = GetParam();
    window->tabs()->setCurrentIndex(c.tab);
    for (const auto& [control, value] : c.steps)
        fill(control, value);
    // A first run ends on another text size than a new canvas has.
    click(QString::fromLatin1(c.generate));
    ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));
    setText(QString::fromLatin1(c.sizeBox), QStringLiteral("abc"));
    click(QString::fromLatin1(c.generate));
    ASSERT_EQ(status(), QStringLiteral("图片已成功生成.."));
    const QImage shown =
        page(QString::fromLatin1(c.screen))->canvas().Image().convertToFormat(QImage::Format_RGB32);
    const QImage saved2x = QImage(saveAt(2)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved2x.size(), canvasSizePx(2));
    const qsizetype boxes = dialogs.boxes.size();
    const QString composition = saveComposition();
    ASSERT_EQ(dialogs.boxes.size(), boxes) << dialogs.boxes.last().text.toStdString();

    EXPECT_EQ(shown, commandLinePicture(composition, 1));
    EXPECT_EQ(saved2x, commandLinePicture(composition, 2));
}

INSTANTIATE_TEST_SUITE_P(, RenderRoutes,
                         ::testing::Values(SizeCase{"moments-detail",
                                                    1,
                                                    "Command10",
                                                    "Command12",
                                                    "Text29",
                                                    {{"Image7", "@avatar2"},
                                                     {"Text24", "周末去爬山"}}},
                                           SizeCase{"moments-feed",
                                                    0,
                                                    "Command1",
                                                    "Command4",
                                                    "Text28",
                                                    {{"Image1", "@avatar1"},
                                                     {"Command3", "@photo1"},
                                                     {"Text1", "林小北"},
                                                     {"Text2", "今天天气真好"}}}));

} // namespace
} // namespace pictavo
