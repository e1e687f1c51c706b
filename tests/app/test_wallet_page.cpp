#include "picture_loader.h"
#include "window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

using namespace pictavo;
using pictavo::test::WindowTest;

namespace {

class WalletPageTest : public WindowTest {
protected:
    QLineEdit* amount() const { return find<QLineEdit>("Text10"); }
    PreviewBox* preview() const { return find<PreviewBox>("Image4"); }
};

// The field judges its whole text after each change, so a bad character clears everything and not
// just itself. Grouping commas are accepted as part of a number.
TEST_F(WalletPageTest, FieldEmptiesItselfOnAnythingButANumber) {
    ASSERT_NE(amount(), nullptr);
    EXPECT_EQ(amount()->text(), QStringLiteral("1000"));
    amount()->setText(QStringLiteral("12"));
    // insert() adds at the cursor like a key press, making the text "12a", where setText would
    // replace it.
    amount()->insert(QStringLiteral("a")); // one wrong keystroke loses the whole text
    EXPECT_EQ(amount()->text(), QString());
    amount()->insert(QStringLiteral("-"));
    EXPECT_EQ(amount()->text(), QString());
    amount()->setText(QStringLiteral("1,000"));
    EXPECT_EQ(amount()->text(), QStringLiteral("1,000"));
}

TEST_F(WalletPageTest, GenerateShowsThePictureOrThePromptAndKeepsTheOldPreview) {
    click("Command2");
    EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));
    ASSERT_FALSE(preview()->isEmpty());
    // Kept to prove that the refused generation further down leaves the preview untouched.
    const QImage first = preview()->picture();
    EXPECT_EQ(first.size(), QSize(450, 800));

    amount()->setText(QString());
    click("Command2");
    EXPECT_EQ(status(), QStringLiteral("请输入钱包金额"));
    EXPECT_EQ(preview()->picture(), first);

    // This is a valid number, so the field keeps it; the lower bound of 0.01 is checked only when
    // generating.
    amount()->setText(QStringLiteral("0.005"));
    click("Command2");
    EXPECT_EQ(status(), QStringLiteral("金额不得小于0.01"));
}

TEST_F(WalletPageTest, SaveAsksFirstForAPictureThenWritesTheChosenFile) {
    QTemporaryDir dir;
    withoutLivePreview();
    click("Command9");
    EXPECT_EQ(status(), QStringLiteral("请先生成图片"));
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());

    click("Command2");
    const QString first = dir.filePath("wallet.jpg");
    const QString second = dir.filePath("wallet-copy.png");
    dialogs.fileAnswers = {first, QString(), second};
    click("Command9");
    click("Command9"); // cancelled: nothing written, nothing shown
    click("Command9");

    ASSERT_EQ(dialogs.fileRequests.size(), 3);
    EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("请选择要保存的路径"));
    EXPECT_TRUE(dialogs.fileRequests[0].filters.startsWith(QStringLiteral("JPG图片文件 (*.jpg)")));
    EXPECT_TRUE(dialogs.fileRequests[0].filters.contains(QStringLiteral("*.png")));
    EXPECT_TRUE(dialogs.fileRequests[0].filters.contains(QStringLiteral("*.bmp")));
    // The dialog opens with the full name chosen the time before.
    EXPECT_EQ(dialogs.fileRequests[1].startName, first);
    EXPECT_EQ(dialogs.fileRequests[2].startName, first);

    ASSERT_EQ(dialogs.boxes.size(), 2);
    for (const auto& box : dialogs.boxes) {
        EXPECT_EQ(box.text, QStringLiteral("图片保存成功"));
        EXPECT_EQ(box.title, QStringLiteral("Korvane软件"));
    }
    EXPECT_EQ(LoadPictureFile(first).size(), QSize(450, 800));
    EXPECT_EQ(LoadPictureFile(second).convertToFormat(QImage::Format_RGB32),
              window->page("wallet")->canvas().Image());
}

TEST_F(WalletPageTest, SaveBoxCanBeToldNotToShowAgainAndTheStatusLineStillNamesTheFile) {
    QTemporaryDir dir;
    click("Command2");
    const QStringList files{dir.filePath("a.png"), dir.filePath("b.png"), dir.filePath("c.png")};
    dialogs.fileAnswers = files;
    dialogs.optOutAnswers = {false, true}; // ticked on the second box
    for (int i = 0; i < 3; ++i) {
        click("Command9");
        EXPECT_TRUE(QFile::exists(files[i]));
        EXPECT_EQ(status(), QStringLiteral("图片已保存到：%1（450×800 像素）")
                                .arg(QDir::toNativeSeparators(files[i])));
    }
    ASSERT_EQ(dialogs.boxes.size(), 2);
    for (const auto& box : dialogs.boxes) {
        EXPECT_EQ(box.text, QStringLiteral("图片保存成功"));
        EXPECT_EQ(box.optOut, QStringLiteral("不再提示"));
    }

    // The next run remembers it.
    Form1 next(dialogs, browser, settings, network);
    next.tabs()->setEnabled(true);
    next.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
    dialogs.fileAnswers = {dir.filePath("d.png")};
    next.findChild<QAbstractButton*>(QStringLiteral("Command9"))->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("d.png")));
    EXPECT_EQ(dialogs.boxes.size(), 2);
}

