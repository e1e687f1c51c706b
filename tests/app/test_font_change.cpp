// Fonts that change while the window runs: the pictures it shows are drawn again in the faces
// as they are now, templates included, and drawn as before once the change is undone.
#include "composition_file.h"
#include "emoji_runs.h"
#include "font_watch.h"
#include "fonts.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRawFont>

using namespace pictavo;

namespace {

class FontChangeTest : public test::PagesTest {
protected:
    /// The user's own fontconfig configuration, which fontconfig reads on top of the system's.
    static QString userConfiguration() {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/fontconfig/fonts.conf");
    }
    /// The file the text family's regular (or bold) face is read from now.
    static QByteArray faceFile(bool bold = false) {
        QFont font(QString::fromLatin1(kTextFamily));
        font.setPixelSize(20);
        font.setBold(bold);
        const std::optional<FaceFile> file = faceFileOf(QRawFont::fromFont(font));
        return file ? file->path : QByteArray();
    }
    /// What pictavo-cli, a process started now and so with the fonts as they are now, draws of
    /// the tab in front, saved as a composition, under `mark` (none when empty), caching nothing.
    QImage startedNow(const QString& mark = {}) {
        const QString composition = QDir(dir.path()).filePath(QStringLiteral("now.pictavo"));
        QFile::remove(composition);
        dialogs.fileAnswers << composition;
        find<QAction>(QStringLiteral("bcgc"))->trigger();
        const QString out = QDir(dir.path()).filePath(QStringLiteral("now.png"));
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PICTAVO_CACHE_DIR"), QString());
        cli.setProcessEnvironment(environment);
        QStringList arguments{QStringLiteral("render"), composition, QStringLiteral("-o"), out};
        if (!mark.isEmpty())
            arguments << QStringLiteral("--watermark") << mark;
        cli.start(QStringLiteral(PICTAVO_CLI), arguments);
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
    /// Writes the user's configuration so that fontconfig turns the face files away.
    static void turnAway(const QList<QByteArray>& files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(userConfiguration()).path()));
        QByteArray globs;
        for (const QByteArray& file : files)
            globs += "<glob>" + file + "</glob>";
        QFile configuration(userConfiguration());
        ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
        configuration.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                            "<fontconfig><selectfont><rejectfont>" +
                            globs + "</rejectfont></selectfont></fontconfig>\n");
    }
    void TearDown() override {
        QFile::remove(userConfiguration());
        PagesTest::TearDown();
    }
};

TEST_F(FontChangeTest, FacesTakenAwayUnderTheWindowAreNoLongerDrawnAndComeBackWhenTheyDo) {
    window->findChild<FontWatch*>()->setSettleTime(std::chrono::milliseconds(50));
    ScreenPage* wallet = page(QStringLiteral("wallet"));
    window->showPage(wallet);
    // A clock of its own: drawn over the template's, from the template's artwork.
    Composition fields = wallet->readInput();
    fields.set(kClockField, QStringLiteral("12:34"));
    wallet->setState(fields);
    const QByteArray regular = faceFile(), bold = faceFile(true);
    ASSERT_FALSE(regular.isEmpty());
    ASSERT_NE(bold, regular);
    const PreviewBox* preview = wallet->preview();
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "under the mark" : "without the mark");
        // The mark's letters are drawn once and laid over each picture: they are redrawn too.
        window->findChild<QAction*>(QStringLiteral("shuiyin"))->setChecked(marked);
        wallet->refreshPreview(ScreenPage::Draw::Quiet);
        QApplication::processEvents();
        const QImage before = preview->picture();
        ASSERT_FALSE(before.isNull());

        // The user's configuration turns the regular and bold faces away: the family draws in
        // other weights.
        turnAway({regular, bold});
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->picture() != before; }, 10000));
        EXPECT_NE(faceFile(), regular);
        EXPECT_NE(faceFile(true), bold);
        // What it shows is what a program started now draws from the same fields, template and
        // all.
        EXPECT_EQ(preview->picture().convertToFormat(QImage::Format_RGB32),
                  startedNow(marked ? QStringLiteral("示例") : QString()));

        // Undone, the pictures are drawn exactly as before.
        ASSERT_TRUE(QFile::remove(userConfiguration()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->picture() == before; }, 10000));
        EXPECT_EQ(faceFile(), regular);
        EXPECT_EQ(faceFile(true), bold);
    }
}

// The colour emoji face taken away: the text draws without it, as a program started now draws
// it; back, exactly as before.
TEST_F(FontChangeTest, AnEmojiFaceTakenAwayUnderTheWindowIsNoLongerDrawn) {
    window->findChild<FontWatch*>()->setSettleTime(std::chrono::milliseconds(50));
    window->tabs()->setCurrentIndex(1);
    ScreenPage* detail = page(QStringLiteral("moments-detail"));
    window->showPage(detail);
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar2")));
    setText(QStringLiteral("Text24"), QStringLiteral("周末去爬山😀🎉"));
    QApplication::processEvents();
    ASSERT_FALSE(detail->showsDraft());
    const PreviewBox* preview = detail->preview();
    const QImage before = preview->picture();
    QFont emoji(QString::fromLatin1(kEmojiFamily));
    emoji.setStyleStrategy(QFont::NoFontMerging);
    const std::optional<FaceFile> file = faceFileOf(QRawFont::fromFont(emoji));
    ASSERT_TRUE(file);

    turnAway({file->path});
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->picture() != before; }, 10000));
    EXPECT_EQ(preview->picture().convertToFormat(QImage::Format_RGB32), startedNow());

    ASSERT_TRUE(QFile::remove(userConfiguration()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->picture() == before; }, 10000));
}

} // namespace
