#include "batch_render.h"

#include "earlier_outputs.h"
#include "heap_prefault.h"
#include "line_reader.h"
#include "render_job.h"
#include "render_session.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pictavo::cli {

namespace {

void printError(const QString& message) {
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

/// One batch line taken through parsing and rendering, ready to be written in order.
struct LineOutcome {
    int lineNumber = 0;
    QString output;
    RenderedPicture picture;
    /// Set when the source itself failed here: the batch stops with this message.
    QString sourceProblem;
};

LineOutcome processLine(RenderSession& session, int lineNumber, const QByteArray& line) {
    LineOutcome outcome;
    outcome.lineNumber = lineNumber;
    RenderRequest request;
    if (QString error = parseBatchLine(line, request); !error.isEmpty()) {
        outcome.picture.errors << error;
        return outcome;
    }
    outcome.output = request.output;
    outcome.picture = renderPicture(session, request, /*manyPictures=*/true);
    return outcome;
}

/// Reads the non-empty lines of the source, turning a failure of the source into a last
/// outcome that stops the batch.
class BatchSource {
public:
    BatchSource(int fd) : reader_(fd) {}

    /// The next line to render, or false at the end; `stop` holds the source's failure.
    bool next(int& lineNumber, QByteArray& line, LineOutcome& stop) {
        for (;;) {
            const LineReader::Status status = reader_.next(line);
            if (status == LineReader::Status::End)
                return false;
            lineNumber = reader_.lineNumber();
            if (status != LineReader::Status::Line) {
                stop.lineNumber = lineNumber;
                stop.sourceProblem = reader_.problemText();
                return false;
            }
            if (!line.trimmed().isEmpty())
                return true;
        }
    }

private:
    LineReader reader_;
};

/// Writes one outcome and prints its messages. Returns false when the line failed.
class OutcomeWriter {
public:
    explicit OutcomeWriter(QString sourceName) : sourceName_(std::move(sourceName)) {}

    void write(const LineOutcome& outcome) {
        const auto fail = [&](const QString& message) {
            printError(
                QStringLiteral("%1:%2: %3").arg(sourceName_).arg(outcome.lineNumber).arg(message));
            ++failures_;
        };
        if (!outcome.sourceProblem.isEmpty()) {
            fail(outcome.sourceProblem);
            sourceFailed_ = true;
            return;
        }
        for (const QString& error : outcome.picture.errors)
            fail(error);
        if (!outcome.picture.ok())
            return;
        if (QString error = writeRendered(outcome.picture, outcome.output); !error.isEmpty())
            fail(error);
    }

    int status() const { return sourceFailed_ ? 2 : failures_ == 0 ? 0 : 1; }

private:
    QString sourceName_;
    int failures_ = 0;
    bool sourceFailed_ = false;
};

int runOnThisThread(BatchSource& source, OutcomeWriter& writer) {
    int lineNumber = 0;
    QByteArray line;
    LineOutcome stop;
    RenderSession session;
    while (source.next(lineNumber, line, stop))
        writer.write(processLine(session, lineNumber, line));
    if (!stop.sourceProblem.isEmpty())
        writer.write(stop);
    return writer.status();
}

/// Lines go to `jobs` worker threads. Each takes the next line from the source, renders it,
/// and leaves its outcome to be written in line order: whichever worker holds the next outcome
/// due writes it and any that follow, while the others keep rendering. No thread waits on
/// another except to take a line or to stay within a few lines of the oldest one not written.
class ParallelBatch {
public:
    ParallelBatch(BatchSource& source, OutcomeWriter& writer, int jobs)
        : source_(source), writer_(writer), jobs_(jobs), window_(4 * jobs) {}

    int run() {
        std::vector<std::thread> workers;
        for (int i = 0; i < jobs_; ++i)
            workers.emplace_back([this] { work(); });
        for (std::thread& worker : workers)
            worker.join();
        return writer_.status();
    }

private:
    void work() {
        prefaultHeap(kRenderHeapBytes);
        RenderSession session;
        for (;;) {
            qint64 writtenSoFar = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return ended_ || taken_ < written_ + window_; });
                if (ended_)
                    return;
                ++taken_;
                writtenSoFar = written_;
            }
            // Read apart from the outcomes: a slow pipe must not hold back writing the pictures
            // already drawn.
            int lineNumber = 0;
            QByteArray line;
            LineOutcome stop;
            bool gotLine = false;
            qint64 sequence = -1;
            qint64 waitFor = -1; // the earlier line that writes a file this one draws
            {
                const std::lock_guard reading(sourceMutex_);
                gotLine = !sourceEnded_ && source_.next(lineNumber, line, stop);
                sourceEnded_ = !gotLine;
                if (gotLine || !stop.sourceProblem.isEmpty())
                    sequence = nextSequence_++;
                if (gotLine)
                    waitFor = earlierOutputs_.note(sequence, line, writtenSoFar);
            }
            std::unique_lock lock(mutex_);
            if (!gotLine) {
                // A failed source is the last outcome; the batch ends once it is written.
                if (sequence >= 0)
                    done_.emplace(sequence, std::move(stop));
                ended_ = true;
                changed_.notify_all();
                writeDue(lock);
                return;
            }
            changed_.wait(lock, [&] { return written_ > waitFor; });
            lock.unlock();
            LineOutcome outcome = processLine(session, lineNumber, line);
            lock.lock();
            done_.emplace(sequence, std::move(outcome));
            writeDue(lock);
        }
    }

    /// Writes the outcomes due, in order, unless another worker is already at it: that one
    /// writes this outcome too when it comes to it.
    void writeDue(std::unique_lock<std::mutex>& lock) {
        if (writing_)
            return;
        writing_ = true;
        for (auto due = done_.find(written_); due != done_.end(); due = done_.find(written_)) {
            LineOutcome outcome = std::move(due->second);
            done_.erase(due);
            lock.unlock();
            writer_.write(outcome);
            lock.lock();
            ++written_;
            changed_.notify_all();
        }
        writing_ = false;
    }

    BatchSource& source_;
    OutcomeWriter& writer_;
    const int jobs_;
    const qint64 window_;
    std::mutex sourceMutex_; // guards the source and the three below
    bool sourceEnded_ = false;
    qint64 nextSequence_ = 0; // the next outcome's place in line order
    EarlierOutputs earlierOutputs_;
    std::mutex mutex_; // guards the rest
    std::condition_variable changed_;
    std::map<qint64, LineOutcome> done_;
    qint64 taken_ = 0;   // lines workers went for
    qint64 written_ = 0; // outcomes written
    bool writing_ = false;
    bool ended_ = false;
};

/// The source as a descriptor: standard input for "-", else the named file, pipe or FIFO.
/// Returns -1 after saying why it can't be read.
int openSource(const QString& name) {
    if (name == QLatin1String("-"))
        return STDIN_FILENO;
    const QByteArray path = QFile::encodeName(name);
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        printError(QStringLiteral("pictavo-cli render: ") +
                   QCoreApplication::translate("Cli", "无法读取 %1：%2")
                       .arg(name, QCoreApplication::translate("Files", "这是一个文件夹")));
        return -1;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        printError(QStringLiteral("pictavo-cli render: ") +
                   QCoreApplication::translate("Cli", "无法读取 %1：%2")
                       .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    return fd;
}

} // namespace

int runBatch(const QString& sourceName, int jobs) {
    const int fd = openSource(sourceName);
    if (fd < 0)
        return 2;
    BatchSource source(fd);
    OutcomeWriter writer(sourceName == QLatin1String("-") ? QStringLiteral("stdin") : sourceName);
    const int status =
        jobs <= 1 ? runOnThisThread(source, writer) : ParallelBatch(source, writer, jobs).run();
    if (fd != STDIN_FILENO)
        ::close(fd);
    return status;
}

} // namespace pictavo::cli
