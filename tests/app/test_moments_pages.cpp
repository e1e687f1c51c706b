// The Moments tabs in the window: the "自动排版" box switches the coordinates between a shift from
// the flowed place and the typed place in one undo step, the preview's outlines are the flowed
// boxes, and the flowing feed draws a post without a picture.

#include "preview_box.h"
#include "screen_page.h"
#include "test_pages_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>

namespace pictavo::test {
namespace {

constexpr char kDetail[] = "moments-detail";

class MomentsPages : public PagesTest {
protected:
    void undo() {
        find<QAction>(QStringLiteral("chexiao"))->trigger();
        settle();
    }
    QImage generated() {
        click(QStringLiteral("Command10"));
        settle();
        return page(QString::fromLatin1(kDetail))->canvas().Image();
    }
    /// The detail tab's fields as the steps below fill them.
    Composition typed(const QString& placement) {
        Composition input({{QStringLiteral("avatar"), sample(QStringLiteral("avatar1"))},
                           {QStringLiteral("text"), QStringLiteral("周末去爬山，风景很好。")},
                           {kPlacementField, placement}});
        return input;
    }
};

TEST_F(MomentsPages, ThePlacementBoxSwitchesTheCoordinatesAndUndoTakesBothBack) {
    // Name, text and attachment, x then y.
    const char* boxes[] = {"Text30", "Text33", "Text31", "Text34", "Text27", "Text26"};
    const char* fixedPlaces[] = {"1140", "1450", "1150", "1880", "1150", "2400"};
    bringToFront(QString::fromLatin1(kDetail));
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1")));
    setText(QStringLiteral("Text24"), QStringLiteral("周末去爬山，风景很好。"));
    auto* placement =
        page(QString::fromLatin1(kDetail))->findChild<QCheckBox*>(QStringLiteral("PlacementCheck"));
    ASSERT_NE(placement, nullptr);
    ASSERT_TRUE(placement->isChecked());
    for (const char* name : boxes)
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("0")) << name;
    const QImage flowing = generated();
    EXPECT_EQ(flowing, rendered(QString::fromLatin1(kDetail), typed(kFlowPlacement)));

    placement->click();
    settle();
    EXPECT_FALSE(placement->isChecked());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(text(QString::fromLatin1(boxes[i])), QString::fromLatin1(fixedPlaces[i]))
            << boxes[i];
    const QImage fixed = generated();
    EXPECT_NE(fixed, flowing);
    EXPECT_EQ(fixed, rendered(QString::fromLatin1(kDetail), typed(kFixedPlacement)));

    // One step: the box and every coordinate come back together.
    undo();
    EXPECT_TRUE(placement->isChecked());
    for (const char* name : boxes)
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("0")) << name;
    EXPECT_EQ(generated(), flowing);
}

// The outlines the preview offers for dragging are where the flow drew the items: the time moves
// down with a longer post, and so does its outline.
TEST_F(MomentsPages, OutlinesFollowTheFlowedBoxes) {
    bringToFront(QString::fromLatin1(kDetail));
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1")));
    setText(QStringLiteral("Text24"), QStringLiteral("一行"));
    click(QStringLiteral("Command10"));
    settle();
    PreviewBox* preview = page(QString::fromLatin1(kDetail))->preview();
    const auto boxOf = [&](const char* name) {
        for (const LayoutItem& item : preview->layout())
            if (item.name == QLatin1String(name))
                return item.twips;
        return QRectF();
    };
    const QRectF shortTime = boxOf("time");
    ASSERT_FALSE(shortTime.isEmpty());

    setText(QStringLiteral("Text24"), QStringLiteral("第一行\n第二行\n第三行"));
    click(QStringLiteral("Command10"));
    settle();
    const QRectF longTime = boxOf("time");
    EXPECT_GT(longTime.top(), shortTime.top() + 400);
    Composition input = typed(kFlowPlacement);
    input.set(QStringLiteral("text"), QStringLiteral("第一行\n第二行\n第三行"));
    Canvas canvas(templatePicture(QStringLiteral("moments_detail")));
    const ComposeResult drawn =
        renderScreen(*findScreen(QString::fromLatin1(kDetail)),
                     findScreen(QString::fromLatin1(kDetail))->withDefaults(input), canvas);
    const auto composerTime =
        std::find_if(drawn.layout.begin(), drawn.layout.end(),
                     [](const LayoutItem& item) { return item.name == QLatin1String("time"); });
    ASSERT_NE(composerTime, drawn.layout.end());
    EXPECT_EQ(longTime, composerTime->twips);
}

// With nothing selected no outline of the selection shows, though the page draws unnamed pieces
// (its backdrop, the panel's corners).
TEST_F(MomentsPages, NothingSelectedShowsNoSelectionOutline) {
    window->show();
    bringToFront(QString::fromLatin1(kDetail));
    pickAvatar(QStringLiteral("Image7"), sample(QStringLiteral("avatar1")));
    setText(QStringLiteral("Text24"), QStringLiteral("周末去爬山"));
    click(QStringLiteral("Command10"));
    settle();
    PreviewBox* preview = page(QString::fromLatin1(kDetail))->preview();
    ASSERT_TRUE(preview->selectedItem().isEmpty());
    ASSERT_TRUE(std::any_of(preview->layout().begin(), preview->layout().end(),
                            [](const LayoutItem& item) { return item.name.isEmpty(); }));
    const QImage shown = preview->grab().toImage();
    const QColor selection(255, 140, 0);
    int orange = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            orange += shown.pixelColor(x, y) == selection;
    EXPECT_EQ(orange, 0);
}

// A post without a picture is drawn on the flowing feed tab; unticked, the tab asks for one.
TEST_F(MomentsPages, TheFeedTabDrawsATextOnlyPostWhileItFlows) {
    bringToFront(QStringLiteral("moments-feed"));
    pickAvatar(QStringLiteral("Image1"), sample(QStringLiteral("avatar1")));
    setText(QStringLiteral("Text1"), QStringLiteral("林小北"));
    setText(QStringLiteral("Text2"), QStringLiteral("早安"));
    click(QStringLiteral("Command1"));
    settle();
    EXPECT_EQ(status(), QStringLiteral("图片已成功生成.."));
    EXPECT_TRUE(page(QStringLiteral("moments-feed"))->hasGenerated());

    page(QStringLiteral("moments-feed"))
        ->findChild<QCheckBox*>(QStringLiteral("PlacementCheck"))
        ->click();
    click(QStringLiteral("Command1"));
    settle();
    EXPECT_EQ(status(), QStringLiteral("请选择图片附件"));
}

} // namespace
} // namespace pictavo::test