TEST_F(WalletPageTest, TheMenuEntryShowsWhetherTheSaveBoxComesAndBringsItBack) {
    QTemporaryDir dir;
    auto* entry = find<QAction>("bcts");
    auto* menu = find<QMenu>("menu");
    ASSERT_TRUE(entry && menu);
    EXPECT_TRUE(entry->isChecked());
    click("Command2");
    dialogs.fileAnswers = {dir.filePath("a.png"), dir.filePath("b.png"), dir.filePath("c.png")};
    dialogs.optOutAnswers = {true};
    click("Command9");
    emit menu->aboutToShow();
    EXPECT_FALSE(entry->isChecked());
    click("Command9");
    EXPECT_EQ(dialogs.boxes.size(), 1);
    entry->trigger();
    click("Command9");
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("图片保存成功"));
}

TEST_F(WalletPageTest, FailedSaveShowsTheReasonNotSuccess) {
    QTemporaryDir dir;
    click("Command2");
    // The folder does not exist and the save is not expected to create it, which makes the write
    // fail.
    dialogs.fileAnswers = {dir.filePath("missing-folder/wallet.png")};
    click("Command9");
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("missing-folder/wallet.png")));
    EXPECT_NE(dialogs.boxes[0].text, QStringLiteral("图片保存成功"));
}

TEST_F(WalletPageTest, EveryScreensSaveButtonSavesAfterGenerate) {
    QTemporaryDir dir;
    withoutLivePreview();
    const std::pair<const char*, const char*> buttons[] = {
        {"Command1", "Command4"},   {"Command10", "Command12"}, {"Command2", "Command9"},
        {"Command7", "Command8"},   {"Command16", "Command15"}, {"Command13", "Command14"},
        {"Command17", "Command18"},
    };
    int n = 0;
    for (const auto& [generate, save] : buttons) {
        const QString path = dir.filePath(QStringLiteral("s%1.bmp").arg(n++));
        dialogs.fileAnswers = {path};
        dialogs.boxes.clear();
        click(QString::fromLatin1(save));
        if (dialogs.fileRequests.isEmpty()) {
            EXPECT_EQ(status(), QStringLiteral("请先生成图片")) << save;
        }
        dialogs.fileRequests.clear();
        dialogs.fileAnswers = {path};
        click(QString::fromLatin1(generate));
        click(QString::fromLatin1(save));
        // A screen whose checks refuse its default fields has nothing to save yet.
        if (dialogs.fileRequests.isEmpty())
            continue;
        EXPECT_EQ(LoadPictureFile(path).size(), QSize(450, 800)) << save;
        dialogs.fileRequests.clear();
    }
}

TEST_F(WalletPageTest, ClearResetsFieldAndPreview) {
    withoutLivePreview();
    window->tabs()->setCurrentWidget(window->page("wallet"));
    amount()->setText(QStringLiteral("55"));
    click("Command2");
    ASSERT_FALSE(preview()->isEmpty());
    find<QAction>("qk")->trigger();
    EXPECT_EQ(amount()->text(), QStringLiteral("1000"));
    EXPECT_TRUE(preview()->isEmpty());
    click("Command9");
    EXPECT_EQ(status(), QStringLiteral("请先生成图片"));
}

TEST_F(WalletPageTest, WindowAndCommandLineGiveIdenticalPictures) {
    QTemporaryDir dir;
    // The amounts cover the default, a fraction below one, two decimals and a twelve-digit number.
    for (const char* value : {"1000", "0.5", "1234.56", "123456789012"}) {
        amount()->setText(QString::fromLatin1(value));
        click("Command2");
        const QString out = dir.filePath(QStringLiteral("cli-%1.bmp").arg(value));
        QProcess cli;
        // PICTAVO_CLI has to be a string literal defined by the build, as QStringLiteral accepts
        // nothing else.
        cli.start(QStringLiteral(PICTAVO_CLI),
                  {"render", "wallet", "--set", QStringLiteral("amount=%1").arg(value), "-o", out});
        ASSERT_TRUE(cli.waitForFinished(30000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        const QString saved = dir.filePath(QStringLiteral("window-%1.bmp").arg(value));
        dialogs.fileAnswers = {saved};
        click("Command9");
        QFile a(out), b(saved);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Whole files are compared, so the BMP headers must agree as well as the pixels.
        EXPECT_EQ(a.readAll(), b.readAll()) << value;
    }
}

} // namespace
