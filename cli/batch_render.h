#pragma once

#include <QString>

namespace pictavo::cli {

/// `render --batch SOURCE`: one picture per JSON line of SOURCE ("-" for standard input; a
/// file, a pipe or a FIFO), on `jobs` threads. Pictures are written and messages printed in
/// line order, as one thread would, each failure under its line number. Exit status 0, 1 when
/// some line failed, 2 when the source can't be read as text.
int runBatch(const QString& source, int jobs);

/// Tells the batch that the process ends as soon as it is done, without tearing anything down.
/// Its rendering threads then stay where they are once the last line is written, instead of
/// each freeing its canvases, faces and caches on the way out: freed by a dozen threads at once,
/// those take the process's memory map lock in turn, for longer than the process takes to end.
void setProcessEndsWithBatch(bool ends);

} // namespace pictavo::cli
