#include "png_encoder.h"

#include <QtEndian>
#include <libdeflate.h>
#include <memory>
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
const QByteArray& filteredRows(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = 1 + qsizetype(width) * 3;
    thread_local QByteArray rows;
    rows.resize(stride * height);
    auto* out = reinterpret_cast<uchar*>(rows.data());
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
    return rows;
}

/// A zlib stream of `raw` at libdeflate's fastest level, which on filtered screen rows is as
/// small as zlib's and several times quicker.
QByteArray compressed(const QByteArray& raw) {
    thread_local std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>
        compressor(libdeflate_alloc_compressor(1), &libdeflate_free_compressor);
    thread_local QByteArray out;
    out.resize(static_cast<qsizetype>(
        libdeflate_zlib_compress_bound(compressor.get(), static_cast<size_t>(raw.size()))));
    const size_t size =
        libdeflate_zlib_compress(compressor.get(), raw.constData(), static_cast<size_t>(raw.size()),
                                 out.data(), static_cast<size_t>(out.size()));
    return QByteArray(out.constData(), static_cast<qsizetype>(size));
}

} // namespace

QByteArray encodePng(const QImage& picture, const QString& software) {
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

    appendChunk(out, "IDAT", compressed(filteredRows(image)));
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace pictavo
