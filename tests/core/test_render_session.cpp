// A render session keeps its canvases from run to run; what it draws depends on the fields
// alone, never on the runs before.
#include "render_session.h"
#include "test_moments_fixture.h"

#include <functional>

namespace pictavo {
namespace {

using test::moments::PictureFiles;

struct SessionCase {
    const char* screen;
    std::function<Composition(const PictureFiles&)> valid;
    /// A field left not reading as a number, so that the composer keeps the canvas's state.
    const char* field;
    const char* value;
};

void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << c.screen << " " << c.field << "=" << c.value;
}

class SessionRuns : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionRuns, EqualFieldsGiveEqualPicturesWhateverWasDrawnBeforeAtEveryScale) {
    const SessionCase& c = GetParam();
    const PictureFiles files;
    const ScreenDef& screen = test::moments::screen(c.screen);
    Composition odd = c.valid(files);
    odd.set(QString::fromLatin1(c.field), QString::fromLatin1(c.value));
    RenderSession kept;
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        // A run that ends on another drawing state than a new canvas has.
        ASSERT_TRUE(kept.render(screen, c.valid(files), scale).ok());
        const Rendering again = kept.render(screen, odd, scale);
        ASSERT_TRUE(again.ok()) << again.result.prompt.toStdString();
        RenderSession fresh;
        const Rendering first = fresh.render(screen, odd, scale);
        ASSERT_TRUE(first.ok());
        EXPECT_EQ(again.picture->size(), canvasSizePx(scale));
        EXPECT_EQ(*again.picture, *first.picture) << "scale " << scale;
        EXPECT_EQ(again.result.layout.size(), first.result.layout.size());
        for (qsizetype i = 0; i < first.result.layout.size() && i < again.result.layout.size(); ++i)
            EXPECT_EQ(again.result.layout[i].twips, first.result.layout[i].twips)
                << first.result.layout[i].name.toStdString() << " scale " << scale;
        // The session's picture is its canvas's, kept until the next run there.
        EXPECT_EQ(again.picture, &kept.canvas(screen, scale).Image());
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SessionRuns,
    ::testing::Values(
        SessionCase{"moments-detail", test::moments::validDetailInput, "name_size", "abc"},
        SessionCase{"moments-feed", test::moments::validFeedInput, "name_size", "big"},
        SessionCase{"moments-feed", test::moments::validFeedInput, "name_x", "left"}));

TEST(RenderSessionCanvases, AFailedCheckKeepsTheLastPictureAndAReleasedCanvasStartsOver) {
    const PictureFiles files;
    const ScreenDef& detail = test::moments::screen("moments-detail");
    RenderSession session;
    const Rendering good = session.render(detail, test::moments::validDetailInput(files));
    ASSERT_TRUE(good.ok());
    const QImage shown = *good.picture;
    Composition refused = test::moments::validDetailInput(files);
    refused.set(QStringLiteral("name"), QString());
    const Rendering bad = session.render(detail, refused);
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.picture, nullptr);
    EXPECT_EQ(session.canvas(detail).Image(), shown);

    ASSERT_TRUE(session.render(detail, test::moments::validDetailInput(files), 2).ok());
    const QImage larger = session.canvas(detail, 2).Image();
    session.release(detail, 2);
    EXPECT_EQ(session.existingCanvas(detail, 2), nullptr);
    EXPECT_EQ(larger.size(), canvasSizePx(2));
    EXPECT_EQ(session.canvas(detail, 2).Image(), session.canvas(detail, 2).templatePicture());
}

} // namespace
} // namespace pictavo
