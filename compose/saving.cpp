/*
 * Turns a picture into file bytes and puts them on disk, either at once or in two steps. The
 * format follows from the file name; PNG goes through encodePng, JPEG and BMP through
 * QImageWriter, and PNG and JPEG also carry the origin. An empty byte array stands for a failed
 * encoding, which saveEncodedPicture() and stage() turn into an error. StagedSave::stage() writes
 * ahead and commit() finishes the save. A process-wide counter limits how many outputs are held
 * this way; saves beyond the limit keep their bytes in memory until commit().
 */
#include "saving.h"

#include "canvas.h"
#include "png_encoder.h"
#include "provenance.h"

#include "file_output.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace pictavo {

namespace {

// Low byte first, as the "II" at the start of the Exif data announces: 0x0131 goes out as 31 01.
void appendLe16(QByteArray& out, quint16 v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}
void appendLe32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

/// An Exif APP1 segment holding only the Software tag (0x0131).
QByteArray exifSoftwareSegment(const QByteArray& software) {
    QByteArray value = software;
    // The terminating NUL is part of an Exif ASCII value and is included in the count written
    // below.
    value.append('\0');
    QByteArray tiff("II*\0", 4);
    appendLe32(tiff, 8); // first IFD right after the header
    appendLe16(tiff, 1); // one entry
    appendLe16(tiff, 0x0131);
    appendLe16(tiff, 2); // ASCII
    appendLe32(tiff, static_cast<quint32>(value.size()));
    // Offsets count from the start of the TIFF header, not of the segment: 8 header bytes, 2 for
    // the entry count, 12 for the one entry and 4 for the next-IFD link put the text at 26.
    const quint32 valueOffset = 8 + 2 + 12 + 4;
    if (value.size() <= 4) {
        QByteArray inlineValue = value.leftJustified(4, '\0');
        tiff.append(inlineValue);
        appendLe32(tiff, 0);
    } else {
        appendLe32(tiff, valueOffset);
        appendLe32(tiff, 0); // no next IFD
        tiff.append(value);
    }
    QByteArray payload("Exif\0\0", 6);
    payload.append(tiff);
    QByteArray segment;
    segment.append('\xFF');
    segment.append('\xE1');
    // The length field counts its own two bytes but not the marker. For "Pictavo V1.1.0" the value
    // is 15 bytes with its NUL, the TIFF part 26 + 15 = 41, the payload 47 and the length 49.
    const int length = static_cast<int>(payload.size()) + 2;
    segment.append(static_cast<char>((length >> 8) & 0xFF));
    segment.append(static_cast<char>(length & 0xFF));
    segment.append(payload);
    return segment;
}

/// An APP1 segment holding an XMP packet, as XMP readers look for it in a JPEG.
QByteArray xmpSegment(const QByteArray& xmp) {
    QByteArray payload("http://ns.adobe.com/xap/1.0/", 29); // with its terminating NUL
    payload.append(xmp);
    QByteArray segment("\xFF\xE1", 2);
    const int length = static_cast<int>(payload.size()) + 2;
    segment.append(static_cast<char>((length >> 8) & 0xFF));
    segment.append(static_cast<char>(length & 0xFF));
    segment.append(payload);
    return segment;
}

/// Puts the Exif and then the XMP segment after SOI and, where present, after the JFIF APP0
/// segment.
QByteArray withMetadataSegments(QByteArray jpeg, const PictureOrigin& origin) {
    // Data that doesn't begin with the SOI marker is handed back as it came.
    if (jpeg.size() < 4 || static_cast<uchar>(jpeg[0]) != 0xFF ||
        static_cast<uchar>(jpeg[1]) != 0xD8)
        return jpeg;
    qsizetype insertAt = 2;
    if (static_cast<uchar>(jpeg[2]) == 0xFF && static_cast<uchar>(jpeg[3]) == 0xE0 &&
        jpeg.size() >= 6) {
        // The APP0 length includes its own two bytes, which sit at offset 4, so a length of 16
        // gives 4 + 16 = 20, the first byte after the segment.
        const int app0Length = (static_cast<uchar>(jpeg[4]) << 8) | static_cast<uchar>(jpeg[5]);
        insertAt = 4 + app0Length;
    }
    jpeg.insert(insertAt, exifSoftwareSegment(softwareText()) + xmpSegment(xmpPacket(origin)));
    return jpeg;
}

// Takes errno values and fileio's own codes in the same int; a code without a case here gets the
// system's text.
QString saveErrorText(int error) {
    switch (error) {
    case EISDIR:
        return QCoreApplication::translate("Files", "这是一个文件夹");
    case fileio::kUnsupportedTarget:
        return QCoreApplication::translate("Files", "这是块设备或套接字，不是文件");
    case fileio::kPipeWithoutReader:
        return QCoreApplication::translate("Files", "没有程序在读取这个管道");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace

// The part after the last dot decides, in upper or lower case: "a.b.PNG" is PNG, while "shot" and
// "shot.webp" both become BMP.
PictureFormat pictureFormatForName(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return PictureFormat::Png;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return PictureFormat::Jpeg;
    return PictureFormat::Bmp;
}

QByteArray encodePicture(const QImage& source, PictureFormat format, const QImage* unchangedFrom,
                         const PictureOrigin& origin) {
    QImage picture = source;
    // Canvas pictures at any scale, long pages too, are written as they are; anything else as
    // a 1x picture.
    if (scaleOfPageSize(picture.size()) == 0)
        picture = picture.scaled(kCanvasWidthPx, kCanvasHeightPx, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    // `unchangedFrom` may be null and matters to PNG alone. encodePng checks its size and format
    // itself, so a template that doesn't fit costs speed but doesn't change the file.
    if (format == PictureFormat::Png)
        return encodePng(picture, {QString::fromLatin1(softwareText()), xmpPacket(origin)},
                         unchangedFrom);
    QByteArray bytes;
    // Room for the whole file up front: the writers append row by row.
    bytes.reserve(qsizetype(picture.width()) * picture.height() * 3 + 4096);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::Jpeg ? "jpeg" : "bmp");
    if (format == PictureFormat::Jpeg)
        writer.setQuality(kJpegQuality);
    // Empty bytes are the failure signal that saveEncodedPicture() turns into a message.
    if (!writer.write(picture))
        return {};
    buffer.close();
    return format == PictureFormat::Jpeg ? withMetadataSegments(bytes, origin) : bytes;
}

SaveOutcome savePicture(const QImage& picture, const QString& fileName, Durability durability,
                        const QImage* unchangedFrom, const PictureOrigin& origin) {
    if (picture.isNull())
        return {false, QCoreApplication::translate("Files", "没有可保存的图片")};
    const QByteArray bytes =
        encodePicture(picture, pictureFormatForName(fileName), unchangedFrom, origin);
    return saveEncodedPicture(bytes, fileName, durability);
}

SaveOutcome saveEncodedPicture(const QByteArray& bytes, const QString& fileName,
                               Durability durability) {
    if (bytes.isEmpty())
        return {false, QCoreApplication::translate("Files", "图片编码失败")};
    return saveFileBytes(bytes, fileName, durability);
}

SaveOutcome saveFileBytes(const QByteArray& bytes, const QString& fileName, Durability durability) {
    const int error =
        fileio::writeWholeFile(QFile::encodeName(fileName).toStdString(), bytes.constData(),
                               static_cast<std::size_t>(bytes.size()),
                               durability == Durability::Synced ? fileio::Durability::Synced
                                                                : fileio::Durability::Unsynced);
    if (error != 0)
        return {false, saveErrorText(error)};
    return {true, {}};
}

namespace {

// Staging places in use across all threads: takeStagingPlace() adds one, StagedSave::release()
// gives it back.
std::atomic<int> stagedSaves{0};

/// A place for one more staged save, if there is one.
bool takeStagingPlace() {
    // A failed exchange reloads `staged`, so the limit is tested again against the current count
    // and two threads can't both take the last place. Relaxed order is enough because the counter
    // guards no other data.
    int staged = stagedSaves.load(std::memory_order_relaxed);
    while (staged < StagedSave::kMaxStaged)
        if (stagedSaves.compare_exchange_weak(staged, staged + 1, std::memory_order_relaxed))
            return true;
    return false;
}

/// Whether the file output writes into `fileName` instead of replacing it.
bool writtenInto(const QByteArray& fileName) {
    // stat follows symbolic links, so a link to a FIFO counts as one. A file that doesn't exist
    // yet gives false and can be staged.
    struct stat info {};
    return ::stat(fileName.constData(), &info) == 0 &&
           (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
}

} // namespace

StagedSave::StagedSave() = default;
// Moving `output_` leaves the source's pointer null, so the staging place goes along with it and
// is given back once.
StagedSave::StagedSave(StagedSave&& other) noexcept = default;
StagedSave& StagedSave::operator=(StagedSave&& other) noexcept {
    if (this != &other) {
        // This object's own output and place go first; the place that comes with `other.output_`
        // is already counted.
        release();
        output_ = std::move(other.output_);
        bytes_ = std::move(other.bytes_);
        fileName_ = std::move(other.fileName_);
        durability_ = other.durability_;
        failed_ = std::move(other.failed_);
    }
    return *this;
}
StagedSave::~StagedSave() {
    release();
}

// A set `output_` stands for one taken place, so the two are given up together and a repeated call
// subtracts nothing.
void StagedSave::release() {
    if (!output_)
        return;
    output_.reset();
    stagedSaves.fetch_sub(1, std::memory_order_relaxed);
}

int StagedSave::stagedCount() {
    return stagedSaves.load(std::memory_order_relaxed);
}

// True means that commit() can go ahead, not that anything has been written yet. Whatever an
// earlier stage() left behind is dropped first, so one object can serve several saves in turn.
bool StagedSave::stage(const QByteArray& bytes, const QString& fileName, Durability durability) {
    release();
    fileName_ = fileName;
    durability_ = durability;
    failed_ = {true, {}};
    bytes_.clear();
    if (bytes.isEmpty()) {
        failed_ = {false, QCoreApplication::translate("Files", "图片编码失败")};
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName);
    // The order matters: a pipe or character device is recognised first and so uses up no place.
    // Its bytes wait in memory because writing them now would reach the target before commit();
    // those of a save over the limit wait for lack of a place.
    if (writtenInto(path) || !takeStagingPlace()) {
        bytes_ = bytes;
        return true;
    }
    output_ = std::make_unique<fileio::FileOutput>();
    int error = output_->open(path.toStdString(), durability == Durability::Synced
                                                      ? fileio::Durability::Synced
                                                      : fileio::Durability::Unsynced);
    if (error == 0)
        error = output_->write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (error != 0) {
        // Gives the place back at once. The reason stays in `failed_`, so a later commit() reports
        // it instead of writing.
        release();
        failed_ = {false, saveErrorText(error)};
        return false;
    }
    return true;
}

// Call it once after each stage(): it gives up the output or the kept bytes.
SaveOutcome StagedSave::commit() {
    if (!failed_.ok)
        return failed_;
    // Without an output, stage() only kept the bytes, so the whole write happens now and its
    // errors first show here.
    if (!output_)
        return saveFileBytes(std::exchange(bytes_, {}), fileName_, durability_);
    const int error = output_->commit();
    // Done whether or not the commit worked, so that the place is free for another save before the
    // result is returned.
    release();
    if (error != 0)
        return {false, saveErrorText(error)};
    return {true, {}};
}

} // namespace pictavo
