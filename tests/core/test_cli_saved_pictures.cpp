// What pictavo-cli's pictures say about themselves, from a single render and from a batch, and
// the mock-up mark that they carry when asked.

#include "screen.h"
#include "test_pictures.h"

#include "exif_tags.h"
#include "process_run.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace pictavo;

/// Runs pictavo-cli in `dir` with `input` on its standard input.
test::ProcessRun runCli(const QTemporaryDir& dir, const QStringList& arguments,
                        const QByteArray& input = {}) {
    // start() returns before the program is up, so write() only queues the input, and
    // closeWriteChannel() closes the pipe once the queue has drained. Without that close, a run
    // reading its batch from standard input would wait forever for more lines; with empty input it
    // sees the end at once.
    QProcess cli;
    cli.setWorkingDirectory(dir.path());
    cli.start(QStringLiteral(PICTAVO_CLI), arguments);
    cli.write(input);
    cli.closeWriteChannel();
    return test::finishRun(cli);
}

// Renders one picture alone and two through a batch, then reads the tags back with exiftool, so
// PNG and JPEG outputs of both routes are held to the same expectations.
TEST(CliSavedPictures, EveryRouteNamesTheToolAndTheScreen) {
    QTemporaryDir dir;
    const QString avatar =
        test::writePicture(dir, QStringLiteral("avatar.png"), test::solidPicture(Qt::red));
    const test::ProcessRun single =
        runCli(dir, {"render", "redpacket-detail", "--scale", "2", "-o", "single.jpg"});
    ASSERT_EQ(single.exitCode, 0) << single.errors.toStdString();
    // One JSON object per line. arg() replaces both occurrences of %1, so the same avatar file
    // serves both sides of the chat.
    const QByteArray batch =
        QStringLiteral(R"({"screen":"wallet","output":"batch.png"})"
                       "\n"
                       R"({"screen":"chat-transfer","self_avatar":"%1","partner_avatar":"%1",)"
                       R"("output":"batch.jpg"})"
                       "\n")
            .arg(avatar)
            .toUtf8();
    const test::ProcessRun batched = runCli(dir, {"render", "--batch", "-", "--jobs", "2"}, batch);
    ASSERT_EQ(batched.exitCode, 0) << batched.errors.toStdString();

    const std::pair<const char*, const char*> outputs[] = {{"single.jpg", "redpacket-detail"},
                                                           {"batch.png", "wallet"},
                                                           {"batch.jpg", "chat-transfer"}};
    for (const auto& [file, screenId] : outputs) {
        // The expected id and title come from the screen's own definition, so rewording a title
        // needs no change here.
        const ScreenDef& screen = *findScreen(QLatin1String(screenId));
        const QJsonObject tags = test::exiftoolTags(dir.filePath(QLatin1String(file)));
        // Stops here on an empty tag set, since each lookup below would otherwise fail with an
        // empty string and hide the real cause.
        ASSERT_FALSE(tags.isEmpty()) << "exiftool could not read " << file;
        EXPECT_EQ(tags.value("XMP-iptcExt:DigitalSourceType").toString(),
                  QStringLiteral("http://cv.iptc.org/newscodes/digitalsourcetype/digitalCreation"))
            << file;
        // The version is spelled out, so changing the string that the tool writes means changing
        // this line too.
        EXPECT_EQ(tags.value("XMP-xmp:CreatorTool").toString(), QStringLiteral("Pictavo V1.1.0"))
            << file;
        EXPECT_EQ(tags.value("XMP-pictavo:Screen").toString(), screen.id) << file;
        EXPECT_EQ(tags.value("XMP-dc:Title").toString(), screen.title) << file;
    }
}

