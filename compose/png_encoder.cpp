#include "png_encoder.h"

#include "picture_memory.h"

#include <QHash>
#include <QList>
#include <QtEndian>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <mutex>
#include <new>
#include <zlib.h>

namespace pictavo {

namespace {

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data) {
    char length[4];
    qToBigEndian(static_cast<quint32>(data.size()), length);
    out.append(length, 4);
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.constData() + typeAt),
                      static_cast<uInt>(data.size() + 4));
    char crcBytes[4];
    qToBigEndian(static_cast<quint32>(crc), crcBytes);
    out.append(crcBytes, 4);
}

/// Filtered scanlines: filter type 2 (Up) for every row but the first, which uses None. The
/// buffer lives on between calls, since a batch encodes many pictures of one size.
struct FilteredRows {
    const uchar* data;
    size_t size;
};

FilteredRows filteredRows(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = 1 + qsizetype(width) * 3;
    thread_local PictureMemory rows;
    rows.ensure(static_cast<size_t>(stride * height));
    if (!rows.data())
        throw std::bad_alloc();
    uchar* out = rows.data();
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* above =
            y == 0 ? nullptr : reinterpret_cast<const QRgb*>(image.constScanLine(y - 1));
        uchar* line = out + y * stride;
        line[0] = y == 0 ? 0 : 2;
        uchar* rgb = line + 1;
        if (!above) {
            for (int x = 0; x < width; ++x) {
                rgb[3 * x] = static_cast<uchar>(pixels[x] >> 16);
                rgb[3 * x + 1] = static_cast<uchar>(pixels[x] >> 8);
                rgb[3 * x + 2] = static_cast<uchar>(pixels[x]);
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x], q = above[x];
            rgb[3 * x] = static_cast<uchar>((p >> 16) - (q >> 16));
            rgb[3 * x + 1] = static_cast<uchar>((p >> 8) - (q >> 8));
            rgb[3 * x + 2] = static_cast<uchar>(p - q);
        }
    }
    return {out, static_cast<size_t>(stride * height)};
}

/// A zlib stream of `raw` at libdeflate's fastest level, which on filtered screen rows is as
/// small as zlib's and several times quicker.
QByteArray compressed(FilteredRows raw) {
    thread_local std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>
        compressor(libdeflate_alloc_compressor(1), &libdeflate_free_compressor);
    thread_local QByteArray out;
    out.resize(static_cast<qsizetype>(libdeflate_zlib_compress_bound(compressor.get(), raw.size)));
    const size_t size = libdeflate_zlib_compress(compressor.get(), raw.data, raw.size, out.data(),
                                                 static_cast<size_t>(out.size()));
    return QByteArray(out.constData(), static_cast<qsizetype>(size));
}

/// Rows compressed one by one as byte-aligned raw deflate blocks, so that the rows a picture
/// shares with its template are compressed once and reused for every later picture.
class RowCompressor {
public:
    RowCompressor() { deflateInit2(&stream_, 1, Z_DEFLATED, -15, 8, Z_RLE); }
    ~RowCompressor() { deflateEnd(&stream_); }
    RowCompressor(const RowCompressor&) = delete;
    RowCompressor& operator=(const RowCompressor&) = delete;

    /// Appends `row` to `out` as a complete, flushed block sequence.
    void append(const uchar* row, size_t length, QByteArray& out) {
        deflateReset(&stream_);
        const uLong bound = deflateBound(&stream_, static_cast<uLong>(length)) + 16;
        const qsizetype at = out.size();
        out.resize(at + static_cast<qsizetype>(bound));
        stream_.next_in = const_cast<Bytef*>(row);
        stream_.avail_in = static_cast<uInt>(length);
        stream_.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        stream_.avail_out = static_cast<uInt>(bound);
        deflate(&stream_, Z_FULL_FLUSH);
        out.resize(at + static_cast<qsizetype>(bound - stream_.avail_out));
    }

private:
    z_stream stream_{};
};

/// One filtered row (filter byte first) of `image`: None for the first row, Up for the others.
void filterRow(const QImage& image, int y, uchar* line) {
    const int width = image.width();
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    line[0] = y == 0 ? 0 : 2;
    uchar* rgb = line + 1;
    if (y == 0) {
        for (int x = 0; x < width; ++x) {
            rgb[3 * x] = static_cast<uchar>(pixels[x] >> 16);
            rgb[3 * x + 1] = static_cast<uchar>(pixels[x] >> 8);
            rgb[3 * x + 2] = static_cast<uchar>(pixels[x]);
        }
        return;
    }
    const auto* above = reinterpret_cast<const QRgb*>(image.constScanLine(y - 1));
    for (int x = 0; x < width; ++x) {
        const QRgb p = pixels[x], q = above[x];
        rgb[3 * x] = static_cast<uchar>((p >> 16) - (q >> 16));
        rgb[3 * x + 1] = static_cast<uchar>((p >> 8) - (q >> 8));
        rgb[3 * x + 2] = static_cast<uchar>(p - q);
    }
}

using TemplateRowsMap = QHash<qint64, std::shared_ptr<const PngTemplateRows>>;

