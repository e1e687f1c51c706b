// A canvas lays its texts out once and in its fonts' own faces; the glyphs, their places and the
// widths must be the very ones Qt's own layout and metrics give, on any thread.

#include "canvas.h"
#include "fonts.h"
#include "glyph_outlines.h"
#include "text_shaper.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <thread>

using namespace pictavo;

namespace {

QFont canvasFont(const char* face, double points, bool bold) {
    Canvas canvas;
    canvas.FontName = QString::fromUtf8(face);
    canvas.FontSize = points;
    canvas.FontBold = bold;
    return canvas.currentFont();
}

QImage pictureAtDpi(int dotsPerMeter) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    return picture;
}

/// Qt's own answer, as the canvas drew before it kept anything.
ShapedLine qtLayout(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    const QTextLine line = layOutOneLine(layout);
    ShapedLine shaped;
    shaped.valid = line.isValid();
    shaped.advance = QFontMetricsF(font, device).horizontalAdvance(text);
    if (shaped.valid) {
        shaped.ascent = line.ascent();
        shaped.runs = line.glyphRuns();
    }
    return shaped;
}

/// Describes the differences between two layouts; empty when they are alike.
std::string differences(const ShapedLine& expected, const ShapedLine& actual) {
    std::string found;
    const auto note = [&](const std::string& what) { found += what + "; "; };
    if (expected.valid != actual.valid)
        note("line made");
    if (expected.advance != actual.advance)
        note("advance " + std::to_string(expected.advance) + " vs " +
             std::to_string(actual.advance));
    if (expected.ascent != actual.ascent)
        note("ascent");
    if (expected.runs.size() != actual.runs.size())
        return found + "run count " + std::to_string(expected.runs.size()) + " vs " +
               std::to_string(actual.runs.size());
    for (qsizetype i = 0; i < expected.runs.size(); ++i) {
        const QGlyphRun& e = expected.runs[i];
        const QGlyphRun& a = actual.runs[i];
        const std::string run = "run " + std::to_string(i) + ": ";
        if (e.glyphIndexes() != a.glyphIndexes())
            note(run + "glyphs");
        if (e.positions() != a.positions())
            note(run + "positions");
        if (e.rawFont().pixelSize() != a.rawFont().pixelSize())
            note(run + "pixel size");
        const auto ef = faceFileOf(e.rawFont()), af = faceFileOf(a.rawFont());
        if (!ef || !af || ef->path != af->path || ef->index != af->index)
            note(run + "face file");
    }
    return found;
}

struct ShapingCase {
    const char* what;
    const char* text;
    const char* face;
    double points;
    bool bold;
    int dotsPerMeter;
};

const ShapingCase kCases[] = {
    {"an amount", "￥1,234.50", "微软雅黑", 35, false, kDotsPerMeter96Dpi},
    {"Chinese with Latin", "转账给 Alice（AV To.）", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"kerned Latin", "AVAWAY Tower To Ta Yo", "微软雅黑", 14, true, kDotsPerMeter96Dpi},
    {"the thin face", "方正纤黑 12:34", "方正正纤黑简体", 12, false, kDotsPerMeter96Dpi},
    {"spaces at both ends", "  留白  ", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"a tab", "a\tb", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"a line break", "上一行\n下一行", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"Qt's variant mark", "长文本\u009c短", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"a combining mark", "cafe\u0301", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"a script the face lacks", "مرحبا שלום", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"an emoji", "好😀", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"nothing", "", "微软雅黑", 9, false, kDotsPerMeter96Dpi},
    {"twice the resolution", "￥88.00 AV", "微软雅黑", 9, false, 2 * kDotsPerMeter96Dpi},
};

/// Every case through one shaper, twice (laid out, then kept), against Qt's own layout; the
/// differences found, one line per case.
std::string shapeEveryCase() {
    std::string found;
    TextShaper shaper;
    for (int round = 0; round < 2; ++round)
        for (const ShapingCase& c : kCases) {
            QImage device = pictureAtDpi(c.dotsPerMeter);
            const QFont font = canvasFont(c.face, c.points, c.bold);
            const QString text = QString::fromUtf8(c.text);
            const std::string diff =
                differences(qtLayout(text, font, &device), shaper.line(text, font, &device));
            if (!diff.empty())
                found +=
                    std::string(c.what) + " (round " + std::to_string(round) + "): " + diff + "\n";
            if (shaper.maxWidth(font, &device) != QFontMetricsF(font, &device).maxWidth())
                found += std::string(c.what) + ": widest glyph\n";
        }
    return found;
}

TEST(TextShaper, LaysOutAsQtDoesOnTheApplicationThread) {
    EXPECT_EQ(shapeEveryCase(), "");
}

TEST(TextShaper, LaysOutAsQtDoesOnAThreadOfItsOwn) {
    std::string found = "not run";
    std::thread worker([&] { found = shapeEveryCase(); });
    worker.join();
    EXPECT_EQ(found, "");
}

TEST(TextShaper, MeasuresEmojiAndTextAsTextAdvanceDoes) {
    const QImage device = pictureAtDpi(kDotsPerMeter96Dpi);
    const QFont font = canvasFont("微软雅黑", 11, false);
    TextShaper shaper;
    for (const char* text : {"说😀好 AV", "“引号”…", "👍🏽👨‍👩‍👧", "纯文本"}) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(shaper.advance(s, font, &device), textAdvance(s, font, &device)) << text;
        EXPECT_EQ(shaper.runs(s, font, &device), splitEmojiRuns(s, font)) << text;
    }
}

} // namespace
