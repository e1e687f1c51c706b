// What the window's saved pictures say about themselves, and the mock-up mark that it draws
// across them when asked.
#include "exif_tags.h"
#include "language.h"
#include "test_pictures.h"
#include "watermark.h"
#include "window_fixture.h"

#include <QAction>
#include <QCoreApplication>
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

// Off at first. On, the shown picture, a save and a larger save carry it, and a new window
// starts with it; in English it reads MOCK-UP. Off again, the picture is as before, pixel for
// pixel.
TEST_F(SavedPictures, TheMarkIsAMenuChoiceThatIsRemembered) {
    QTemporaryDir dir;
    auto* mark = find<QAction>(QStringLiteral("shuiyin"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isChecked());
    ScreenPage& wallet = *window->page(QStringLiteral("wallet"));
    click("Command2");
    const QImage bare = wallet.canvas().Image().copy();
    const QImage bare2x = wallet.pictureAt(2);
    QImage expected = bare.copy();
    drawWatermark(expected, QStringLiteral("示例"));

    mark->trigger();
    EXPECT_TRUE(settings.value(QStringLiteral("watermark")).toBool());
    // Drawn again at once, without another press of 生成图片.
    EXPECT_EQ(wallet.preview()->picture(), expected);
    const QString path = dir.filePath(QStringLiteral("marked.png"));
    dialogs.fileAnswers = {path};
    click("Command9");
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), expected);
    const QRect box1x = test::changedBox(bare, expected);
    const QRect box2x = test::changedBox(bare2x, wallet.pictureAt(2));
    EXPECT_NEAR(box2x.center().x(), box1x.center().x() * 2, 4);
    EXPECT_NEAR(box2x.height(), box1x.height() * 2, 4);

    {
        Form1 next(dialogs, browser, settings, network);
        next.tabs()->setEnabled(true);
        EXPECT_TRUE(next.findChild<QAction*>(QStringLiteral("shuiyin"))->isChecked());
        next.page(QStringLiteral("wallet"))->generate();
        EXPECT_EQ(next.page(QStringLiteral("wallet"))->canvas().Image(), expected);
    }

    Translations translations{{QStringLiteral(PICTAVO_TRANSLATIONS_DIR)}};
    window->useTranslations(&translations);
    window->chooseLanguage(Language::English);
    QCoreApplication::sendPostedEvents();
    QImage english = bare.copy();
    drawWatermark(english, QStringLiteral("MOCK-UP"));
    EXPECT_EQ(wallet.preview()->picture(), english);
    window->chooseLanguage(Language::Chinese);
    QCoreApplication::sendPostedEvents();

    mark->trigger();
    EXPECT_FALSE(settings.value(QStringLiteral("watermark")).toBool());
    EXPECT_EQ(wallet.preview()->picture(), bare);
    EXPECT_EQ(wallet.pictureAt(2), bare2x);
}

} // namespace
