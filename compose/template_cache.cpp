#include "template_cache.h"

#include "face_catalog.h"
#include "picture_memory.h"
#include "regular_file.h"

#include "file_output.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRawFont>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

bool othersMayWrite(const struct stat& info) {
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

/// Makes `folder` for its owner alone, with the folders above it as usual.
void makePrivateFolder(const QString& folder) {
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
}

/// The distrust an entry of a trusted folder gives, or none.
CacheDistrust distrustEntry(int folderFd, const char* name, const QString& path) {
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? CacheDistrust{}
                               : CacheDistrust{CacheDistrust::Reason::Unreadable, path};
    if (info.st_uid != ::getuid())
        return {CacheDistrust::Reason::OtherOwner, path};
    if (S_ISREG(info.st_mode)) {
        // Only this user can add entries; one of theirs that others could change goes.
        if (othersMayWrite(info) && ::unlinkat(folderFd, name, 0) != 0 && errno != ENOENT)
            return {CacheDistrust::Reason::OthersMayWrite, path};
        return {};
    }
    if (S_ISDIR(info.st_mode)) // the plug-in folder, whose contents are checked where it is used
        return othersMayWrite(info) ? CacheDistrust{CacheDistrust::Reason::OthersMayWrite, path}
                                    : CacheDistrust{};
    return {CacheDistrust::Reason::NotRegular, path};
}

} // namespace

QString CacheDistrust::text() const {
    const QString shown = QDir::toNativeSeparators(path);
    switch (reason) {
    case Reason::None:
        return {};
    case Reason::Unreadable:
        return QCoreApplication::translate("Files", "无法读取 %1").arg(shown);
    case Reason::NotFolder:
        return QCoreApplication::translate("Files", "%1 不是文件夹").arg(shown);
    case Reason::OtherOwner:
        return QCoreApplication::translate("Files", "%1 属于其他用户").arg(shown);
    case Reason::OthersMayWrite:
        return QCoreApplication::translate("Files", "其他用户可以写入 %1").arg(shown);
    case Reason::NotRegular:
        return QCoreApplication::translate("Files", "%1 不是普通文件").arg(shown);
    }
    return {};
}

CacheDistrust TemplateCache::distrust(const QString& directory) {
    const QByteArray name = QFile::encodeName(directory);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            return {CacheDistrust::Reason::Unreadable, directory};
        makePrivateFolder(directory);
    }
    // Opened without following a link, and checked on the open folder itself.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {errno == ENOTDIR || errno == ELOOP ? CacheDistrust::Reason::NotFolder
                                                   : CacheDistrust::Reason::Unreadable,
                directory};
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return {CacheDistrust::Reason::Unreadable, directory};
    }
    CacheDistrust found;
    if (::fstat(fd, &info) != 0)
        found = {CacheDistrust::Reason::Unreadable, directory};
    else if (info.st_uid != ::getuid())
        found = {CacheDistrust::Reason::OtherOwner, directory};
    else if (othersMayWrite(info))
        found = {CacheDistrust::Reason::OthersMayWrite, directory};
    while (!found) {
        const dirent* entry = ::readdir(folder);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        found =
            distrustEntry(fd, entry->d_name, directory + u'/' + QFile::decodeName(entry->d_name));
    }
    ::closedir(folder);
    return found;
}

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
    makePrivateFolder(directory_);
    if (!directory.exists())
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
    if (file.open(QFile::encodeName(path).toStdString(), fileio::Durability::Unsynced,
                  fileio::Access::OwnerOnly) != 0 ||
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
