// What `pictavo-cli screens` tells a user about each field: a description in the user's words,
// never the window's control names or picker slots.

#include "screen.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using pictavo::allScreens;
using pictavo::FieldDef;
using pictavo::ScreenDef;

TEST(ScreenList, EveryFieldIsDescribedWithoutTheWindowsControlNames) {
    // Control names such as Text23, Image1, Command5 or Check2, array controls such as
    // plname(0), and the path slots the pickers store into.
    const QRegularExpression controlName(QStringLiteral(
        R"(\b(Text|Image|Command|Check|Frame|Label)\d+\b|\b[a-z]+\(\d+\)|slot|路径槽|twips)"));
    for (const ScreenDef& screen : allScreens())
        for (const FieldDef& field : screen.fields) {
            SCOPED_TRACE(qPrintable(screen.id + QLatin1Char(' ') + field.name));
            EXPECT_FALSE(field.description.trimmed().isEmpty());
            EXPECT_FALSE(controlName.match(field.description).hasMatch())
                << qPrintable(field.description);
        }
}

TEST(ScreenList, RepeatedFieldsTellTheirPlaceApart) {
    // The liker and comment fields come in numbered rows; each row's description must say
    // which one it is.
    for (const ScreenDef& screen : allScreens()) {
        QStringList seen;
        for (const FieldDef& field : screen.fields) {
            SCOPED_TRACE(qPrintable(screen.id + QLatin1Char(' ') + field.name));
            EXPECT_FALSE(seen.contains(field.description)) << qPrintable(field.description);
            seen << field.description;
        }
    }
}

} // namespace
