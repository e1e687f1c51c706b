// A large picture's bands are compressed on several threads: the file must be the one a single
// thread writes, with or without the template's bands reused.

#include "png_encoder.h"

#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

/// A 3x screen whose rows all differ from `base` in a noisy stripe, so that every band is
/// compressed anew and the picture is large enough to be shared out.
QImage changedEverywhere(const QImage& base) {
    QImage image = base.copy();
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 100; x < 400; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

TEST(PngBands, ManyThreadsWriteTheFileOneThreadWrites) {
    QImage base(1350, 2400, QImage::Format_RGB32);
    base.fill(QColor(236, 236, 236));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < base.width(); ++x)
            base.setPixel(x, y, qRgb(x % 256, y % 256, 40));
    const QImage everywhere = changedEverywhere(base);
    QImage someBands = base.copy();
    for (int y = 1000; y < 1100; ++y)
        someBands.setPixel(y, y, qRgb(255, 0, 0));

    const struct {
        const char* name;
        const QImage* picture;
        const QImage* reference;
    } cases[] = {
        {"every band changed, no template", &everywhere, nullptr},
        {"every band changed, template", &everywhere, &base},
        {"a few bands changed, template", &someBands, &base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPngBandThreads(1);
        const QByteArray single = encodePng(*c.picture, {}, c.reference);
        setPngBandThreads(4);
        const QByteArray shared = encodePng(*c.picture, {}, c.reference);
        EXPECT_EQ(shared, single);
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(shared, "PNG"));
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), *c.picture);
    }
}

} // namespace