// Gives an empty array when the file can't be opened, so two absent files would compare equal;
// check the exit code of the run that writes them first.
QByteArray fileBytes(const QTemporaryDir& dir, const char* name) {
    QFile file(dir.filePath(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A mark given on the command line or in a batch line is drawn across the middle of that
// picture only: a batch worker's next line without one is drawn bare, byte for byte as alone.
TEST(CliSavedPictures, TheMarkComesOnlyWhereAsked) {
    QTemporaryDir dir;
    // These single renders are the references that the batch outputs are compared with further
    // down.
    const QStringList renders[] = {
        {"render", "wallet", "-o", "bare.png"},
        {"render", "wallet", "--watermark", "MOCK-UP", "-o", "marked.png"},
        {"render", "wallet", "--watermark", "示例", "--scale", "2", "-o", "marked2x.png"},
    };
    for (const QStringList& arguments : renders) {
        const test::ProcessRun run = runCli(dir, arguments);
        ASSERT_EQ(run.exitCode, 0)
            << arguments.join(u' ').toStdString() << run.errors.toStdString();
    }
    const QImage bare(dir.filePath(QStringLiteral("bare.png")));
    const QRect mark = test::changedBox(bare, QImage(dir.filePath(QStringLiteral("marked.png"))));
    // The centre may be off by up to 3 pixels each way, so x from 222 to 228 and y from 397 to 403
    // pass.
    EXPECT_NEAR(mark.center().x(), 225, 3);
    EXPECT_NEAR(mark.center().y(), 400, 3);
    // Rules out a small mark that merely happens to sit in the middle.
    EXPECT_GT(mark.height(), 300);

    const QByteArray batch = R"({"screen":"wallet","watermark":"MOCK-UP","output":"b1.png"})"
                             "\n"
                             R"({"screen":"wallet","output":"b2.png"})"
                             "\n"
                             R"({"screen":"wallet","watermark":"示例","scale":2,"output":"b3.png"})"
                             "\n";
    // A single job makes one worker take all three lines in turn, so a mark or scale left over
    // from one line would show in the next.
    const test::ProcessRun batched = runCli(dir, {"render", "--batch", "-", "--jobs", "1"}, batch);
    ASSERT_EQ(batched.exitCode, 0) << batched.errors.toStdString();
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole pictures as bytes.
    EXPECT_TRUE(fileBytes(dir, "b1.png") == fileBytes(dir, "marked.png"));
    EXPECT_TRUE(fileBytes(dir, "b2.png") == fileBytes(dir, "bare.png"));
    // The scale is a JSON number here and text on the command line; both must give the same
    // picture.
    EXPECT_TRUE(fileBytes(dir, "b3.png") == fileBytes(dir, "marked2x.png"));
}

TEST(CliSavedPictures, AMarkThatIsNoTextIsRefused) {
    QTemporaryDir dir;
    struct Case {
        QStringList arguments;
        QByteArray input;
        int exitCode;
        // Text that must appear somewhere in the error output, as UTF-8.
        const char* error;
    };
    // Bad command lines exit with 2: a missing value, a blank one, and the option combined with
    // --batch even though the batch line itself is valid. Bad batch lines exit with 1, and the
    // message names the input line.
    const Case cases[] = {
        {{"render", "wallet", "-o", "x.png", "--watermark"}, {}, 2, "--watermark"},
        {{"render", "wallet", "--watermark", "  ", "-o", "x.png"}, {}, 2, "--watermark"},
        {{"render", "--batch", "-", "--watermark", "MOCK-UP"},
         R"({"screen":"wallet","output":"x.png"})",
         2,
         "watermark"},
        {{"render", "--batch", "-"},
         R"({"screen":"wallet","watermark":5,"output":"x.png"})",
         1,
         "stdin:1: “watermark”必须是一段文字"},
        {{"render", "--batch", "-"},
         R"({"screen":"wallet","watermark":"","output":"x.png"})",
         1,
         "stdin:1: “watermark”必须是一段文字"},
    };
    for (const Case& c : cases) {
        const test::ProcessRun run = runCli(dir, c.arguments, c.input);
        const std::string what = c.arguments.join(u' ').toStdString() + " " + c.input.toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.error)))
            << what << run.errors.toStdString();
        // The cases share one directory and one output name, so a picture wrongly written by one
        // case also fails those after it.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.png")))) << what;
    }
}

} // namespace
