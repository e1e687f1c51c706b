#include "template_cache.h"

#include "face_catalog.h"
#include "picture_memory.h"
#include "regular_file.h"

#include "file_output.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRawFont>
#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace pictavo {

namespace {

constexpr char kMagic[8] = {'P', 'C', 'T', 'V', 'T', 'P', 'L', '\x01'};
constexpr qsizetype kKeySize = 32; // SHA-256
constexpr qsizetype kSizesAt = 8 + kKeySize;
constexpr qsizetype kChecksumAt = kSizesAt + 4 * 4;
constexpr qsizetype kHeaderSize = kChecksumAt + 4;
// Changes whenever the PNG writer's row blocks or this layout change.
constexpr char kFormatTag[] =
    "pictavo template cache 3: rgb32, up-filtered rows in bands of 16, zlib level 1";

quint32 readU32(const char* at) {
    return qFromLittleEndian<quint32>(at);
}

void appendU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

bool readExactly(QFile& file, char* into, qint64 size) {
    return file.read(into, size) == size;
}

/// CRC-32 of everything after the header: pixels, row table, row blocks.
quint32 payloadChecksum(const QImage& picture, const QByteArray& table, const QByteArray& blocks) {
    uLong crc = crc32(0, picture.constBits(), static_cast<uInt>(picture.sizeInBytes()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(table.constData()),
                static_cast<uInt>(table.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(blocks.constData()),
                static_cast<uInt>(blocks.size()));
    return static_cast<quint32>(crc);
}

/// What the face's drawing depends on: the header table of the regular face the family resolves
/// to (checksum, revision, modification date) and the files of that family, so that an update of
/// its bold or any other face counts too, even when the family name stays.
QByteArray fontIdentity(const QString& family) {
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid())
        return QByteArrayLiteral("-\n");
    return raw.familyName().toUtf8() + raw.styleName().toUtf8() + raw.fontTable("head") + '\n' +
           familyFileListing(raw.familyName());
}

} // namespace

QString TemplateCache::defaultDirectory() {
    if (qEnvironmentVariableIsSet("PICTAVO_CACHE_DIR"))
        return qEnvironmentVariable("PICTAVO_CACHE_DIR");
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg + QStringLiteral("/pictavo");
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return home + QStringLiteral("/.cache/pictavo");
    return {};
}

QString TemplateCache::filePath(const QString& name, const QByteArray& key) const {
    return directory_ + u'/' + name + u'-' + QString::fromLatin1(key.toHex().left(16)) +
           QStringLiteral(".template");
}

std::optional<CachedTemplate> TemplateCache::load(const QString& name,
                                                  const QByteArray& key) const {
    if (!enabled() || key.size() != kKeySize)
        return std::nullopt;
    // Whatever was put in the cache folder, a FIFO or device there must not hang the render.
    // Read straight into the picture: a buffer would copy its megabytes once more.
    RegularFile entryFile(filePath(name, key));
    QFile file;
    if (!entryFile.isOpen() ||
        !file.open(entryFile.fd(), QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::DontCloseHandle))
        return std::nullopt;
    const qint64 fileSize = entryFile.size();
    char header[kHeaderSize];
    if (!readExactly(file, header, kHeaderSize) || std::memcmp(header, kMagic, 8) != 0 ||
        QByteArray::fromRawData(header + 8, kKeySize) != key)
        return std::nullopt;
    const quint32 width = readU32(header + kSizesAt);
    const quint32 height = readU32(header + kSizesAt + 4);
    const quint32 bytesPerLine = readU32(header + kSizesAt + 8);
    const quint32 rowCount = readU32(header + kSizesAt + 12);
    if (width == 0 || width > 4096 || height == 0 || height > 4096 || bytesPerLine != width * 4 ||
        rowCount != quint32(pngBandCount(int(height))))
        return std::nullopt;

    CachedTemplate entry;
    entry.picture = newPictureImage(QSize(int(width), int(height)), QImage::Format_RGB32);
    if (entry.picture.isNull() || entry.picture.bytesPerLine() != qsizetype(bytesPerLine))
        return std::nullopt;
    const qint64 pixelBytes = qint64(bytesPerLine) * height;
    if (!readExactly(file, reinterpret_cast<char*>(entry.picture.bits()), pixelBytes))
        return std::nullopt;

    QByteArray table(qsizetype(rowCount) * 8, Qt::Uninitialized);
    if (!readExactly(file, table.data(), table.size()))
        return std::nullopt;
    qint64 blockBytes = 0;
    for (quint32 row = 0; row < rowCount; ++row)
        blockBytes += readU32(table.constData() + row * 8 + 4);
    if (kHeaderSize + pixelBytes + table.size() + blockBytes != fileSize)
        return std::nullopt;
    const QByteArray blocks = file.read(blockBytes);
    if (blocks.size() != blockBytes)
        return std::nullopt;
    // Entries are written without waiting for the disk, so a crash can leave one of the right
    // size with wrong contents: the checksum catches that.
    if (payloadChecksum(entry.picture, table, blocks) != readU32(header + kChecksumAt))
        return std::nullopt;

    entry.rows.blocks.reserve(rowCount);
    entry.rows.adlers.reserve(rowCount);
    qsizetype at = 0;
    for (quint32 row = 0; row < rowCount; ++row) {
        const auto length = qsizetype(readU32(table.constData() + row * 8 + 4));
        entry.rows.adlers.append(readU32(table.constData() + row * 8));
        entry.rows.blocks.append(blocks.mid(at, length));
        at += length;
    }
    return entry;
}

bool TemplateCache::store(const QString& name, const QByteArray& key,
                          const CachedTemplate& entry) const {
    const QImage& picture = entry.picture;
    if (!enabled() || key.size() != kKeySize || picture.format() != QImage::Format_RGB32 ||
        picture.bytesPerLine() != qsizetype(picture.width()) * 4 ||
        entry.rows.blocks.size() != pngBandCount(picture.height()) ||
        entry.rows.adlers.size() != entry.rows.blocks.size())
        return false;
    QDir directory(directory_);
    if (!directory.mkpath(QStringLiteral(".")))
        return false;

    QByteArray table;
    table.reserve(entry.rows.blocks.size() * 8);
    QByteArray blocks;
    for (qsizetype row = 0; row < entry.rows.blocks.size(); ++row) {
        appendU32(table, entry.rows.adlers[row]);
        appendU32(table, quint32(entry.rows.blocks[row].size()));
        blocks += entry.rows.blocks[row];
    }
    QByteArray header(kMagic, 8);
    header += key;
    appendU32(header, quint32(picture.width()));
    appendU32(header, quint32(picture.height()));
    appendU32(header, quint32(picture.bytesPerLine()));
    appendU32(header, quint32(entry.rows.blocks.size()));
    appendU32(header, payloadChecksum(picture, table, blocks));

    // Written beside the entry and renamed over it, so readers see a whole file or none. No
    // fsync: a torn entry fails its checksum and is drawn again.
    const QString path = filePath(name, key);
    fileio::FileOutput file;
    const auto write = [&file](const char* data, qsizetype size) {
        return file.write(data, static_cast<std::size_t>(size)) == 0;
    };
    if (file.open(QFile::encodeName(path).toStdString()) != 0 ||
        !write(header.constData(), header.size()) ||
        !write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()) ||
        !write(table.constData(), table.size()) || !write(blocks.constData(), blocks.size()) ||
        file.commit() != 0)
        return false;

    // Entries of earlier fonts or versions of this template are of no more use.
    const QString current = QFileInfo(path).fileName();
    const QStringList siblings =
        directory.entryList({name + QStringLiteral("-????????????????.template")}, QDir::Files);
    for (const QString& old : siblings)
        if (old != current)
            directory.remove(old);
    return true;
}

QByteArray templateCacheKey(const QString& name, const QByteArray& artworkSource,
                            const QString& family, int scale) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(kFormatTag));
    hash.addData(name.toUtf8() + '\n');
    hash.addData(QByteArray::number(scale) + "x\n");
    hash.addData(QByteArrayView(qVersion()));
    hash.addData(QByteArrayView(zlibVersion()));
    hash.addData(family.toUtf8() + '\n');
    hash.addData(fontIdentity(family));
    hash.addData(artworkSource);
    return hash.result();
}

QString templateCacheEntryName(const QString& name, int scale) {
    return scale == 1 ? name : QStringLiteral("%1@%2x").arg(name).arg(scale);
}

} // namespace pictavo
