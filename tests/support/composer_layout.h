#pragma once

// Checks for composer tests: where drawn texts may put ink, and rendering a screen with
// hostile field values. Header-only so that each test file can use it directly.

#include "canvas.h"
#include "screen.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

namespace pictavo::test {

/// One text as a screen should draw it: its top-left corner in twips, font and colour.
struct TextSpot {
    QString text;
    double x = 0;
    double y = 0;
    double points = 9;
    QColor color = Qt::white;
    bool bold = false;
    QString face = QStringLiteral("微软雅黑");
};

inline void applyFont(Canvas& canvas, const TextSpot& spot) {
    canvas.ForeColor = spot.color;
    canvas.FontBold = spot.bold;
    canvas.FontSize = spot.points;
    canvas.FontName = spot.face;
}

/// Width in twips that the text takes in its font.
inline double spotWidth(const TextSpot& spot) {
    Canvas canvas;
    applyFont(canvas, spot);
    return canvas.TextWidth(spot.text);
}

/// Height in twips of one line in the text's font.
inline double spotLineHeight(const TextSpot& spot) {
    Canvas canvas;
    applyFont(canvas, spot);
    return canvas.TextHeight();
}

/// `bare` with nothing but this one text on it.
inline QImage textAlone(const QImage& bare, const TextSpot& spot) {
    Canvas canvas(bare);
    applyFont(canvas, spot);
    canvas.CurrentX = spot.x;
    canvas.CurrentY = spot.y;
    canvas.Print(spot.text);
    return canvas.Image();
}

/// Bounding box of the pixels that differ between `before` and `after` inside `within`.
inline QRect changedBoxWithin(const QImage& before, const QImage& after, QRect within) {
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    within &= a.rect();
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

/// Each text in `after` looks, pixel for pixel, as it does drawn alone on `bare` at its spot in
/// its font and colour (so position, size, weight and colour are right), and nothing changed
/// outside the texts and the given picture boxes.
inline void expectLayout(const QImage& bare, const QImage& after, const QList<TextSpot>& texts,
                         const QList<QRect>& pictures = {}) {
    const QImage base = bare.convertToFormat(QImage::Format_RGB32);
    const QImage drawn = after.convertToFormat(QImage::Format_RGB32);
    QList<QImage> alone;
    QList<QRect> inks;
    for (const TextSpot& spot : texts) {
        alone << textAlone(base, spot);
        inks << changedBox(base, alone.back());
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const std::string name = texts[i].text.left(30).toStdString();
        if (inks[i].isEmpty()) {
            ADD_FAILURE() << "\"" << name << "\" does not show on this template";
            continue;
        }
        int wrong = 0;
        const QRect around = inks[i].adjusted(-2, -2, 2, 2) & base.rect();
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                bool other = false;
                for (qsizetype j = 0; j < texts.size(); ++j)
                    other = other || (j != i && inks[j].contains(x, y));
                if (other)
                    continue;
                if (drawn.pixel(x, y) != alone[i].pixel(x, y))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "\"" << name << "\" at (" << texts[i].x << ", " << texts[i].y
                            << ") differs from the text drawn alone";
    }
    QList<QRect> allowed = pictures + inks;
    const QRect changed = changedBox(base, drawn);
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x) {
            if (base.pixel(x, y) == drawn.pixel(x, y))
                continue;
            const bool inside = std::any_of(allowed.begin(), allowed.end(),
                                            [&](const QRect& r) { return r.contains(x, y); });
            if (!inside) {
                ADD_FAILURE() << "stray ink at " << x << "," << y;
                return;
            }
        }
}

/// A one-colour template, so that every drawn pixel shows as a change.
inline QImage plainTemplate(QColor color = QColor(128, 128, 128)) {
    return solidPicture(color, kCanvasWidthPx, kCanvasHeightPx);
}

/// The registered screen `id`.
inline const ScreenDef& screenNamed(const char* id) {
    const ScreenDef* found = findScreen(QString::fromUtf8(id));
    EXPECT_NE(found, nullptr) << id;
    return *found;
}

/// One row of a screen's table of checks: fields laid over a valid input, and the prompt that
/// the first failing check gives (empty: every check passes).
struct CheckCase {
    std::vector<std::pair<const char*, const char*>> fields;
    const char* prompt;
};

/// Names a row by the fields it changes, e.g. `partner="" amount=abc time=" "`.
inline void PrintTo(const CheckCase& row, std::ostream* out) {
    const char* separator = "";
    for (const auto& [name, value] : row.fields) {
        const bool quoted = !*value || std::string_view(value).find(' ') != std::string_view::npos;
        *out << separator << name << '=' << (quoted ? "\"" : "") << value << (quoted ? "\"" : "");
        separator = " ";
    }
}

/// Renders `valid` with the row's fields laid over it onto a canvas that already shows a
/// picture: the prompt must be the row's, and a failed check must leave the canvas untouched.
inline void expectCheckRow(const ScreenDef& screen, Composition valid, const CheckCase& row) {
    for (const auto& [name, value] : row.fields)
        valid.set(QString::fromUtf8(name), QString::fromUtf8(value));
    Canvas canvas(plainTemplate());
    canvas.Print(QStringLiteral("earlier picture"));
    const QImage earlier = canvas.Image();
    const ComposeResult result = renderScreen(screen, valid, canvas);
    EXPECT_EQ(result.prompt, QString::fromUtf8(row.prompt));
    if (!result.ok())
        EXPECT_EQ(canvas.Image(), earlier);
}

/// Picture files that no loader should trust: empty, cut short, text under a picture name, a
/// header claiming 100000 x 100000 pixels, missing, a folder.
inline QStringList hostilePictureFiles(const QTemporaryDir& dir) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        solidPicture(Qt::red, 64, 64).save(&buffer, "PNG");
    }
    // A PNG signature and an IHDR chunk with a correct checksum, but no pixel data.
    QByteArray ihdr("IHDR");
    char dims[13] = {};
    qToBigEndian<quint32>(100000, dims);
    qToBigEndian<quint32>(100000, dims + 4);
    dims[8] = 8; // bit depth
    dims[9] = 6; // RGBA
    ihdr.append(dims, 13);
    quint32 crc = 0xffffffffu;
    for (const char c : ihdr) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    QByteArray huge("\x89PNG\r\n\x1a\n", 8);
    char word[4];
    qToBigEndian<quint32>(13, word);
    huge.append(word, 4).append(ihdr);
    qToBigEndian<quint32>(crc, word);
    huge.append(word, 4);

    return {writeBytes(dir, QStringLiteral("empty.png"), {}),
            writeBytes(dir, QStringLiteral("cut.png"), png.left(png.size() / 2)),
            writeBytes(dir, QStringLiteral("notes.jpg"), "just some text, not a picture\n"),
            writeBytes(dir, QStringLiteral("huge.png"), huge),
            dir.filePath(QStringLiteral("missing.jpg")),
            dir.path()};
}

