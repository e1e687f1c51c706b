/*
 * Opens a path for reading only if it leads to a regular file, and reads it whole within a size
 * limit. The constructor runs open, then passes a problem to fail, which closes the descriptor and
 * keeps the reason for problemText. A later failure in readAll goes the same way, so an object
 * with a problem holds no descriptor.
 */
#include "regular_file.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictavo {

namespace {

FileProblem problemOfType(mode_t mode) {
    if (S_ISDIR(mode))
        return FileProblem::Folder;
    return S_ISREG(mode) ? FileProblem::None : FileProblem::NotRegular;
}

} // namespace

RegularFile::RegularFile(const QString& path) {
    const int error = open(QFile::encodeName(path));
    if (problem_ != FileProblem::None)
        fail(problem_, error);
}

int RegularFile::open(const QByteArray& name) {
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target and a dangling one counts as
    // missing.
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0) {
        problem_ =
            name.isEmpty() || errno == ENOENT ? FileProblem::Missing : FileProblem::SystemError;
        return errno;
    }
    if ((problem_ = problemOfType(info.st_mode)) != FileProblem::None)
        return 0;
    // Swapped for a FIFO between the check and the open: the open still returns at once.
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        problem_ = errno == ENOENT ? FileProblem::Missing : FileProblem::SystemError;
        return errno;
    }
    // The descriptor's own type decides now. If it is not a regular file, fd_ stays open here and
    // the constructor closes it through fail.
    problem_ = problemOfType(info.st_mode);
    size_ = info.st_size;
    return 0;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void RegularFile::fail(FileProblem problem, int error) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    problem_ = problem;
    error_ = error;
}

QString RegularFile::problemText() const {
    switch (problem_) {
    case FileProblem::None:
        return {};
    case FileProblem::Missing:
        return QCoreApplication::translate("Files", "文件不存在");
    case FileProblem::Folder:
        return QCoreApplication::translate("Files", "这是一个文件夹");
    case FileProblem::NotRegular:
        return QCoreApplication::translate("Files", "不是普通文件");
    case FileProblem::TooLarge:
        return QCoreApplication::translate("Files", "文件过大");
    case FileProblem::SystemError:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(error_));
}

QByteArray RegularFile::readAll(qint64 maxBytes) {
    if (fd_ < 0)
        return {};
    if (size_ > maxBytes) {
        fail(FileProblem::TooLarge);
        return {};
    }
    // The size is a hint: the file may grow or shrink while it is read.
    QByteArray bytes;
    // One byte more than the size leaves room for the read that returns 0 at the end: a file of
    // 100 bytes fills 100 of 101, and the buffer need not grow.
    bytes.resize(static_cast<qsizetype>(size_) + 1);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) {
                fail(FileProblem::TooLarge);
                return {};
            }
            // Growth stops at maxBytes + 1, and that extra byte is what shows a file over the
            // limit. With a limit of 1000, a full 101-byte buffer grows to 1001 bytes, not 4298.
            bytes.resize(qMin<qint64>(have * 2 + 4096, maxBytes + 1));
        }
        const ssize_t got = ::read(fd_, bytes.data() + have, size_t(bytes.size() - have));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(FileProblem::SystemError, errno);
            return {};
        }
        have += got;
    }
    if (have > maxBytes) {
        fail(FileProblem::TooLarge);
        return {};
    }
    bytes.truncate(have);
    return bytes;
}

} // namespace pictavo
