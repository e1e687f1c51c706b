#include "picture_loader.h"

#include "regular_file.h"
#include "svg_examination.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QtEndian>
#include <zlib.h>

namespace pictavo {

namespace {

/// A PNG is whole when its chunks, each as long as it says, run up to IEND.
bool pngIsWhole(const QByteArray& bytes) {
    qint64 at = 8;
    while (at + 8 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArrayView type(bytes.constData() + at + 4, 4);
        at += 8 + qint64(length) + 4;
        if (at > bytes.size())
            return false;
        if (type == "IEND")
            return true;
    }
    return false;
}

/// A JPEG is whole when its segments and entropy-coded data run up to the EOI marker.
bool jpegIsWhole(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 2; // after SOI
    while (at < size) {
        if (data[at] != 0xFF)
            return false;
        while (at < size && data[at] == 0xFF) // fill bytes
            ++at;
        if (at >= size)
            return false;
        const uchar marker = data[at++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (at + 2 > size)
            return false;
        at += (data[at] << 8) | data[at + 1];
        if (marker != 0xDA)
            continue;
        // Scan data: FF 00 is a data byte and FF D0..D7 a restart; any other marker ends it.
        for (; at + 1 < size; ++at)
            if (data[at] == 0xFF && data[at + 1] != 0x00 &&
                !(data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7))
                break;
        if (at + 1 >= size)
            return false;
    }
    return false;
}

/// The text of a gzip-compressed SVG, or empty when it is damaged or inflates beyond `limit`.
QByteArray inflatedSvg(const QByteArray& compressed, qsizetype limit) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK && out.size() <= limit) {
        const qsizetype at = out.size();
        out.resize(at + 64 * 1024);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        stream.avail_out = 64 * 1024;
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(at + 64 * 1024 - stream.avail_out);
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && out.size() <= limit ? out : QByteArray();
}

QString completenessProblem(const QByteArray& format, const QByteArray& bytes) {
    const bool whole = format == "png"                       ? pngIsWhole(bytes)
                       : format == "jpeg" || format == "jpg" ? jpegIsWhole(bytes)
                                                             : true;
    return whole ? QString() : QCoreApplication::translate("Files", "图片文件不完整");
}

bool isSvg(const QByteArray& format) {
    return format == "svg" || format == "svgz";
}

/// The drawing's text, inflated if it was compressed; empty when it is damaged.
QByteArray svgText(const QByteArray& format, const QByteArray& bytes) {
    return format == "svgz" ? inflatedSvg(bytes, kMaxPictureFileBytes) : bytes;
}

SvgExamination examineSvgContent(const QByteArray& format, const QByteArray& bytes, int nesting) {
    if (!isSvg(format))
        return {};
    const QByteArray text = svgText(format, bytes);
    if (text.isEmpty())
        return {QCoreApplication::translate("Files", "不是可读的图片")};
    return examineSvg(text, nesting);
}

/// The checks before decoding, on a reader that is to decode `bytes` afterwards.
PictureExamination examineWith(QImageReader& reader, const QByteArray& bytes, int nesting) {
    PictureExamination seen;
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    seen.format = reader.format();
    if (seen.format.isEmpty()) {
        seen.problem = QCoreApplication::translate("Files", "不是可读的图片");
        return seen;
    }
    seen.problem = completenessProblem(seen.format, bytes);
    if (!seen.problem.isEmpty())
        return seen;
    const SvgExamination svg = examineSvgContent(seen.format, bytes, nesting);
    if (!svg.problem.isEmpty()) {
        seen.problem = svg.problem;
        return seen;
    }
    // Refuse oversized pictures before any pixel is decoded.
    reader.setAllocationLimit(static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)));
    seen.size = reader.size();
    const QSize& size = seen.size;
    const qint64 own = size.isValid() ? qint64(size.width()) * size.height() : 0;
    seen.pixels = own + svg.embeddedPixels;
    // The pictures an SVG embeds are decoded with it, so they count against the same limit.
    if (own > kMaxPicturePixels || seen.pixels > kMaxPicturePixels)
        seen.problem = QCoreApplication::translate("Files", "图片过大");
    // Last, as it is the costliest check: the drawing is parsed and walked.
    else if (isSvg(seen.format))
        seen.problem = svgPaintingProblem(svgText(seen.format, bytes), size);
    return seen;
}

} // namespace

PictureFile readPictureFile(const QString& path, const PixelAdmission& admit) {
    if (path.isEmpty())
        return {};
    RegularFile file(path);
    PictureFile read;
    read.bytes = file.readAll(kMaxPictureFileBytes);
    if (!file.problemText().isEmpty()) {
        read.loaded.problem = file.problemText();
        return read;
    }
    read.loaded = decodePicture(read.bytes, admit);
    return read;
}

LoadedPicture loadPicture(const QString& path, const PixelAdmission& admit) {
    return readPictureFile(path, admit).loaded;
}

QImage scalablePicture(const QImage& picture) {
    return picture.colorCount() > 0 ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    : picture;
}

QString documentPixelsProblem(qint64 pixels) {
    if (pixels <= kMaxDocumentPixels)
        return {};
    constexpr qint64 kMega = 1000 * 1000;
    return QCoreApplication::translate("Files",
                                       "图片合计 %1 百万像素，超过一份文档的上限 %2 百万像素")
        .arg((pixels + kMega - 1) / kMega)
        .arg(kMaxDocumentPixels / kMega);
}

QString DocumentPixels::add(const QImage& image) {
    if (image.isNull() || counted_.contains(image.cacheKey()))
        return {};
    counted_ << image.cacheKey();
    pixels_ += qint64(image.width()) * image.height();
    return documentPixelsProblem(pixels_);
}

QString DocumentPixels::wouldExceed(qint64 pixels) const {
    return documentPixelsProblem(pixels_ + pixels);
}

PictureExamination examinePicture(const QByteArray& data, int nesting) {
    if (data.size() > kMaxPictureFileBytes)
        return {{}, {}, 0, QCoreApplication::translate("Files", "文件过大")};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return examineWith(reader, data, nesting);
}

LoadedPicture decodePicture(const QByteArray& data, const PixelAdmission& admit) {
    if (data.size() > kMaxPictureFileBytes)
        return {{}, QCoreApplication::translate("Files", "文件过大")};
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const PictureExamination seen = examineWith(reader, bytes, 0);
    if (!seen.problem.isEmpty())
        return {{}, seen.problem};
    if (admit)
        if (QString problem = admit(seen.pixels); !problem.isEmpty())
            return {{}, problem};
    const QSize size = seen.size;
    QImage image;
    // A reader may report success without a picture (an SVG whose drawing can't be parsed).
    if (!reader.read(&image) || image.isNull())
        return {{},
                reader.error() == QImageReader::InvalidDataError && !size.isValid()
                    ? QCoreApplication::translate("Files", "不是可读的图片")
                    : QCoreApplication::translate("Files", "图片无法解码")};
    return {image, {}};
}

QImage LoadPictureFile(const QString& path) {
    return loadPicture(path).image;
}

} // namespace pictavo