/// Field texts that must neither crash nor hang a composer: absurd numbers, overflow, very long
/// texts, control characters, emoji and lone surrogates.
inline QStringList hostileTexts() {
    QString mixed;
    for (int i = 0; i < 10000; ++i)
        mixed += (i % 3 == 0) ? QChar(u'畅') : QChar(u'9');
    QString lone = QStringLiteral("a");
    lone += QChar(0xD800);
    lone += QStringLiteral("b");
    lone += QChar(0xDC00);
    return {QStringLiteral("1e300"),
            QStringLiteral("-1e300"),
            QStringLiteral("nan"),
            QStringLiteral("inf"),
            QStringLiteral("1e309"),
            QStringLiteral("-5"),
            QStringLiteral("-1e-300"),
            QString(),
            QStringLiteral(" "),
            QString(10000, QChar(u'1')),
            mixed,
            QStringLiteral("\x01\x02\t\n\r\x1b\x7f"),
            QStringLiteral("🧧😀👍🏽"),
            lone,
            QStringLiteral("１２"),
            QStringLiteral("1.2.3e")};
}

/// Renders `screen` once per field and hostile value, starting from `valid` (fields that draw).
/// Every run must end with either a drawn picture or one of `prompts`; an unreadable picture
/// file must be reported while the rest is still drawn.
inline void renderWithHostileValues(const ScreenDef& screen, const Composition& valid,
                                    const QStringList& prompts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = hostilePictureFiles(dir);
    Canvas canvas(plainTemplate());
    int runs = 0;
    for (const FieldDef& field : shownFields(screen)) {
        QStringList values = hostileTexts();
        if (field.kind == FieldKind::Picture)
            values += files;
        for (const QString& value : values) {
            Composition input = valid;
            input.set(field.name, value);
            const ComposeResult result = renderScreen(screen, input, canvas);
            ++runs;
            const std::string what =
                field.name.toStdString() + " = " + value.left(20).toStdString();
            // Every screen refuses a battery or signal level it can't draw.
            const bool expectedPrompt =
                prompts.contains(result.prompt) ||
                (field.name == kBatteryField && result.prompt == kBatteryPrompt) ||
                (field.name == kSignalField && result.prompt == kSignalPrompt) ||
                (field.name == kPlacementField && result.prompt == kPlacementPrompt);
            EXPECT_TRUE(result.ok() || expectedPrompt)
                << what << ": " << result.prompt.toStdString();
            EXPECT_EQ(canvas.Image().size(), QSize(kCanvasWidthPx, kCanvasHeightPx)) << what;
            // An empty picture field that the screen does not need draws without it.
            if (result.ok() && field.kind == FieldKind::Picture)
                EXPECT_EQ(result.unreadableFiles,
                          value.isEmpty() ? QStringList{} : QStringList{value})
                    << what;
        }
    }
    EXPECT_GT(runs, 0);
}

} // namespace pictavo::test
