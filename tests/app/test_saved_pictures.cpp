// What the window's saved pictures say about themselves.
#include "exif_tags.h"
#include "window_fixture.h"

#include <QTemporaryDir>

using namespace pictavo;
using pictavo::test::WindowTest;

namespace {

class SavedPictures : public WindowTest {};

TEST_F(SavedPictures, SavesNameTheToolAndTheScreenTheyShow) {
    QTemporaryDir dir;
    struct Case {
        const char* screenId;
        const char* generate;
        const char* save;
        const char* file;
    };
    const Case cases[] = {
        {"wallet", "Command2", "Command9", "wallet.png"},
        {"redpacket-detail", "Command13", "Command14", "detail.jpg"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.file));
        click(QLatin1String(c.generate));
        dialogs.fileAnswers = {path};
        click(QLatin1String(c.save));
        const ScreenDef& screen = window->page(QLatin1String(c.screenId))->screen();
        const QJsonObject tags = test::exiftoolTags(path);
        ASSERT_FALSE(tags.isEmpty()) << "exiftool could not read " << c.file;
        EXPECT_EQ(tags.value("XMP-iptcExt:DigitalSourceType").toString(),
                  QStringLiteral("http://cv.iptc.org/newscodes/digitalsourcetype/digitalCreation"))
            << c.file;
        EXPECT_EQ(tags.value("XMP-xmp:CreatorTool").toString(), QStringLiteral("Pictavo V1.1.0"))
            << c.file;
        EXPECT_EQ(tags.value("XMP-pictavo:Screen").toString(), screen.id) << c.file;
        EXPECT_EQ(tags.value("XMP-dc:Title").toString(), screen.title) << c.file;
    }
}

} // namespace
