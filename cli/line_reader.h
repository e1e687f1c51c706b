#pragma once

#include <QByteArray>
#include <QString>

namespace pictavo::cli {

/// Largest JSON document the render command reads: a fields file or one batch line.
inline constexpr qsizetype kMaxJsonDocumentBytes = 16 * 1024 * 1024;

/// Lines of a text stream (a file, a pipe, the terminal), read as they arrive with at most
/// kMaxJsonDocumentBytes held per line.
class LineReader {
public:
    enum class Status { Line, End, TooLong, NotText, Failed };

    /// Reads from `fd`, which the caller keeps open.
    explicit LineReader(int fd) : fd_(fd) {}

    /// The next line without its line break, in `line`.
    Status next(QByteArray& line);
    /// The number of the line last returned (or being read when it failed), from 1.
    int lineNumber() const { return lineNumber_; }
    /// Why the last call failed, for the user.
    QString problemText() const { return problem_; }

private:
    Status fail(Status status, QString problem);
    Status tooLong();
    /// Reads more into the buffer; at the end of the stream or on a failure, sets ended_.
    void fill();

    int fd_;
    QByteArray buffer_;
    qsizetype start_ = 0;   // where the current line begins in buffer_
    qsizetype scanned_ = 0; // how far buffer_ has been searched for a line break
    int lineNumber_ = 0;
    bool ended_ = false;           // nothing more will be read
    Status failure_ = Status::End; // how the stream ended
    QString problem_;
};

} // namespace pictavo::cli
