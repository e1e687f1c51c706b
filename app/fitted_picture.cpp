/*
 * Shrinks a picture by area averaging in whole-number arithmetic and, when the next picture has
 * the same size and format, works out again only the output pixels a change reaches. fitted()
 * chooses between the full and the partial pass: it compares source_ with the new picture, maps
 * the changed box through columns_ and rows_, and hands the result to shrink(). The two span lists
 * fit one pair of sizes and are replaced together with fitted_ when the shape changes.
 */
#include "fitted_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pictavo {

namespace {

constexpr int kWeightBits = 12;
constexpr int kWeightOne = 1 << kWeightBits;

// Both formats keep a pixel in 32 bits with the channels in the same places, so rows can be read
// as quint32. Averaging the channels separately is right for premultiplied colours; with straight
// alpha, transparent pixels would tint the result.
bool handledFormat(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

/// The smallest box outside which the two pictures of one size and format are alike; empty when
/// they are alike everywhere.
QRect changedBox(const QImage& before, const QImage& after) {
    const int width = after.width();
    const auto rowBytes = static_cast<size_t>(width) * 4;
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const auto* was = reinterpret_cast<const quint32*>(before.constScanLine(y));
        const auto* is = reinterpret_cast<const quint32*>(after.constScanLine(y));
        if (std::memcmp(was, is, rowBytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Each scan ends at the edge found so far, as a difference further in cannot widen the
        // box.
        int x = 0;
        while (x < left && was[x] == is[x])
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && was[x] == is[x])
            --x;
        right = std::max(right, x);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

/// The output pixels whose spans reach into source pixels first to last.
std::pair<int, int> reaching(const QList<FittedPicture::Span>& spans, int first, int last) {
    // The spans are tested against the range rather than computed from it, because neighbours may
    // share a source pixel, and a change there reaches both.
    int from = int(spans.size()), to = -1;
    for (int i = 0; i < spans.size(); ++i) {
        const FittedPicture::Span& span = spans[i];
        if (span.first <= last && span.first + int(span.weights.size()) - 1 >= first) {
            from = std::min(from, i);
            to = i;
        }
    }
    return {from, to};
}

} // namespace

// From 5 pixels to 2 the step is 2.5. Output pixel 0 covers source pixels 0 to 2 with weights
// 1638, 1638 and 819; they sum to 4095, so the first largest becomes 1639. Output pixel 1 starts
// in the shared source pixel 2 and gets 819, 1639 and 1638.
QList<FittedPicture::Span> FittedPicture::spans(int from, int to) {
    // Output pixel i covers source [i * step, (i + 1) * step).
    const double step = double(from) / to;
    QList<Span> spans(to);
    for (int i = 0; i < to; ++i) {
        const double begin = i * step, end = std::min<double>(from, (i + 1) * step);
        Span& span = spans[i];
        span.first = std::min(from - 1, static_cast<int>(begin));
        const int last =
            std::max(span.first, std::min(from - 1, static_cast<int>(std::ceil(end)) - 1));
        int total = 0, largest = 0;
        for (int x = span.first; x <= last; ++x) {
            const double cover = std::min<double>(x + 1, end) - std::max<double>(x, begin);
            const auto weight = static_cast<quint16>(std::lround(cover / step * kWeightOne));
            span.weights.append(weight);
            total += weight;
            if (weight > span.weights[largest])
                largest = int(span.weights.size()) - 1;
        }
        // Rounding must not brighten or darken: the weights sum to one exactly.
        span.weights[largest] = static_cast<quint16>(span.weights[largest] + kWeightOne - total);
    }
    return spans;
}

void FittedPicture::shrink(const QRect& box) {
    const int firstRow = box.top(), lastRow = box.bottom();
    const int firstColumn = box.left(), width = box.width();
    sums_.resize(qsizetype(width) * 4);
    quint32* const sums = sums_.data();
    const Span* const columns = columns_.constData();
    for (int row = firstRow; row <= lastRow; ++row) {
        std::fill(sums, sums + qsizetype(width) * 4, 0u);
        const Span& down = rows_.at(row);
        for (qsizetype k = 0; k < down.weights.size(); ++k) {
            const auto* in =
                reinterpret_cast<const quint32*>(source_.constScanLine(down.first + int(k)));
            const quint32 wy = down.weights.at(k);
            for (int i = 0; i < width; ++i) {
                const Span& across = columns[firstColumn + i];
                const quint16* weights = across.weights.constData();
                const quint32* pixel = in + across.first;
                // Across first, to 16 bits a channel; then down, to 32.
                quint32 b = 0, g = 0, r = 0, a = 0;
                for (qsizetype n = 0, taps = across.weights.size(); n < taps; ++n) {
                    const quint32 p = pixel[n], w = weights[n];
                    b += (p & 0xff) * w;
                    g += ((p >> 8) & 0xff) * w;
                    r += ((p >> 16) & 0xff) * w;
                    a += (p >> 24) * w;
                }
                // A channel of 255 comes out of the row as 255 * 4096 = 1044480, is 65280 after
                // the shift, and sums to 267386880 over the weights down.
                quint32* sum = sums + qsizetype(i) * 4;
                sum[0] += (b >> 4) * wy;
                sum[1] += (g >> 4) * wy;
                sum[2] += (r >> 4) * wy;
                sum[3] += (a >> 4) * wy;
            }
        }
        auto* out = reinterpret_cast<quint32*>(fitted_.scanLine(row)) + firstColumn;
        // The weights add 12 bits in each direction and 4 were dropped, so 20 remain: (267386880 +
        // 524288) >> 20 is 255 again.
        constexpr int shift = 2 * kWeightBits - 4;
        constexpr quint32 half = 1u << (shift - 1);
        for (int i = 0; i < width; ++i) {
            const quint32* sum = sums + qsizetype(i) * 4;
            const quint32 a = (sum[3] + half) >> shift;
            // Rounded apart, a premultiplied colour could come out a step above its alpha.
            const auto channel = [&](int c) { return std::min((sum[c] + half) >> shift, a); };
            out[i] = a << 24 | channel(2) << 16 | channel(1) << 8 | channel(0);
        }
    }
}

const QImage& FittedPicture::fitted(const QImage& picture, QSize size, qreal devicePixelRatio) {
    if (picture.isNull() || !handledFormat(picture.format()) || size.isEmpty() ||
        size.width() > picture.width() || size.height() > picture.height()) {
        // With both dropped, the next picture this class handles gets a full pass.
        source_ = QImage();
        fitted_ = QImage();
        return fitted_;
    }
    const bool sameShape = !fitted_.isNull() && fitted_.size() == size &&
                           source_.size() == picture.size() && source_.format() == picture.format();
    if (sameShape && source_.cacheKey() == picture.cacheKey())
        return fitted_;
    QRect shrunk(QPoint(0, 0), size);
    if (sameShape) {
        // Only the output pixels whose source pixels changed.
        const QRect changed = changedBox(source_, picture);
        const auto [left, right] = reaching(columns_, changed.left(), changed.right());
        const auto [top, bottom] = reaching(rows_, changed.top(), changed.bottom());
        shrunk = changed.isEmpty() ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    } else {
        fitted_ = QImage(size, picture.format());
        columns_ = spans(picture.width(), size.width());
        rows_ = spans(picture.height(), size.height());
    }
    // Set after the comparison and before shrink(), which reads from it. The copy shares its
    // pixels until the caller paints on the picture; that detaches the caller's, so the earlier
    // state stays here to compare with.
    source_ = picture;
    if (!shrunk.isEmpty())
        shrink(shrunk);
    fitted_.setDevicePixelRatio(devicePixelRatio);
    return fitted_;
}

} // namespace pictavo
