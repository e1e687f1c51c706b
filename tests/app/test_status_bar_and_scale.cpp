// The "状态栏" group of every tab, and saving at 2x and 3x.
#include "screen_page.h"
#include "test_pages_fixture.h"

#include <QGroupBox>
#include <QImageReader>
#include <QLineEdit>

namespace pictavo {
namespace {

// The field names repeat from tab to tab, so every lookup here starts at one tab's page instead of
// the window.
class StatusBarTest : public test::PagesTest {
protected:
    // The screen id must name an existing tab, since the page is dereferenced unchecked. A missing
    // field gives null, which the first test uses to prove that a clock box is absent.
    QLineEdit* statusBox(const char* screenId, const char* name) const {
        return page(QString::fromLatin1(screenId))
            ->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
};

TEST_F(StatusBarTest, EveryTabHasTheFieldsItsScreenDoesNotShowElsewhere) {
    const struct {
        const char* screen;
        bool clock; ///< false: the screen's clock is one of its own fields (Text56)
    } cases[] = {{"moments-feed", true},  {"moments-detail", true}, {"wallet", true},
                 {"chat-transfer", true}, {"redpacket-card", true}, {"redpacket-detail", true},
                 {"pay-transfer", false}};
    for (const auto& c : cases) {
        ScreenPage* tab = page(QString::fromLatin1(c.screen));
        ASSERT_NE(tab, nullptr) << c.screen;
        ASSERT_NE(tab->findChild<QGroupBox*>(QStringLiteral("StatusBarFrame")), nullptr)
            << c.screen;
        EXPECT_EQ(statusBox(c.screen, "StatusClock") != nullptr, c.clock) << c.screen;
        ASSERT_NE(statusBox(c.screen, "StatusBattery"), nullptr) << c.screen;
        const Composition defaults = tab->screen().withDefaults({});
        EXPECT_EQ(statusBox(c.screen, "StatusBattery")->text(), defaults.text(kBatteryField));
        // The composer gets them as ordinary fields.
        EXPECT_EQ(tab->readInput().text(kBatteryField), defaults.text(kBatteryField)) << c.screen;
        EXPECT_TRUE(tab->readInput().has(kClockField) || !defaults.has(kClockField)) << c.screen;
    }
}

TEST_F(StatusBarTest, TypedValuesDrawAsOnTheCommandLineAndBadLevelsArePrompted) {
    statusBox("wallet", "StatusClock")->setText(QStringLiteral("9:41"));
    statusBox("wallet", "StatusBattery")->setText(QStringLiteral("15"));
    click(QStringLiteral("Command2"));
    EXPECT_EQ(
        page(QStringLiteral("wallet"))->canvas().Image(),
        rendered(QStringLiteral("wallet"), Composition({{kClockField, QStringLiteral("9:41")},
                                                        {kBatteryField, QStringLiteral("15")}})));

    statusBox("pay-transfer", "StatusBattery")->setText(QStringLiteral("101"));
    click(QStringLiteral("Command17"));
    EXPECT_EQ(status(), kBatteryPrompt);
    EXPECT_FALSE(page(QStringLiteral("pay-transfer"))->hasGenerated());
}

TEST_F(StatusBarTest, TheTabsStateCarriesThemAndClearingResetsThem) {
    ScreenPage* opened = page(QStringLiteral("redpacket-detail"));
    statusBox("redpacket-detail", "StatusClock")->setText(QStringLiteral("23:59"));
    statusBox("redpacket-detail", "StatusBattery")->setText(QStringLiteral("5"));
    const Composition kept = opened->state();
    EXPECT_EQ(kept.fields.value(kClockField), QStringLiteral("23:59"));
    EXPECT_EQ(kept.fields.value(kBatteryField), QStringLiteral("5"));

    opened->reset();
    const Composition defaults = opened->screen().withDefaults({});
    EXPECT_EQ(statusBox("redpacket-detail", "StatusClock")->text(), defaults.text(kClockField));
    EXPECT_EQ(statusBox("redpacket-detail", "StatusBattery")->text(), defaults.text(kBatteryField));

    opened->setState(kept);
    EXPECT_EQ(statusBox("redpacket-detail", "StatusClock")->text(), QStringLiteral("23:59"));
    EXPECT_EQ(statusBox("redpacket-detail", "StatusBattery")->text(), QStringLiteral("5"));
}

// Every tab's signal box starts at the template's full bars, reaches the picture as the field,
// is prompted when it can't be drawn and travels with the tab's state.
TEST_F(StatusBarTest, TheSignalBoxReachesThePictureOfEveryTab) {
    const struct {
        const char* screen;
        const char* generate;
        const char* signal;
    } cases[] = {{"wallet", "Command2", "0"}, {"redpacket-detail", "Command13", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        QLineEdit* box = statusBox(c.screen, "StatusSignal");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(
            box->text(),
            page(QString::fromLatin1(c.screen))->screen().withDefaults({}).text(kSignalField));
        box->setText(QString::fromLatin1(c.signal));
        click(QString::fromLatin1(c.generate));
        ScreenPage* tab = page(QString::fromLatin1(c.screen));
        ASSERT_TRUE(tab->hasGenerated()) << status().toStdString();
        const QImage expected =
            rendered(QString::fromLatin1(c.screen), Composition({{kSignalField, box->text()}}));
        EXPECT_EQ(tab->canvas().Image(), expected);
        EXPECT_NE(expected, rendered(QString::fromLatin1(c.screen), {}));
        EXPECT_EQ(tab->state().fields.value(kSignalField), box->text());
    }
    for (const ScreenDef& screen : allScreens()) {
        QLineEdit* box = statusBox(screen.id.toLatin1().constData(), "StatusSignal");
        ASSERT_NE(box, nullptr) << screen.id.toStdString();
        EXPECT_EQ(page(screen.id)->readInput().text(kSignalField), box->text());
    }

    statusBox("wallet", "StatusSignal")->setText(QStringLiteral("5"));
    const QImage before = page(QStringLiteral("wallet"))->canvas().Image();
    click(QStringLiteral("Command2"));
    EXPECT_EQ(status(), kSignalPrompt);
    EXPECT_EQ(page(QStringLiteral("wallet"))->canvas().Image(), before);
    page(QStringLiteral("wallet"))->reset();
    EXPECT_EQ(statusBox("wallet", "StatusSignal")->text(),
              page(QStringLiteral("wallet"))->screen().withDefaults({}).text(kSignalField));
}

// Entries run in groups of three file types, one group for each scale. The later checks that pick
// an entry by index depend on this order.
TEST(SaveScale, EntriesKeepTheUsualThreeFirstAndNameEachSize) {
    const QStringList entries = saveDialogEntries();
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries.mid(0, 3).join(QStringLiteral(";;")),
              QStringLiteral("JPG图片文件 (*.jpg);;PNG图片文件 (*.png);;BMP图片文件 (*.bmp)"));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Integer division gives the group: entries 0 to 2 are scale 1, and entry 7 gives 7 / 3 +
        // 1 = 3.
        const int scale = static_cast<int>(i / 3) + 1;
        EXPECT_EQ(saveTypeScale(entries[i]), scale) << entries[i].toStdString();
        // Suffix and scale together must rebuild the exact entry, so no two entries may share
        // both.
        EXPECT_EQ(saveTypeFilter(saveTypeSuffix(entries[i]), scale), entries[i]);
        // Only the larger sizes carry their pixel size in the text; the first three keep the plain
        // wording checked above.
        if (scale > 1)
            EXPECT_TRUE(entries[i].contains(QStringLiteral("%1×%2")
                                                .arg(canvasSizePx(scale).width())
                                                .arg(canvasSizePx(scale).height())));
    }
    // Text that is not one of the entries and names no size counts as the usual size.
    EXPECT_EQ(saveTypeScale(QStringLiteral("PNG pictures (*.png)")), 1);
}

class SaveScaleTest : public test::PagesTest {};

TEST_F(SaveScaleTest, ALargerSizeIsDrawnAgainAtItsScaleSaidAndRemembered) {
    const QStringList entries = saveDialogEntries();
    setText(QStringLiteral("Text10"), QStringLiteral("8888"));
    click(QStringLiteral("Command2"));
    for (int scale : {2, 3}) {
        const QString name = dir.filePath(QStringLiteral("wallet%1").arg(scale));
        dialogs.fileAnswers << name;
        dialogs.filterAnswers << entries[(scale - 1) * 3 + 1]; // PNG at that scale
        click(QStringLiteral("Command9"));
        const QString saved = name + QStringLiteral(".png");
        const QImage picture(saved);
        ASSERT_FALSE(picture.isNull()) << saved.toStdString();
        EXPECT_EQ(picture.size(), canvasSizePx(scale));
        const ScreenDef& wallet = *findScreen(QStringLiteral("wallet"));
        Canvas larger(templatePicture(wallet.templateName, scale), scale);
        ASSERT_TRUE(renderScreen(wallet,
                                 wallet.withDefaults(Composition(
                                     {{QStringLiteral("amount"), QStringLiteral("8888")}})),
                                 larger)
                        .ok());
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
                  larger.Image().convertToFormat(QImage::Format_RGB32));
        EXPECT_TRUE(status().contains(QStringLiteral("%1×%2")
                                          .arg(canvasSizePx(scale).width())
                                          .arg(canvasSizePx(scale).height())))
            << status().toStdString();
    }
    // The shown picture stays the usual size, and the next save offers the size chosen last.
    EXPECT_EQ(page(QStringLiteral("wallet"))->canvas().Image().size(), canvasSizePx(1));
    dialogs.fileAnswers << QString();
    click(QStringLiteral("Command9"));
    EXPECT_EQ(dialogs.fileRequests.last().selectedFilter, entries[7]);
}

} // namespace
} // namespace pictavo
