#include "line_reader.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pictavo::cli {

namespace {
constexpr qsizetype kReadSize = 64 * 1024;
}

LineReader::Status LineReader::fail(Status status, QString problem) {
    failure_ = status;
    problem_ = std::move(problem);
    ended_ = true;
    return status;
}

void LineReader::fill() {
    // Drop the lines already handed out before the buffer grows.
    if (start_ > 0) {
        buffer_.remove(0, start_);
        // Both positions are offsets into buffer_, so they move back together with its contents.
        scanned_ -= start_;
        start_ = 0;
    }
    const qsizetype at = buffer_.size();
    buffer_.resize(at + kReadSize);
    ssize_t got;
    do
        got = ::read(fd_, buffer_.data() + at, kReadSize);
    while (got < 0 && errno == EINTR);
    // Trims the space reserved above to what arrived, or to nothing after a failed read.
    buffer_.resize(at + qMax<ssize_t>(got, 0));
    if (got < 0) {
        fail(Status::Failed, QString::fromLocal8Bit(std::strerror(errno)));
    } else if (got == 0) {
        ended_ = true;
    } else if (const void* nul = std::memchr(buffer_.constData() + at, '\0', size_t(got))) {
        // The lines before it are still text; the stream ends in the line that holds it.
        buffer_.truncate(static_cast<const char*>(nul) - buffer_.constData());
        fail(Status::NotText,
             QCoreApplication::translate("Cli", "不是文本文件（其中有 NUL 字节）"));
    }
}

LineReader::Status LineReader::tooLong() {
    return fail(Status::TooLong, QCoreApplication::translate("Cli", "行长超过 %1 MiB")
                                     .arg(kMaxJsonDocumentBytes / (1024 * 1024)));
}

LineReader::Status LineReader::next(QByteArray& line) {
    if (ended_ && start_ >= buffer_.size() && failure_ == Status::End)
        return Status::End;
    ++lineNumber_; // a failure belongs to the line that was being read
    for (;;) {
        const char* from = buffer_.constData() + scanned_;
        const auto* found =
            static_cast<const char*>(std::memchr(from, '\n', size_t(buffer_.size() - scanned_)));
        if (found) {
            const qsizetype end = found - buffer_.constData();
            // A read may bring the end of an overlong line together with its line break.
            if (end - start_ > kMaxJsonDocumentBytes)
                return tooLong();
            line = buffer_.mid(start_, end - start_);
            start_ = scanned_ = end + 1;
            return Status::Line;
        }
        scanned_ = buffer_.size();
        if (scanned_ - start_ > kMaxJsonDocumentBytes)
            return tooLong();
        if (ended_)
            break;
        fill();
    }
    if (failure_ != Status::End || start_ >= buffer_.size())
        return failure_;
    // The last line, without a line break.
    line = buffer_.mid(start_);
    start_ = scanned_ = buffer_.size();
    return Status::Line;
}

} // namespace pictavo::cli
