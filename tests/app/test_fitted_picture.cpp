#include "fitted_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

QImage busyPicture(QSize size, int seed, QImage::Format format = QImage::Format_RGB32) {
    QImage picture(size, format);
    const bool alpha = picture.hasAlphaChannel();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y,
                             qPremultiply(qRgba((x * 7 + y + seed) % 256, (y * 3 + seed) % 256,
                                                (x ^ y) % 256, alpha ? (x + 2 * y) % 256 : 255)));
    return picture;
}

/// The area-weighted mean of the source pixels under output pixel (i, j), in doubles.
double meanChannel(const QImage& source, QSize size, int i, int j, int shift) {
    const double sx = double(source.width()) / size.width();
    const double sy = double(source.height()) / size.height();
    double total = 0;
    for (int y = int(j * sy); y < std::min(source.height(), int(std::ceil((j + 1) * sy))); ++y) {
        const double h = std::min(y + 1.0, (j + 1) * sy) - std::max<double>(y, j * sy);
        for (int x = int(i * sx); x < std::min(source.width(), int(std::ceil((i + 1) * sx))); ++x) {
            const double w = std::min(x + 1.0, (i + 1) * sx) - std::max<double>(x, i * sx);
            total += w * h * ((source.pixel(x, y) >> shift) & 0xff);
        }
    }
    return total / (sx * sy);
}

int largestError(const QImage& source, const QImage& fitted) {
    int largest = 0;
    for (int j = 0; j < fitted.height(); ++j)
        for (int i = 0; i < fitted.width(); ++i)
            for (int shift : {0, 8, 16, 24}) {
                const int have = int((fitted.pixel(i, j) >> shift) & 0xff);
                const double want = meanChannel(source, fitted.size(), i, j, shift);
                largest = std::max(largest, int(std::ceil(std::abs(have - want) - 0.5)));
            }
    return largest;
}

struct Case {
    const char* what;
    QSize from, to;
};

const Case kCases[] = {
    {"the window's usual fit", {450, 800}, {305, 541}},
    {"a pixel less each way", {450, 800}, {449, 799}},
    {"exactly half", {450, 800}, {225, 400}},
    {"a tenth", {450, 800}, {45, 80}},
    {"unequal factors", {900, 1600}, {301, 1203}},
};

// Each output pixel is the mean of what it covers, to within one step of rounding.
TEST(FittedPicture, EachPixelIsTheMeanOfWhatItCovers) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const QImage source = busyPicture(c.from, 1);
        FittedPicture fitter;
        const QImage fitted = fitter.fitted(source, c.to);
        ASSERT_EQ(fitted.size(), c.to);
        EXPECT_LE(largestError(source, fitted), 1);

        // A flat colour stays exactly that colour: white stays white.
        QImage flat(c.from, QImage::Format_RGB32);
        flat.fill(qRgb(255, 255, 255));
        QImage white(c.to, QImage::Format_RGB32);
        white.fill(qRgb(255, 255, 255));
        EXPECT_EQ(FittedPicture().fitted(flat, c.to), white);
    }
}

// What changed is shrunk again, and the result is the picture a fresh shrink gives: for a change
// in a box, at any edge, in two places, everywhere, and for no change at all.
TEST(FittedPicture, ShrinkingWhatChangedEqualsShrinkingAfresh) {
    const QSize from(450, 800), to(305, 541);
    const QImage first = busyPicture(from, 1);
    const struct {
        const char* what;
        QRect changed, alsoChanged;
    } changes[] = {
        {"a text's band", {100, 300, 200, 37}}, {"the top row", {0, 0, 450, 1}},
        {"the bottom rows", {10, 797, 5, 3}},   {"a single pixel", {449, 401, 1, 1}},
        {"everything", {0, 0, 450, 800}},       {"nothing", {}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        FittedPicture fitter;
        fitter.fitted(first, to);
        QImage second = first.copy();
        if (!change.changed.isEmpty()) {
            QPainter painter(&second);
            painter.fillRect(change.changed, QColor(10, 200, 90));
            painter.fillRect(change.alsoChanged, QColor(250, 20, 90));
        }
        const QImage incremental = fitter.fitted(second, to);
        EXPECT_EQ(incremental, FittedPicture().fitted(second, to));
        // And back: the kept rows of the second picture do not leak into the first.
        EXPECT_EQ(fitter.fitted(first, to), FittedPicture().fitted(first, to));
    }
}

// Premultiplied pictures stay premultiplied; cases this class does not handle give a null
// picture, for the caller to scale.
TEST(FittedPicture, KeepsPremultipliedColoursAndDeclinesWhatItDoesNotHandle) {
    const QImage translucent = busyPicture({450, 800}, 3, QImage::Format_ARGB32_Premultiplied);
    const QImage fitted = FittedPicture().fitted(translucent, {305, 541});
    ASSERT_FALSE(fitted.isNull());
    EXPECT_LE(largestError(translucent, fitted), 1);
    for (int y = 0; y < fitted.height(); ++y)
        for (int x = 0; x < fitted.width(); ++x) {
            const QRgb p = fitted.pixel(x, y);
            ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << x << "," << y;
        }

    FittedPicture fitter;
    EXPECT_TRUE(fitter.fitted(busyPicture({450, 800}, 1), {451, 600}).isNull()) << "grown";
    EXPECT_TRUE(
        fitter.fitted(busyPicture({450, 800}, 1, QImage::Format_ARGB32), {305, 541}).isNull())
        << "not premultiplied";
    EXPECT_TRUE(fitter.fitted(QImage(), {305, 541}).isNull());
}

} // namespace
