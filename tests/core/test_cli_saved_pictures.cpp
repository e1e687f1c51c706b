// What pictavo-cli's pictures say about themselves, from a single render and from a batch.

#include "screen.h"
#include "test_pictures.h"

#include "exif_tags.h"
#include "process_run.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace pictavo;

/// Runs pictavo-cli in `dir` with `input` on its standard input.
test::ProcessRun runCli(const QTemporaryDir& dir, const QStringList& arguments,
                        const QByteArray& input = {}) {
    QProcess cli;
    cli.setWorkingDirectory(dir.path());
    cli.start(QStringLiteral(PICTAVO_CLI), arguments);
    cli.write(input);
    cli.closeWriteChannel();
    return test::finishRun(cli);
}

TEST(CliSavedPictures, EveryRouteNamesTheToolAndTheScreen) {
    QTemporaryDir dir;
    const QString avatar =
        test::writePicture(dir, QStringLiteral("avatar.png"), test::solidPicture(Qt::red));
    const test::ProcessRun single =
        runCli(dir, {"render", "redpacket-detail", "--scale", "2", "-o", "single.jpg"});
    ASSERT_EQ(single.exitCode, 0) << single.errors.toStdString();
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
        const ScreenDef& screen = *findScreen(QLatin1String(screenId));
        const QJsonObject tags = test::exiftoolTags(dir.filePath(QLatin1String(file)));
        ASSERT_FALSE(tags.isEmpty()) << "exiftool could not read " << file;
        EXPECT_EQ(tags.value("XMP-iptcExt:DigitalSourceType").toString(),
                  QStringLiteral("http://cv.iptc.org/newscodes/digitalsourcetype/digitalCreation"))
            << file;
        EXPECT_EQ(tags.value("XMP-xmp:CreatorTool").toString(), QStringLiteral("Pictavo V1.1.0"))
            << file;
        EXPECT_EQ(tags.value("XMP-pictavo:Screen").toString(), screen.id) << file;
        EXPECT_EQ(tags.value("XMP-dc:Title").toString(), screen.title) << file;
    }
}

} // namespace
