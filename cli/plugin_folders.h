#pragma once

#include <QString>
#include <QStringList>

namespace pictavo::cli {

/// A folder in the cache folder whose only plug-in folder is a link to Qt's image formats, made
/// if missing; empty when it can't be made or can't be trusted. Qt loads code from what it finds
/// there, so the cache folder and this one must be writable by this user alone, and it must
/// hold that link and nothing else.
QString imageFormatsOnlyFolder(const QString& cacheDirectory);

/// The plug-in folders Qt would search, with its own replaced by `folder`.
QStringList pluginFoldersWith(const QString& folder);

} // namespace pictavo::cli
