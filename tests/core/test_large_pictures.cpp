// Photos from today's cameras are well over 16 megapixels, under the loader's cap.
#include "picture_loader.h"
#include "test_pictures.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace pictavo;

namespace {

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    char crc[4];
    qToBigEndian(
        quint32(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
        crc);
    png.append(crc, 4);
}

/// An 8-bit RGB PNG of one colour, compressed row by row so that no full-size buffer is made.
/// Decoded it takes 4 bytes a pixel, like any photo.
QByteArray plainRgbPng(quint32 width, quint32 height) {
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB

    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray row(qsizetype(1 + 3 * width), '\x40');
    row[0] = 0; // no filter
    QByteArray compressed;
    char out[1 << 16];
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

TEST(LoadPictureFile, PhotosBetweenSixteenAndSixtyFourMegapixelsLoad) {
    QTemporaryDir dir;
    // A 20-megapixel photo: over 16 Mi pixels, which a limit of one byte a pixel would refuse.
    const QSize size(5000, 4000);
    ASSERT_GT(qint64(size.width()) * size.height(), 16LL * 1024 * 1024);
    ASSERT_LT(qint64(size.width()) * size.height(), kMaxPicturePixels);
    const QString path =
        test::writeBytes(dir, QStringLiteral("photo.png"),
                         plainRgbPng(quint32(size.width()), quint32(size.height())));
    const QImage loaded = LoadPictureFile(path);
    ASSERT_EQ(loaded.size(), size);
    EXPECT_EQ(loaded.pixel(size.width() - 1, size.height() - 1), qRgb(0x40, 0x40, 0x40));
}

} // namespace
