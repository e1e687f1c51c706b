#include "png_encoder.h"

#include "picture_memory.h"

#include <QHash>
#include <QList>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>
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

/// Bands compressed one by one, each on its own as byte-aligned raw deflate blocks: a band's
/// blocks depend on its rows alone, so the bands a picture shares with its template can be
/// taken from the template's and the file is the same either way.
class BandCompressor {
public:
    BandCompressor() { deflateInit2(&stream_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY); }
    ~BandCompressor() { deflateEnd(&stream_); }
    BandCompressor(const BandCompressor&) = delete;
    BandCompressor& operator=(const BandCompressor&) = delete;

    /// Appends `band` to `out` as a complete, flushed block sequence.
    void append(const uchar* band, size_t length, QByteArray& out) {
        deflateReset(&stream_);
        const uLong bound = deflateBound(&stream_, static_cast<uLong>(length)) + 16;
        const qsizetype at = out.size();
        out.resize(at + static_cast<qsizetype>(bound));
        stream_.next_in = const_cast<Bytef*>(band);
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
    if (found == knownTemplateRows().constEnd() ||
        (*found)->blocks.size() != pngBandCount(reference.height()))
        return nullptr;
    return *found;
}

/// Rows [first, end) of `image`, filtered, one after the other.
struct FilteredBand {
    const uchar* data;
    size_t size;
};

FilteredBand filterBand(const QImage& image, int first, int end) {
    const size_t stride = 1 + size_t(image.width()) * 3;
    thread_local QByteArray buffer;
    buffer.resize(static_cast<qsizetype>(stride) * kPngBandRows);
    auto* data = reinterpret_cast<uchar*>(buffer.data());
    for (int y = first; y < end; ++y)
        filterRow(image, y, data + size_t(y - first) * stride);
    return {data, size_t(end - first) * stride};
}

PngTemplateRows makeTemplateRows(const QImage& reference, BandCompressor& compressor) {
    PngTemplateRows rows;
    const int bands = pngBandCount(reference.height());
    rows.blocks.reserve(bands);
    rows.adlers.reserve(bands);
    for (int band = 0; band < bands; ++band) {
        const int first = band * kPngBandRows;
        const FilteredBand filtered =
            filterBand(reference, first, qMin(first + kPngBandRows, reference.height()));
        QByteArray block;
        compressor.append(filtered.data, filtered.size, block);
        rows.blocks.append(block);
        rows.adlers.append(static_cast<quint32>(adler32(1, filtered.data, uInt(filtered.size))));
    }
    return rows;
}

bool isRowTemplate(const QImage& image) {
    return image.format() == QImage::Format_RGB32 && !image.isNull();
}

/// Whether rows [first, end) of `image` and the row above them equal `reference`'s, so that
/// their filtered bytes are the reference's too.
bool bandUnchanged(const QImage& image, const QImage& reference, int first, int end) {
    const size_t rowBytes = size_t(image.width()) * 4;
    for (int y = qMax(first - 1, 0); y < end; ++y)
        if (std::memcmp(image.constScanLine(y), reference.constScanLine(y), rowBytes) != 0)
            return false;
    return true;
}

/// A band compressed on its own, and the Adler-32 of its filtered rows.
struct CompressedBand {
    QByteArray block;
    quint32 adler = 1;
};

CompressedBand compressBand(const QImage& image, int band, BandCompressor& compressor) {
    const int first = band * kPngBandRows;
    const FilteredBand filtered =
        filterBand(image, first, qMin(first + kPngBandRows, image.height()));
    CompressedBand compressed;
    compressor.append(filtered.data, filtered.size, compressed.block);
    compressed.adler = static_cast<quint32>(adler32(1, filtered.data, uInt(filtered.size)));
    return compressed;
}

/// Filtered bytes from which the bands are shared out among threads: below it, starting them
/// costs more than it saves (a screen's few changed bands in a batch).
constexpr size_t kParallelBytes = 2 * 1024 * 1024;
/// Threads that one picture's bands are shared out among at most.
constexpr int kMaxBandThreads = 4;

std::atomic<int>& bandThreadLimit() {
    static std::atomic<int> limit{kMaxBandThreads};
    return limit;
}

/// For a large picture, `bands` of `image` compressed on a few threads; nothing for one that
/// is faster done on the calling thread alone. Each band is compressed on its own, so the blocks
/// are the same whichever thread makes them.
std::optional<std::vector<CompressedBand>> compressedInParallel(const QImage& image,
                                                                const std::vector<int>& bands) {
    const size_t bytes = bands.size() * kPngBandRows * (1 + size_t(image.width()) * 3);
    if (bytes < kParallelBytes)
        return std::nullopt;
    // Asked once: the answer is read from a system file each time.
    static const int cores = int(std::thread::hardware_concurrency());
    const int threads = qMin(qMin(bandThreadLimit().load(), cores), int(bands.size()));
    if (threads < 2)
        return std::nullopt;
    std::vector<CompressedBand> compressed(bands.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        thread_local BandCompressor own;
        for (size_t i = next++; i < bands.size(); i = next++)
            compressed[i] = compressBand(image, bands[i], own);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return compressed;
}

/// The zlib stream of `image`'s filtered rows, band by band. With a `reference` (the template,
/// same size and format), bands that are unchanged from it are not compressed again.
QByteArray compressedBands(const QImage& image, const QImage* reference) {
    thread_local BandCompressor compressor;
    std::shared_ptr<const PngTemplateRows> known;
    if (reference) {
        known = rowsFor(*reference);
        if (!known) {
            adoptPngTemplateRows(*reference, makeTemplateRows(*reference, compressor));
            known = rowsFor(*reference);
        }
    }
    const int bandCount = pngBandCount(image.height());
    const auto unchanged = [&](int band) {
        const int first = band * kPngBandRows;
        return known &&
               bandUnchanged(image, *reference, first, qMin(first + kPngBandRows, image.height()));
    };
    std::vector<int> changed;
    changed.reserve(bandCount);
    for (int band = 0; band < bandCount; ++band)
        if (!unchanged(band))
            changed.push_back(band);
    const std::optional<std::vector<CompressedBand>> made = compressedInParallel(image, changed);

    QByteArray out("\x78\x01", 2); // zlib header: deflate, 32 KiB window, fastest
    out.reserve(256 * 1024);
    uLong adler = 1;
    const size_t stride = 1 + size_t(image.width()) * 3;
    for (int band = 0, first = 0, nextChanged = 0; first < image.height();
         ++band, first += kPngBandRows) {
        const int end = qMin(first + kPngBandRows, image.height());
        const bool isChanged = nextChanged < int(changed.size()) && changed[nextChanged] == band;
        if (!isChanged || made) {
            const CompressedBand* remade = isChanged ? &(*made)[nextChanged] : nullptr;
            out.append(remade ? remade->block : known->blocks[band]);
            adler = adler32_combine(adler, remade ? remade->adler : known->adlers[band],
                                    static_cast<z_off_t>(stride * size_t(end - first)));
        } else {
            const FilteredBand filtered = filterBand(image, first, end);
            compressor.append(filtered.data, filtered.size, out);
            adler = adler32(adler, filtered.data, static_cast<uInt>(filtered.size));
        }
        nextChanged += isChanged;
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
    BandCompressor compressor;
    return makeTemplateRows(templatePicture, compressor);
}

void adoptPngTemplateRows(const QImage& templatePicture, PngTemplateRows rows) {
    if (!isRowTemplate(templatePicture) ||
        rows.blocks.size() != pngBandCount(templatePicture.height()) ||
        rows.adlers.size() != rows.blocks.size())
        return;
    std::lock_guard lock(knownTemplateRowsMutex());
    if (knownTemplateRows().size() >= kMaxKnownTemplates)
        knownTemplateRows().clear();
    knownTemplateRows().insert(templatePicture.cacheKey(),
                               std::make_shared<const PngTemplateRows>(std::move(rows)));
}

void setPngBandThreads(int threads) {
    bandThreadLimit() = qBound(1, threads, kMaxBandThreads);
}

bool hasPngTemplateRows(const QImage& templatePicture) {
    return rowsFor(templatePicture) != nullptr;
}

QByteArray encodePng(const QImage& picture, const PngTexts& texts, const QImage* unchangedFrom) {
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

    if (!texts.software.isEmpty())
        appendChunk(out, "tEXt", QByteArray("Software") + '\0' + texts.software.toLatin1());
    // Keyword, then no compression (flag and method 0), no language and no translated keyword:
    // the form XMP readers look for.
    if (!texts.xmp.isEmpty())
        appendChunk(out, "iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + texts.xmp);

    const bool againstTemplate = unchangedFrom && unchangedFrom->size() == image.size() &&
                                 unchangedFrom->format() == image.format() &&
                                 image.format() == QImage::Format_RGB32;
    appendChunk(out, "IDAT", compressedBands(image, againstTemplate ? unchangedFrom : nullptr));
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace pictavo
