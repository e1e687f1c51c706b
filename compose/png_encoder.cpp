#include "png_encoder.h"

#include <QtEndian>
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
        const auto* above = y == 0 ? nullptr : reinterpret_cast<const QRgb*>(image.constScanLine(y - 1));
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

QByteArray compressed(const QByteArray& raw) {
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE);
    thread_local QByteArray out;
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(raw.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    const QByteArray result(out.constData(), static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return result;
}

} // namespace

QByteArray encodePng(const QImage& picture, const QString& software) {
    const QImage image = picture.format() == QImage::Format_RGB32 ||
                                 picture.format() == QImage::Format_ARGB32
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
