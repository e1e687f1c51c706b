// Threads that look up a font another thread has already found open its face file themselves,
// before Qt's lookup (which holds the font database's lock) begins; the faces they get are Qt's
// own and stay usable after the lookup.

#include "canvas.h"
#include "face_opening.h"

#include <QFile>
#include <QImage>
#include <QRawFont>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace pictavo;

namespace {

QFont canvasFont(double points, bool bold) {
    Canvas canvas;
    canvas.FontSize = points;
    canvas.FontBold = bold;
    return canvas.currentFont();
}

/// How many font files the process has mapped: FreeType maps a face's file when it opens it.
int mappedFontFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray& line : maps.readAll().split('\n'))
        for (const char* ending : {".ttc", ".ttf", ".otf", ".otc"})
            if (line.trimmed().toLower().endsWith(ending))
                ++count;
    return count;
}

/// What a face draws for a mixed text: its glyphs, their advances and the first glyph's
/// picture, which FreeType renders from the open face.
struct FaceFacts {
    QString family;
    QList<quint32> glyphs;
    QList<QPointF> advances;
    QImage firstGlyph;
    bool operator==(const FaceFacts&) const = default;
};

FaceFacts factsOf(const QRawFont& face) {
    FaceFacts facts;
    facts.family = face.familyName();
    facts.glyphs = face.glyphIndexesForString(QStringLiteral("畅聊 Pay ￥1,000.00"));
    facts.advances = face.advancesForGlyphIndexes(facts.glyphs);
    if (!facts.glyphs.isEmpty())
        facts.firstGlyph = face.alphaMapForGlyph(facts.glyphs.first(), QRawFont::PixelAntialiasing);
    return facts;
}

} // namespace

TEST(FaceOpening, ALaterThreadHasTheFaceOpenBeforeQtLooksItUp) {
    const QFont font = canvasFont(13.5, false);
    ASSERT_TRUE(rawFontOf(font).isValid()); // found here, so the thread below is told the file

    int before = 0, atLookUp = 0;
    std::thread fresh([&] {
        before = mappedFontFiles();
        const QRawFont face = rawFontOf(font, [&](const QFont& wanted) {
            atLookUp = mappedFontFiles();
            return QRawFont::fromFont(wanted);
        });
        EXPECT_TRUE(face.isValid());
    });
    fresh.join();
    ASSERT_GE(before, 0);
    EXPECT_EQ(atLookUp, before + 1) << "the new thread's face is opened inside Qt's lookup";
}

TEST(FaceOpening, FacesLookedUpOnManyThreadsAtOnceAreQtsOwnAndStayUsable) {
    const struct {
        const char* what;
        QFont font;
    } cases[] = {
        {"regular", canvasFont(17.25, false)},
        {"bold", canvasFont(17.25, true)},
        {"a family that is not installed", QFont(QStringLiteral("No Such Family Pictavo"), 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr int kThreads = 8;
        std::vector<FaceFacts> found(kThreads);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                const QRawFont face = rawFontOf(c.font);
                // Qt's own lookup on the same thread, for what the thread should have got.
                EXPECT_EQ(factsOf(face), factsOf(QRawFont::fromFont(c.font)));
                found[i] = factsOf(face);
            });
        for (std::thread& thread : threads)
            thread.join();
        const FaceFacts expected = factsOf(QRawFont::fromFont(c.font));
        EXPECT_FALSE(expected.glyphs.isEmpty());
        for (const FaceFacts& facts : found)
            EXPECT_EQ(facts, expected);
    }
}

TEST(FaceOpening, AFirstLookupThatFailsLeavesNoThreadWaiting) {
    const QFont font = canvasFont(21.75, false); // a size no other test looks up
    std::atomic<bool> finderEntered = false;
    std::thread finder([&] {
        EXPECT_THROW(rawFontOf(font,
                               [&](const QFont&) -> QRawFont {
                                   finderEntered = true;
                                   // Long enough for the second thread to come and wait.
                                   std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                   throw std::runtime_error("lookup failed");
                               }),
                     std::runtime_error);
    });
    while (!finderEntered)
        std::this_thread::yield();
    bool secondFound = false; // a face belongs to its thread: looked at there
    std::thread waiter([&] { secondFound = rawFontOf(font).isValid(); });
    waiter.join();
    finder.join();
    EXPECT_TRUE(secondFound);
}
