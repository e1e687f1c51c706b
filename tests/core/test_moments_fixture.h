#pragma once

// Shared by the Moments page tests: solid-colour picture files, a valid set of fields for each
// page and small helpers to find what a run drew.

#include "artwork.h"
#include "screen.h"
#include "test_pictures.h"

#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace pictavo::test::moments {

// Saturated colours that the templates do not use, so a solid picture can be found by colour.
inline const QColor kAvatarColor(255, 0, 255);
inline const QColor kAttachmentColor(0, 0, 255);
inline const QColor kCoverColor(0, 255, 0);
inline const std::array<QColor, 8> kBoxColors = {
    QColor(255, 0, 128), QColor(0, 255, 255), QColor(255, 255, 0), QColor(128, 0, 255),
    QColor(0, 128, 0),   QColor(255, 128, 0), QColor(0, 0, 128),   QColor(128, 255, 0)};

/// Picture files of one colour each, in a temporary directory.
struct PictureFiles {
    QTemporaryDir dir;
    QString avatar = writePicture(dir, QStringLiteral("avatar.png"), solidPicture(kAvatarColor));
    QString attachment =
        writePicture(dir, QStringLiteral("photo.png"), solidPicture(kAttachmentColor, 90, 60));
    QString cover = writePicture(dir, QStringLiteral("cover.bmp"), solidPicture(kCoverColor));
    std::array<QString, 8> boxes = [this] {
        std::array<QString, 8> paths;
        for (std::size_t i = 0; i < paths.size(); ++i)
            paths[i] = writePicture(dir, QStringLiteral("box%1.png").arg(i),
                                    solidPicture(kBoxColors[i], 40, 40));
        return paths;
    }();
    QString notAPicture =
        writeBytes(dir, QStringLiteral("notes.jpg"), QByteArrayLiteral("just some text\n"));
};

inline const ScreenDef& screen(const char* id) {
    const ScreenDef* found = findScreen(QString::fromLatin1(id));
    if (!found)
        throw std::runtime_error(id);
    return *found;
}

/// A feed run that passes every check: the default fields with pictures and texts filled in.
/// Placed at the coordinates as typed: the pictures these tests pin.
inline Composition fixedPlaces() {
    return Composition({{kPlacementField, kFixedPlacement}});
}

inline Composition validFeedInput(const PictureFiles& files) {
    Composition input = screen("moments-feed").withDefaults(fixedPlaces());
    input.set(QStringLiteral("avatar"), files.avatar);
    input.set(QStringLiteral("name"), QStringLiteral("林小北"));
    input.set(QStringLiteral("attachment"), files.attachment);
    input.set(QStringLiteral("attachment_width"), QStringLiteral("3000"));
    input.set(QStringLiteral("attachment_height"), QStringLiteral("1500"));
    input.set(QStringLiteral("text"), QStringLiteral("今天天气真好"));
    return input;
}

/// A detail run that passes every check: the default fields with an avatar and a post text.
inline Composition validDetailInput(const PictureFiles& files) {
    Composition input = screen("moments-detail").withDefaults(fixedPlaces());
    input.set(QStringLiteral("avatar"), files.avatar);
    input.set(QStringLiteral("text"), QStringLiteral("周末去爬山"));
    return input;
}

/// Renders a screen on a fresh canvas with its template.
inline QImage render(const char* id, const Composition& input, ComposeResult* result = nullptr) {
    const ScreenDef& def = screen(id);
    Canvas canvas(templatePicture(def.templateName));
    const ComposeResult r = renderScreen(def, input, canvas);
    if (result)
        *result = r;
    return canvas.Image();
}

/// The bounding box of the pixels that differ between two pictures inside `area`.
inline QRect changedBoxWithin(const QImage& before, const QImage& after, const QRect& area) {
    const QRect box = changedBox(before.copy(area), after.copy(area));
    return box.isEmpty() ? QRect() : box.translated(area.topLeft());
}

/// The colour of the pixel in `area` that changed most between two pictures: where a solid
/// glyph is drawn, the text colour itself.
inline QColor strongestInk(const QImage& before, const QImage& after, const QRect& area) {
    QColor strongest;
    int most = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor a = before.pixelColor(x, y), b = after.pixelColor(x, y);
            const int change = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                               std::abs(a.blue() - b.blue());
            if (change > most) {
                most = change;
                strongest = b;
            }
        }
    return strongest;
}

/// Two colours are the same, give or take a little.
inline bool near(const QColor& p, const QColor& color, int tolerance = 6) {
    return std::abs(p.red() - color.red()) <= tolerance &&
           std::abs(p.green() - color.green()) <= tolerance &&
           std::abs(p.blue() - color.blue()) <= tolerance;
}

/// Twips to pixels, rounded down.
inline int px(double twips) {
    return static_cast<int>(twips / 15.0);
}

} // namespace pictavo::test::moments
