// The card tabs in the window: the "自动排版" box switches the coordinates between a shift from the
// flowed place and the typed place in one undo step, and the chat tabs' status bar has its clock.

#include "screen_page.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>

namespace pictavo::test {
namespace {

class CardPages : public PagesTest {
protected:
    void undo() {
        find<QAction>(QStringLiteral("chexiao"))->trigger();
        settle();
    }
    /// The picture the tab draws now.
    QImage generated(const char* button, const char* screenId) {
        click(QString::fromLatin1(button));
        settle();
        return page(QString::fromLatin1(screenId))->canvas().Image();
    }
};

TEST_F(CardPages, ThePlacementBoxSwitchesTheCoordinatesAndUndoTakesBothBack) {
    // The red packet's coordinate boxes: name, greeting and amount, x then y.
    const char* boxes[] = {"Text40", "Text38", "Text39", "Text37", "Text41", "Text42"};
    const char* fixedPlaces[] = {"2450", "4040", "2240", "4450", "900", "5200"};
    bringToFront(QStringLiteral("redpacket-detail"));
    auto* placement = page(QStringLiteral("redpacket-detail"))
                          ->findChild<QCheckBox*>(QStringLiteral("PlacementCheck"));
    ASSERT_NE(placement, nullptr);
    ASSERT_TRUE(placement->isChecked());
    for (const char* name : boxes)
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("0")) << name;
    const QImage flowing = generated("Command13", "redpacket-detail");
    EXPECT_EQ(flowing, rendered(QStringLiteral("redpacket-detail"), {}));

    placement->click();
    settle();
    EXPECT_FALSE(placement->isChecked());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(text(QString::fromLatin1(boxes[i])), QString::fromLatin1(fixedPlaces[i]))
            << boxes[i];
    const QImage fixed = generated("Command13", "redpacket-detail");
    EXPECT_NE(fixed, flowing);
    EXPECT_EQ(fixed, rendered(QStringLiteral("redpacket-detail"),
                              Composition({{kPlacementField, kFixedPlacement}})));

    // One step: the box and every coordinate come back together.
    undo();
    EXPECT_TRUE(placement->isChecked());
    for (const char* name : boxes)
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("0")) << name;
    EXPECT_EQ(generated("Command13", "redpacket-detail"), flowing);
}

// The chat tabs' status-bar clock box: typed, it is the phone's clock and the message time stays
// in the pill; left empty, the phone shows the message time.
TEST_F(CardPages, TheChatTabsClockBoxSetsThePhonesClockAlone) {
    pickAvatar(QStringLiteral("Image2"), sample(QStringLiteral("avatar1")));
    pickAvatar(QStringLiteral("Image14"), sample(QStringLiteral("avatar2")));
    pickAvatar(QStringLiteral("Image11"), sample(QStringLiteral("avatar3")));
    const struct {
        const char* screen;
        const char* button;
    } tabs[] = {{"chat-transfer", "Command7"}, {"redpacket-card", "Command16"}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.screen);
        ScreenPage* shown = page(QString::fromLatin1(tab.screen));
        auto* clockBox = shown->findChild<QLineEdit*>(QStringLiteral("StatusClock"));
        ASSERT_NE(clockBox, nullptr);
        EXPECT_EQ(clockBox->text(), QString());
        EXPECT_EQ(clockBox->placeholderText(), QStringLiteral("同消息时间"));
        for (const char* clock : {"09:41", ""}) {
            clockBox->setText(QString::fromLatin1(clock));
            generated(tab.button, tab.screen);
            QString clockShown, timeShown;
            for (const LayoutItem& item : shown->canvas().layout()) {
                if (item.name == kClockField)
                    clockShown = item.text;
                if (item.name == u"time")
                    timeShown = item.text;
            }
            EXPECT_EQ(clockShown, *clock ? QString::fromLatin1(clock) : QStringLiteral("晚上7:28"));
            EXPECT_EQ(timeShown, QStringLiteral("晚上7:28"));
        }
    }
}

} // namespace
} // namespace pictavo::test
