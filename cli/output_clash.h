#pragma once

#include "composition.h"

#include <QString>
#include <QStringList>

namespace pictavo::cli {

/// Why a command may not write `outputs`: one of them is a file it reads (`inputs`), so writing
/// it would replace what the picture is drawn from, or two of them are one file, so the second
/// would replace the first. Existing files are compared by device and inode; names of files yet
/// to be written by their clean absolute path. Empty when every output may be written.
QString outputClash(const QStringList& inputs, const QStringList& outputs);

/// The picture files that `after` read from disk beyond what `before` held already: pictures
/// newly given, and names of files that are read only when drawn. Pictures a composition file
/// carries inside it were not read from their recorded names.
QStringList picturesRead(const Composition& before, const Composition& after);

} // namespace pictavo::cli
