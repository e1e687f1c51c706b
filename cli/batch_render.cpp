#include "batch_render.h"

#include "line_reader.h"
#include "render_job.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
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

LineOutcome processLine(int lineNumber, const QByteArray& line) {
    LineOutcome outcome;
    outcome.lineNumber = lineNumber;
    RenderRequest request;
    if (QString error = parseBatchLine(line, request); !error.isEmpty()) {
        outcome.picture.errors << error;
        return outcome;
    }
    outcome.output = request.output;
    outcome.picture = renderPicture(request, /*manyPictures=*/true);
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
    while (source.next(lineNumber, line, stop))
        writer.write(processLine(lineNumber, line));
    if (!stop.sourceProblem.isEmpty())
        writer.write(stop);
    return writer.status();
}

/// Lines go to `jobs` worker threads; this thread reads the source and writes the outcomes in
/// line order. At most a few lines per worker are held at any time.
class ParallelBatch {
public:
    ParallelBatch(BatchSource& source, OutcomeWriter& writer, int jobs)
        : source_(source), writer_(writer), jobs_(jobs), window_(4 * jobs) {}

    int run() {
        std::vector<std::thread> workers;
        for (int i = 0; i < jobs_; ++i)
            workers.emplace_back([this] { work(); });
        std::thread reader([this] { read(); });
        writeInOrder();
        reader.join();
        for (std::thread& worker : workers)
            worker.join();
        return writer_.status();
    }

private:
    struct Pending {
        qint64 sequence;
        int lineNumber;
        QByteArray line;
    };

    void read() {
        int lineNumber = 0;
        QByteArray line;
        LineOutcome stop;
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return read_ < written_ + window_; });
            lock.unlock();
            if (!source_.next(lineNumber, line, stop))
                break;
            lock.lock();
            pending_.push_back({read_++, lineNumber, std::move(line)});
            changed_.notify_all();
        }
        std::lock_guard lock(mutex_);
        if (!stop.sourceProblem.isEmpty())
            done_.emplace(read_++, std::move(stop));
        ended_ = true;
        changed_.notify_all();
    }

    void work() {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !pending_.empty() || ended_; });
            if (pending_.empty())
                return;
            Pending next = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            LineOutcome outcome = processLine(next.lineNumber, next.line);
            lock.lock();
            done_.emplace(next.sequence, std::move(outcome));
            changed_.notify_all();
        }
    }

    void writeInOrder() {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock,
                          [&] { return done_.count(written_) || (ended_ && written_ == read_); });
            auto found = done_.find(written_);
            if (found == done_.end())
                return;
            LineOutcome outcome = std::move(found->second);
            done_.erase(found);
            lock.unlock();
            writer_.write(outcome);
            lock.lock();
            ++written_;
            changed_.notify_all();
        }
    }

    BatchSource& source_;
    OutcomeWriter& writer_;
    const int jobs_;
    const qint64 window_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Pending> pending_;
    std::map<qint64, LineOutcome> done_;
    qint64 read_ = 0;    // lines handed out so far
    qint64 written_ = 0; // outcomes written so far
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
