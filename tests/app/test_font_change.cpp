// Fonts that change while the window runs: the pictures it shows are drawn again in the faces
// as they are now, templates included, and drawn as before once the change is undone.
#include "composition_file.h"
#include "font_watch.h"
#include "fonts.h"
#include "test_pages_fixture.h"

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
    /// The file the text family's regular face is read from now.
    static QByteArray regularFaceFile() {
        QFont font(QString::fromLatin1(kTextFamily));
        font.setPixelSize(20);
        const std::optional<FaceFile> file = faceFileOf(QRawFont::fromFont(font));
        return file ? file->path : QByteArray();
    }
    /// What pictavo-cli, a process started now and so with the fonts as they are now, draws of
    /// the wallet's `fields`, caching nothing.
    QImage startedNow(Composition fields) const {
        fields.screenId = QStringLiteral("wallet");
        const QString composition =
            test::writeBytes(dir, QStringLiteral("now.pictavo"), compositionBytes(fields));
        const QString out = QDir(dir.path()).filePath(QStringLiteral("now.png"));
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PICTAVO_CACHE_DIR"), QString());
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(PICTAVO_CLI),
                  {QStringLiteral("render"), composition, QStringLiteral("-o"), out});
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
    void TearDown() override {
        QFile::remove(userConfiguration());
        PagesTest::TearDown();
    }
};

TEST_F(FontChangeTest, AFaceTakenAwayUnderTheWindowIsNoLongerDrawnAndComesBackWhenItDoes) {
    window->findChild<FontWatch*>()->setSettleTime(std::chrono::milliseconds(50));
    ScreenPage* wallet = page(QStringLiteral("wallet"));
    window->showPage(wallet);
    // A clock of its own: drawn over the template's, from the template's artwork.
    Composition fields = wallet->readInput();
    fields.set(kClockField, QStringLiteral("12:34"));
    wallet->setState(fields);
    wallet->refreshPreview(ScreenPage::Draw::Quiet);
    QApplication::processEvents();
    const PreviewBox* preview = wallet->preview();
    const QImage before = preview->picture();
    ASSERT_FALSE(before.isNull());
    const QByteArray regular = regularFaceFile();
    ASSERT_FALSE(regular.isEmpty());

    // The user's configuration turns the regular face away: the family draws in another weight.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userConfiguration()).path()));
    {
        QFile configuration(userConfiguration());
        ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
        configuration.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                            "<fontconfig><selectfont><rejectfont><glob>" +
                            regular + "</glob></rejectfont></selectfont></fontconfig>\n");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->picture() != before; }, 10000));
    EXPECT_NE(regularFaceFile(), regular);
    // What it shows is what a program started now draws from the same fields, template and all.
    EXPECT_EQ(preview->picture().convertToFormat(QImage::Format_RGB32),
              startedNow(wallet->readInput()));

    // Undone, the pictures are drawn exactly as before.
    ASSERT_TRUE(QFile::remove(userConfiguration()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->picture() == before; }, 10000));
    EXPECT_EQ(regularFaceFile(), regular);
}

} // namespace
