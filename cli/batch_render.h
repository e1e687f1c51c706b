#pragma once

#include <QString>

namespace pictavo::cli {

/// `render --batch SOURCE`: one picture per JSON line of SOURCE ("-" for standard input; a
/// file, a pipe or a FIFO), on `jobs` threads. Pictures are written and messages printed in
/// line order, as one thread would, each failure under its line number. Exit status 0, 1 when
/// some line failed, 2 when the source can't be read as text.
int runBatch(const QString& source, int jobs);

} // namespace pictavo::cli
