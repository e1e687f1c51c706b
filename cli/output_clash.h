#pragma once

#include "composition.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <utility>

namespace pictavo::cli {

/// Why a command may not write `outputs`: one of them is a file it reads (`inputs`), so writing
/// it would replace what the picture is drawn from, or two of them are one file, so the second
/// would replace the first. Existing files are compared by device and inode; names of files yet
/// to be written by their clean absolute path. Empty when every output may be written.
QString outputClash(const QStringList& inputs, const QStringList& outputs);

/// The files a batch's lines read and wrote, taken in line order as they are put in place: no
/// line may write over a file that an earlier line read unless an earlier line wrote it too.
class BatchFiles {
public:
    /// Why the line may not write `outputs`, or an empty text; notes its `inputs` either way and
    /// its outputs when they may be written.
    QString note(int lineNumber, const QStringList& inputs, const QStringList& outputs);

private:
    using FileId = std::pair<dev_t, ino_t>;
    QHash<FileId, std::pair<int, QString>> read_; // a file read: the first line reading it, name
    QSet<QString> written_;                       // clean absolute paths of the lines' outputs
};

/// The picture files that `after` read from disk beyond what `before` held already: pictures
/// newly given, and names of files that are read only when drawn. Pictures a composition file
/// carries inside it were not read from their recorded names.
QStringList picturesRead(const Composition& before, const Composition& after);

} // namespace pictavo::cli
