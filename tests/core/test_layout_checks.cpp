#include "layout_checks.h"
#include "test_moments_fixture.h"

#include <gtest/gtest.h>

using namespace pictavo;
using namespace pictavo::layout_checks;
using namespace pictavo::test::moments;

namespace {

LayoutItem item(const char* name, LayoutItem::Kind kind, QRectF twips, const char* text = "x") {
    LayoutItem made;
    made.name = QString::fromLatin1(name);
    made.kind = kind;
    made.twips = twips;
    made.text = QString::fromUtf8(text);
    return made;
}

TEST(LayoutChecks, FindCollisionsAndItemsOffThePicture) {
    using K = LayoutItem::Kind;
    const struct {
        const char* name;
        QList<LayoutItem> layout;
        QList<AllowedOverlap> allowed;
        qsizetype problems;
    } cases[] = {
        {"side by side",
         {item("a", K::Text, {0, 0, 600, 300}), item("b", K::Text, {600, 0, 600, 300})},
         {},
         0},
        {"texts meet",
         {item("a", K::Text, {0, 0, 600, 300}), item("b", K::Text, {500, 100, 600, 300})},
         {},
         1},
        {"text under a picture",
         {item("a", K::Text, {0, 0, 600, 300}), item("p", K::Picture, {100, 100, 900, 900})},
         {},
         1},
        {"allowed pair",
         {item("a", K::Text, {0, 0, 600, 300}), item("p", K::Picture, {100, 100, 900, 900})},
         {{"p", "a"}},
         0},
        {"pictures may overlap",
         {item("p", K::Picture, {0, 0, 600, 300}), item("q", K::Picture, {10, 10, 600, 300})},
         {},
         0},
        {"empty text",
         {item("a", K::Text, {0, 0, 600, 300}, ""), item("b", K::Text, {0, 0, 600, 300})},
         {},
         0},
        {"past the right edge", {item("a", K::Text, {6500, 0, 600, 300})}, {}, 1},
        {"past the bottom", {item("a", K::Text, {0, 11900, 600, 300})}, {}, 1},
        {"a picture may bleed off", {item("p", K::Picture, {-30, 0, 6800, 300})}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutProblems(c.layout, c.allowed).size(), c.problems)
            << layoutProblems(c.layout, c.allowed).join(u'\n').toStdString();
    }
}

// The checks see what a user sees: in the fixed places a long post runs under the attachment.
TEST(LayoutChecks, SeeALongPostUnderTheAttachmentInFixedPlaces) {
    const PictureFiles files;
    Composition input = validFeedInput(files);
    input.set(kPlacementField, kFixedPlacement);
    input.set(QStringLiteral("text"),
              QStringLiteral("周末和朋友去了西湖边的小餐馆，味道真的很不错，"
                             "推荐给大家！下次还要再去，顺便看看日落。"));
    Canvas canvas;
    const ComposeResult result = renderScreen(screen("moments-feed"), input, canvas);
    ASSERT_TRUE(result.ok());
    const QStringList problems = layoutProblems(result.layout, {{"cover", "name"}});
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("text ")));
    EXPECT_TRUE(problems[0].contains(QStringLiteral("overlaps attachment")));
}

} // namespace
