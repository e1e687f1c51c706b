/*
 * Prepares a private plug-in folder holding one link to Qt's image-format plug-ins, and swaps a
 * folder into Qt's search list. The first function creates what is missing and then judges only
 * what it finds on disk, giving an empty string on any mismatch. The second puts the folder it is
 * given in place of Qt's own, without checking it.
 */
#include "plugin_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace pictavo::cli {

namespace {

/// Whether `path` is ours alone: a folder (or a link) owned by this user that no one else may
/// write to.
bool ownedAlone(const QByteArray& path, bool folder) {
    struct stat info {};
    // lstat looks at a link itself, so a link standing where a folder is expected fails the
    // S_ISDIR test below.
    if (::lstat(path.constData(), &info) != 0 || info.st_uid != ::getuid())
        return false;
    if (!folder)
        return S_ISLNK(info.st_mode);
    return S_ISDIR(info.st_mode) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

QString imageFormatsOnlyFolder(const QString& cacheDirectory) {
    const QByteArray cache = QFile::encodeName(cacheDirectory);
    const QByteArray folder = cache + "/qt-plugins";
    const QByteArray link = folder + "/imageformats";
    const QByteArray target =
        QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath)) + "/imageformats";
    ::mkdir(folder.constData(), 0700);
    // The result of mkdir is not needed: a folder from an earlier run is normal, and a real
    // failure makes lstat fail here.
    if (!ownedAlone(cache, true) || !ownedAlone(folder, true))
        return {};
    const auto entries = [&folder] {
        return QDir(QFile::decodeName(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    if (entries().isEmpty())
        ::symlink(target.constData(), link.constData());
    char linked[4096];
    const ssize_t length = ::readlink(link.constData(), linked, sizeof linked);
    // readlink adds no terminating zero, so the text is built from its length.
    if (length <= 0 || QByteArray(linked, length) != target || !ownedAlone(link, false) ||
        entries() != QStringList{QStringLiteral("imageformats")})
        return {};
    return QFile::decodeName(folder);
}

QStringList pluginFoldersWith(const QString& folder) {
    QStringList folders = QCoreApplication::libraryPaths();
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    // Canonical paths let entries match that reach Qt's folder through links.
    for (QString& each : folders)
        if (QFileInfo(each).canonicalFilePath() == QFileInfo(qtFolder).canonicalFilePath())
            each = folder;
    return folders;
}

} // namespace pictavo::cli