/// A process normally sees a few templates; should it see more, the map starts over rather
/// than grow.
constexpr qsizetype kMaxKnownTemplates = 16;

/// Row blocks by template (QImage::cacheKey), shared by all threads.
TemplateRowsMap& knownTemplateRows() {
    static TemplateRowsMap rows;
    return rows;
}

std::mutex& knownTemplateRowsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const PngTemplateRows> rowsFor(const QImage& reference) {
    std::lock_guard lock(knownTemplateRowsMutex());
    auto found = knownTemplateRows().constFind(reference.cacheKey());
    if (found == knownTemplateRows().constEnd() || (*found)->blocks.size() != reference.height())
        return nullptr;
    return *found;
}

PngTemplateRows makeTemplateRows(const QImage& reference, RowCompressor& compressor) {
    PngTemplateRows rows;
    const size_t stride = 1 + size_t(reference.width()) * 3;
    QByteArray line(static_cast<qsizetype>(stride), Qt::Uninitialized);
    auto* data = reinterpret_cast<uchar*>(line.data());
    rows.blocks.reserve(reference.height());
    rows.adlers.reserve(reference.height());
    for (int y = 0; y < reference.height(); ++y) {
        filterRow(reference, y, data);
        QByteArray block;
        compressor.append(data, stride, block);
        rows.blocks.append(block);
        rows.adlers.append(static_cast<quint32>(adler32(1, data, static_cast<uInt>(stride))));
    }
    return rows;
}

bool isRowTemplate(const QImage& image) {
    return image.format() == QImage::Format_RGB32 && !image.isNull();
}

/// The zlib stream of `image`'s filtered rows, reusing the template's blocks for every row
/// that, with the row above it, is the same as in `reference`.
QByteArray compressedAgainst(const QImage& image, const QImage& reference) {
    thread_local RowCompressor compressor;
    std::shared_ptr<const PngTemplateRows> known = rowsFor(reference);
    if (!known) {
        adoptPngTemplateRows(reference, makeTemplateRows(reference, compressor));
        known = rowsFor(reference);
    }
    const PngTemplateRows& cached = *known;
    const size_t stride = 1 + size_t(image.width()) * 3;
    const size_t rowBytes = size_t(image.width()) * 4;
    thread_local QByteArray line;
    line.resize(static_cast<qsizetype>(stride));
    auto* data = reinterpret_cast<uchar*>(line.data());

    QByteArray out("\x78\x01", 2); // zlib header: deflate, 32 KiB window, fastest
    out.reserve(256 * 1024);
    uLong adler = 1;
    bool aboveSame = true;
    for (int y = 0; y < image.height(); ++y) {
        const bool same =
            std::memcmp(image.constScanLine(y), reference.constScanLine(y), rowBytes) == 0;
        if (same && (y == 0 || aboveSame)) {
            out.append(cached.blocks[y]);
            adler = adler32_combine(adler, cached.adlers[y], static_cast<z_off_t>(stride));
        } else {
            filterRow(image, y, data);
            compressor.append(data, stride, out);
            adler = adler32(adler, data, static_cast<uInt>(stride));
        }
        aboveSame = same;
    }
    out.append("\x03\x00", 2); // an empty final block
    char trailer[4];
    qToBigEndian(static_cast<quint32>(adler), trailer);
    out.append(trailer, 4);
    return out;
}

} // namespace

PngTemplateRows compressPngTemplateRows(const QImage& templatePicture) {
    if (!isRowTemplate(templatePicture))
        return {};
    RowCompressor compressor;
    return makeTemplateRows(templatePicture, compressor);
}

void adoptPngTemplateRows(const QImage& templatePicture, PngTemplateRows rows) {
    if (!isRowTemplate(templatePicture) || rows.blocks.size() != templatePicture.height() ||
        rows.adlers.size() != rows.blocks.size())
        return;
    std::lock_guard lock(knownTemplateRowsMutex());
    if (knownTemplateRows().size() >= kMaxKnownTemplates)
        knownTemplateRows().clear();
    knownTemplateRows().insert(templatePicture.cacheKey(),
                               std::make_shared<const PngTemplateRows>(std::move(rows)));
}

bool hasPngTemplateRows(const QImage& templatePicture) {
    return rowsFor(templatePicture) != nullptr;
}

QByteArray encodePng(const QImage& picture, const QString& software, const QImage* unchangedFrom) {
    const QImage image =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    QByteArray out("\x89PNG\r\n\x1a\n", 8);

    QByteArray header(13, '\0');
    qToBigEndian(static_cast<quint32>(image.width()), header.data());
    qToBigEndian(static_cast<quint32>(image.height()), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // colour type RGB
    appendChunk(out, "IHDR", header);

    if (!software.isEmpty())
        appendChunk(out, "tEXt", QByteArray("Software") + '\0' + software.toLatin1());

    const bool againstTemplate = unchangedFrom && unchangedFrom->size() == image.size() &&
                                 unchangedFrom->format() == image.format() &&
                                 image.format() == QImage::Format_RGB32;
    appendChunk(out, "IDAT",
                againstTemplate ? compressedAgainst(image, *unchangedFrom)
                                : compressed(filteredRows(image)));
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace pictavo
