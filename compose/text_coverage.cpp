#include "text_coverage.h"

#include <QPainter>
#include <cstring>
#include <sys/mman.h>
#include <utility>

namespace pictavo {
namespace {

/// x * a / 255 on each byte of a pixel, rounded as the raster engine rounds it.
inline quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

/// A transparent picture of `size` to fill outlines on, one per thread; only the boxes that a
/// fill touched are cleared again. Its memory comes zeroed from the kernel, so a single render
/// pays only for the pages its texts touch, not for clearing a whole picture.
QImage& scratchPicture(QSize size) {
    thread_local QImage scratch;
    if (scratch.size() != size) {
        const size_t bytes = static_cast<size_t>(size.width()) * 4 * size.height();
        void* zeroed =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (zeroed == MAP_FAILED) {
            scratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
            scratch.fill(Qt::transparent);
        } else {
            auto* mapping = new std::pair<void*, size_t>(zeroed, bytes);
            scratch = QImage(
                static_cast<uchar*>(zeroed), size.width(), size.height(), size.width() * 4,
                QImage::Format_ARGB32_Premultiplied,
                [](void* info) {
                    auto* kept = static_cast<std::pair<void*, size_t>*>(info);
                    ::munmap(kept->first, kept->second);
                    delete kept;
                },
                mapping);
        }
    }
    return scratch;
}

} // namespace

TextCoverage coverageOf(const QPainterPath& outline, QSize size) {
    const QRect box = outline.controlPointRect()
                          .toAlignedRect()
                          .adjusted(-1, -1, 1, 1)
                          .intersected(QRect(QPoint(0, 0), size));
    if (box.isEmpty())
        return {};
    QImage& scratch = scratchPicture(size);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(outline);
    }
    // Opaque white on transparent black leaves the coverage in every byte of the pixel.
    TextCoverage coverage{box, QByteArray(box.width() * box.height(), Qt::Uninitialized)};
    char* out = coverage.alpha.data();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* row = reinterpret_cast<quint32*>(scratch.scanLine(y)) + box.left();
        for (int x = 0; x < box.width(); ++x)
            *out++ = static_cast<char>(row[x] >> 24);
        std::memset(row, 0, static_cast<size_t>(box.width()) * sizeof(quint32));
    }
    return coverage;
}

void blendCoverage(QImage& picture, const TextCoverage& coverage, QColor color) {
    const QRect box = coverage.box.intersected(picture.rect());
    if (box.isEmpty() || box != coverage.box)
        return;
    const quint32 solid = color.rgba();
    const auto* in = reinterpret_cast<const uchar*>(coverage.alpha.constData());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y)) + box.left();
        for (int x = 0; x < box.width(); ++x) {
            const quint32 cover = *in++;
            if (cover == 255)
                row[x] = solid;
            else if (cover != 0)
                row[x] = byteMul(solid, cover) + byteMul(row[x], 255 - cover);
        }
    }
}

TextCoverage TextCoverageStore::find(const QByteArray& key) {
    const TextCoverage* coverage = runs_.find(key);
    return coverage ? *coverage : TextCoverage{};
}

void TextCoverageStore::keep(const QByteArray& key, const TextCoverage& coverage) {
    runs_.keep(key, coverage);
}

void TextCoverageStore::beginRun() {
    runs_.beginRun();
}

} // namespace pictavo
