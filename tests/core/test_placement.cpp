#include "composition_file.h"
#include "screen.h"

#include <gtest/gtest.h>

using namespace pictavo;

namespace {

/// A screen of one coordinate field, whose default is a shift while it flows.
ScreenDef coordinateScreen() {
    ScreenDef screen;
    screen.id = QStringLiteral("test");
    FieldDef placement{kPlacementField, kFlowPlacement};
    FieldDef x{QStringLiteral("name_x"), QStringLiteral("2000"), FieldKind::Number};
    x.flowDefault = QStringLiteral("0");
    FieldDef name{QStringLiteral("name"), QStringLiteral("Lin")};
    screen.fields = {placement, x, name};
    return screen;
}

TEST(Placement, CoordinateDefaultsFollowThePlacement) {
    const ScreenDef screen = coordinateScreen();
    const struct {
        const char* placement; // null: not given
        const char* expectedX;
        Placement expected;
    } cases[] = {
        {nullptr, "0", Placement::Flow},
        {"flow", "0", Placement::Flow},
        {"", "0", Placement::Flow},
        {"fixed", "2000", Placement::Fixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement ? c.placement : "(not given)");
        Composition given;
        if (c.placement)
            given.set(kPlacementField, QString::fromLatin1(c.placement));
        const Composition merged = screen.withDefaults(given);
        EXPECT_EQ(merged.text(QStringLiteral("name_x")), QString::fromLatin1(c.expectedX));
        EXPECT_EQ(merged.text(QStringLiteral("name")), QStringLiteral("Lin"));
        EXPECT_EQ(placementOf(merged), c.expected);
    }
    // A coordinate given keeps its value in either placement.
    Composition given;
    given.set(QStringLiteral("name_x"), QStringLiteral("150"));
    EXPECT_EQ(screen.withDefaults(given).text(QStringLiteral("name_x")), QStringLiteral("150"));
}

TEST(Placement, EveryScreenHasItAndRefusesOtherValues) {
    for (const ScreenDef& screen : allScreens()) {
        SCOPED_TRACE(screen.id.toStdString());
        const FieldDef* field = findField(screen, kPlacementField);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->defaultValue, kFlowPlacement);
        Canvas canvas;
        Composition input = screen.withDefaults({});
        input.set(kPlacementField, QStringLiteral("Fixed"));
        EXPECT_EQ(renderScreen(screen, input, canvas).prompt, kPlacementPrompt);
    }
}

// Files from before the choice were made for the fixed places; today's files say which they
// take, and one that does not flows.
TEST(Placement, OlderFilesOpenFixedAndNewerOnesAsTheySay) {
    const struct {
        int version;
        const char* placement; // null: left out
        const char* opened;
    } cases[] = {
        {1, nullptr, "fixed"}, {2, nullptr, "fixed"}, {2, "flow", "flow"},
        {3, nullptr, ""},      {3, "fixed", "fixed"}, {3, "flow", "flow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        QByteArray fields = R"("name":"Lin")";
        if (c.placement)
            fields += QByteArray(R"(,"placement":")") + c.placement + '"';
        const QByteArray file = R"({"format":"pictavo-composition","version":)" +
                                QByteArray::number(c.version) +
                                R"(,"screen":"moments-feed","fields":{)" + fields + "}}";
        const CompositionRead read = parseComposition(file);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.state.text(kPlacementField), QString::fromLatin1(c.opened));
        EXPECT_EQ(placementOf(read.state),
                  QByteArray(c.opened) == "fixed" ? Placement::Fixed : Placement::Flow);
    }
}

} // namespace
