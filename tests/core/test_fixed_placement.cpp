// The fixed places draw what they drew before the placement choice existed: realistic pages,
// long names and posts included, against the pictures an earlier release made of them.

#include "artwork.h"
#include "canvas.h"
#include "composition_fields.h"
#include "screen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

// Replays recorded pages through the composers and compares the result with stored pictures. The
// cases come from a JSON file; each names a screen, a scale and its fields, whose picture names
// are first turned into paths in the data folder. The fields then pass through setJsonFields, the
// defaults and renderScreen, and the canvas is compared pixel by pixel with the expected file of
// the same name.
const QString kData = QStringLiteral(PICTAVO_SOURCE_DIR "/tests/data/fixed_placement");

/// `value` with every picture name made a path into the pictures folder.
QJsonValue withPicturePaths(const QJsonValue& value) {
    // Any string ending in .png counts as a picture name, so a plain text field with that ending
    // would be changed too.
    if (value.isString() && value.toString().endsWith(QLatin1String(".png")))
        return kData + QStringLiteral("/pictures/") + value.toString();
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& entry : value.toArray())
            array.append(withPicturePaths(entry));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // Assigning through the iterator replaces the value inside the local copy; the caller's
        // value stays as it was.
        for (auto it = object.begin(); it != object.end(); ++it)
            *it = withPicturePaths(*it);
        return object;
    }
    return value;
}

QJsonArray cases() {
    QFile file(kData + QStringLiteral("/cases.json"));
    // A file that cannot be opened gives an empty list, which the minimum number of cases in the
    // test turns into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

TEST(FixedPlacement, DrawsWhatEarlierReleasesDrewPixelForPixel) {
    const QJsonArray all = cases();
    ASSERT_GE(all.size(), 7);
    QStringList screensSeen;
    for (const QJsonValue& value : all) {
        const QJsonObject c = value.toObject();
        const QString name = c.value(QStringLiteral("name")).toString();
        SCOPED_TRACE(name.toStdString());
        const ScreenDef* screen = findScreen(c.value(QStringLiteral("screen")).toString());
        ASSERT_NE(screen, nullptr);
        screensSeen << screen->id;
        const int scale = c.value(QStringLiteral("scale")).toInt();

        Composition given(screen->id);
        QJsonObject fields = withPicturePaths(c.value(QStringLiteral("fields"))).toObject();
        // Inserted last, so it replaces a placement that the case itself may carry.
        fields.insert(kPlacementField, kFixedPlacement);
        const FieldOutcome set = setJsonFields(given, *screen, fields);
        ASSERT_TRUE(set.ok()) << set.message.toStdString();
        Canvas canvas(templatePicture(screen->templateName, scale), scale);
        const ComposeResult result = renderScreen(*screen, screen->withDefaults(given), canvas);
        ASSERT_TRUE(result.ok()) << result.prompt.toStdString();
        ASSERT_TRUE(result.unreadableFiles.isEmpty());

        const QImage expected(kData + QStringLiteral("/expected/%1.png").arg(name));
        ASSERT_FALSE(expected.isNull());
        // Both sides are brought to one format, so a difference in how the pixels are stored does
        // not count.
        const QImage drawn = canvas.Image().convertToFormat(QImage::Format_ARGB32);
        const QImage wanted = expected.convertToFormat(QImage::Format_ARGB32);
        // Has to hold before the loop, which reads both pictures at the same coordinates.
        ASSERT_EQ(drawn.size(), wanted.size());
        // Each comparison adds 0 or 1, so a failure reports one total instead of a message per
        // pixel.
        qsizetype differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != wanted.pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels that differ from expected/" << name.toStdString()
                                << ".png";
    }
    // Every screen that has fixed places is among the cases.
    for (const ScreenDef& screen : allScreens())
        if (screen.id != u"chat")
            EXPECT_TRUE(screensSeen.contains(screen.id)) << screen.id.toStdString();
}

} // namespace
