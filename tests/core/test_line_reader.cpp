// Lines of a batch source: the length bound holds however the reads cut the stream.

#include "line_reader.h"

#include <QTemporaryFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pictavo::cli {

void PrintTo(LineReader::Status status, std::ostream* out) {
    constexpr const char* names[] = {"Line", "End", "TooLong", "NotText", "Failed"};
    *out << names[int(status)];
}

namespace {

/// Reads `text` from a file through a LineReader; the statuses up to the end or a failure, with
/// the sizes of the lines read.
struct ReadBack {
    std::vector<LineReader::Status> statuses;
    std::vector<qsizetype> lineSizes;
};

ReadBack readLines(const QByteArray& text) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    EXPECT_EQ(file.write(text), text.size());
    file.close();
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
    EXPECT_GE(fd, 0);
    LineReader reader(fd);
    ReadBack back;
    QByteArray line;
    for (;;) {
        const LineReader::Status status = reader.next(line);
        back.statuses.push_back(status);
        if (status != LineReader::Status::Line)
            break;
        back.lineSizes.push_back(line.size());
    }
    ::close(fd);
    return back;
}

TEST(LineReader, RefusesEveryLinePastTheBoundWhereverItsBreakArrives) {
    using Status = LineReader::Status;
    constexpr qsizetype bound = kMaxJsonDocumentBytes;
    struct Case {
        const char* what;
        qsizetype length; // of the first line
        bool lineBreak;   // and a short line after it
        std::vector<Status> statuses;
    };
    const Case cases[] = {
        {"just the bound, then a break", bound, true, {Status::Line, Status::Line, Status::End}},
        {"one past, break in the next read", bound + 1, true, {Status::TooLong}},
        {"a read's worth past, break in that read", bound + 64 * 1024 - 1, true, {Status::TooLong}},
        {"one past, no break at the end", bound + 1, false, {Status::TooLong}},
        {"just the bound, no break at the end", bound, false, {Status::Line, Status::End}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = QByteArray(c.length, 'x') + (c.lineBreak ? "\n{}" : "");
        const ReadBack back = readLines(text);
        EXPECT_EQ(back.statuses, c.statuses);
        if (back.statuses.back() == Status::End)
            EXPECT_EQ(back.lineSizes.front(), c.length);
    }
}

} // namespace
} // namespace pictavo::cli
