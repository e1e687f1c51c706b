#pragma once

#include <QByteArray>
#include <QString>

namespace pictavo {

/// Why a file could not be read.
enum class FileProblem { None, Missing, Folder, NotRegular, TooLarge, SystemError };

/// An open descriptor of a regular file, or why there is none. Closes what it holds.
class RegularFile {
public:
    /// Opens `path` for reading without ever waiting: the type is checked before opening and
    /// again on the open descriptor, and the open does not block, so a FIFO or device is
    /// refused at once instead of hanging.
    explicit RegularFile(const QString& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    qint64 size() const { return size_; }
    FileProblem problem() const { return problem_; }
    /// The problem in the user's words; empty when the file is open.
    QString problemText() const;

    /// Reads the whole file if it holds at most `maxBytes`; otherwise the problem is TooLarge
    /// and the result empty.
    QByteArray readAll(qint64 maxBytes);

private:
    /// Opens `name`, setting problem_; returns the system error, if any.
    int open(const QByteArray& name);
    void fail(FileProblem problem, int error = 0);

    int fd_ = -1;
    qint64 size_ = 0;
    FileProblem problem_ = FileProblem::None;
    int error_ = 0;
};

} // namespace pictavo
