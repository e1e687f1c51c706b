#include "batch_render.h"

#include "batch_profile.h"
#include "earlier_outputs.h"
#include "heap_prefault.h"
#include "line_reader.h"
#include "output_clash.h"
#include "png_encoder.h"
#include "render_job.h"
#include "render_session.h"
#include "saving.h"
#include "terminal_text.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pictavo::cli {

namespace {

std::atomic<bool>& processEndsWithBatch() {
    static std::atomic<bool> ends{false};
    return ends;
}

/// One message, one line: names and texts in it come from users' files.
void printError(const QString& message) {
    std::fputs(terminalText(message.toUtf8().toStdString()).c_str(), stderr);
    std::fputc('\n', stderr);
}

/// One batch line taken through parsing, rendering and staging its files, ready to be put in
/// place in order.
struct LineOutcome {
    int lineNumber = 0;
    QString output;
    RenderedPicture picture;
    StagedSave savedPicture;
    StagedSave savedLayout;
    /// Set when the source itself failed here: the batch stops with this message.
    QString sourceProblem;
    /// Set when an output of the line is a file it reads, the batch's own or another output.
    bool outputRefused = false;
    /// The files the line read, so that no later line writes over them.
    QStringList inputs;
};

/// `source`: the batch's file as a name that leads to it, so that no line writes over it.
LineOutcome processLine(RenderSession& session, int lineNumber, const QByteArray& line,
                        const QString& source) {
    LineOutcome outcome;
    outcome.lineNumber = lineNumber;
    RenderRequest request;
    if (QString error = parseBatchLine(line, request); !error.isEmpty()) {
        outcome.picture.errors << error;
        return outcome;
    }
    if (QString clash = outputClash(request.inputs + QStringList{source},
                                    {request.output, request.layoutOutput});
        !clash.isEmpty()) {
        outcome.picture.errors << clash;
        outcome.outputRefused = true;
        return outcome;
    }
    outcome.inputs = request.inputs;
    outcome.output = request.output;
    outcome.picture = renderPicture(session, request, /*manyPictures=*/true);
    return outcome;
}

/// Writes the outcome's files beside their targets; the layout only when the picture could be.
void stageFiles(LineOutcome& outcome) {
    RenderedPicture& picture = outcome.picture;
    if (!picture.ok())
        return;
    if (outcome.savedPicture.stage(picture.bytes, outcome.output, Durability::Unsynced) &&
        !picture.layoutOutput.isEmpty())
        outcome.savedLayout.stage(picture.layoutBytes, picture.layoutOutput, Durability::Unsynced);
    picture.bytes.clear();
    picture.layoutBytes.clear();
}

/// Reads the non-empty lines of the source, turning a failure of the source into a last
/// outcome that stops the batch.
class BatchSource {
public:
    BatchSource(int fd, QString file) : reader_(fd), file_(std::move(file)) {}

    /// A name that leads to the source's file (standard input's too).
    const QString& file() const { return file_; }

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
    QString file_;
};

/// Puts an outcome's files in place and prints its messages, the picture before its layout.
class OutcomeWriter {
public:
    explicit OutcomeWriter(QString sourceName) : sourceName_(std::move(sourceName)) {}

    void write(LineOutcome& outcome) {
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
        refused_ = refused_ || outcome.outputRefused;
        // In line order: a line is checked against the lines before it only. A line that
        // failed writes nothing, but what it read is kept all the same.
        const QStringList outputs = outcome.picture.ok()
                                        ? QStringList{outcome.output, outcome.picture.layoutOutput}
                                        : QStringList{};
        if (QString clash = files_.note(outcome.lineNumber, outcome.inputs, outputs);
            !clash.isEmpty()) {
            fail(clash);
            refused_ = true;
            return;
        }
        if (!outcome.picture.ok())
            return;
        if (const SaveOutcome saved = outcome.savedPicture.commit(); !saved.ok) {
            fail(QCoreApplication::translate("Cli", "图片保存失败：%1：%2")
                     .arg(outcome.output, saved.error));
            return;
        }
        if (outcome.picture.layoutOutput.isEmpty())
            return;
        if (const SaveOutcome saved = outcome.savedLayout.commit(); !saved.ok)
            fail(QCoreApplication::translate("Cli", "布局保存失败：%1：%2")
                     .arg(outcome.picture.layoutOutput, saved.error));
    }

    int status() const { return sourceFailed_ || refused_ ? 2 : failures_ == 0 ? 0 : 1; }

private:
    QString sourceName_;
    int failures_ = 0;
    bool sourceFailed_ = false;
    bool refused_ = false; // a line's output was one of the files it reads
    BatchFiles files_;
};

/// The batch's result and where its time went.
struct BatchRun {
    int status = 0;
    qint64 lines = 0;
    BatchTimes times;
};

/// Renders a line and counts its time. A thread's first line counts apart: it finds the faces
/// and templates that the thread's later lines reuse. The others count as rendering, with their
/// processor time when the batch is measured (asking for it costs a system call).
LineOutcome timedProcessLine(RenderSession& session, int lineNumber, const QByteArray& line,
                             const QString& source, const ThreadSchedule& schedule,
                             BatchClock& clock, bool& firstLine, BatchTimes& times) {
    if (firstLine) {
        firstLine = false;
        LineOutcome outcome = processLine(session, lineNumber, line, source);
        clock.lap(times.firstLine);
        return outcome;
    }
    const ThreadSchedule::Sample before = schedule.now();
    LineOutcome outcome = processLine(session, lineNumber, line, source);
    const ThreadSchedule::Sample after = schedule.now();
    times.renderCpu += after.cpu - before.cpu;
    times.renderQueue += after.queue - before.queue;
    clock.lap(times.render);
    return outcome;
}

/// Adds the thread's processor time and its time waiting for a core since `start`.
void addThreadTimes(const ThreadSchedule& schedule, const ThreadSchedule::Sample& start,
                    BatchTimes& times) {
    const ThreadSchedule::Sample end = schedule.now();
    times.cpu += end.cpu - start.cpu;
    times.runQueue += end.queue - start.queue;
}

BatchRun runOnThisThread(BatchSource& source, OutcomeWriter& writer, bool measured) {
    BatchRun run;
    BatchTimes& times = run.times;
    const ThreadSchedule schedule(measured);
    const ThreadSchedule::Sample began = schedule.now();
    BatchClock clock;
    int lineNumber = 0;
    QByteArray line;
    LineOutcome stop;
    RenderSession session;
    bool firstLine = true;
    clock.lap(times.start);
    while (source.next(lineNumber, line, stop)) {
        clock.lap(times.read);
        LineOutcome outcome = timedProcessLine(session, lineNumber, line, source.file(), schedule,
                                               clock, firstLine, times);
        stageFiles(outcome);
        clock.lap(times.stage);
        writer.write(outcome);
        clock.lap(times.commit);
        ++run.lines;
    }
    if (!stop.sourceProblem.isEmpty())
        writer.write(stop);
    addThreadTimes(schedule, began, times);
    run.status = writer.status();
    return run;
}

/// Takes `lock`'s mutex, trying a while before sleeping on it: it is held for a few
/// microseconds, and a thread that sleeps waits for a core again when woken, which on a busy
/// machine takes far longer.
void lockSoon(std::unique_lock<std::mutex>& lock) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (lock.try_lock())
            return;
        __builtin_ia32_pause();
    }
    lock.lock();
}

/// Lines go to `jobs` rendering threads. The calling thread reads the source ahead of the
/// writing; each rendering thread takes the next line read, waits for the earlier line that
/// writes a file it draws if there is one, renders it, writes its files beside their targets
/// and hands the outcome over. Whichever thread hands over the outcome due renames its files
/// into place and prints its messages, and those of any that follow, while the others keep
/// rendering. Taking a line and writing in order need no thread to be woken while the source
/// and the writing keep up: on a busy machine a woken thread waits for a core far longer than
/// the work it was woken for. The reading stays many lines ahead, as a thread taken off its
/// core with the line due holds back the writing of every line after it.
class ParallelBatch {
public:
    ParallelBatch(BatchSource& source, OutcomeWriter& writer, int jobs, bool measured)
        : source_(source), writer_(writer), jobs_(jobs), measured_(measured), window_(64 * jobs),
          bytesWindow_(4 * jobs), lines_(window_), slots_(window_) {}

    BatchRun run() {
        // The rendering threads keep the cores busy; one picture's bands share what is left.
        setPngBandThreads(qMax(1, int(std::thread::hardware_concurrency()) / jobs_));
        std::vector<std::thread> workers;
        std::vector<BatchTimes> times(jobs_);
        std::vector<std::chrono::steady_clock::time_point> ended(jobs_);
        for (int i = 0; i < jobs_; ++i)
            workers.emplace_back([this, &times, &ended, i] { work(times[i], ended[i]); });
        BatchRun run;
        readAhead(run.times);
        waitForWorkers(workers);
        const auto end = std::chrono::steady_clock::now();
        for (int i = 0; i < jobs_; ++i) {
            times[i].tail = std::chrono::duration<double>(end - ended[i]).count();
            run.times += times[i];
        }
        run.status = writer_.status();
        run.lines = linesRead_;
        return run;
    }

private:
    struct SourceLine {
        int number = 0;
        QByteArray text;
        qint64 waitFor = -1; // the earlier line that writes a file this one draws
    };

    static constexpr qint64 kReadAheadBytes = 64 * 1024 * 1024;
    static constexpr qint64 kKeptBytes = 128 * 1024 * 1024;
    /// Set in `available_` once the source has ended.
    static constexpr qint64 kSourceEnded = qint64(1) << 62;

    /// Reads the source into the lines' ring, never more than the window ahead of the writing.
    void readAhead(BatchTimes& times) {
        BatchClock clock;
        LineOutcome stop;
        for (qint64 read = 0;; ++read) {
            waitForRoom(read - window_);
            clock.lap(times.room);
            // Lines may be long: what waits to be rendered stays within a budget.
            for (qint64 ahead = aheadBytes_.load(); ahead > kReadAheadBytes;
                 ahead = aheadBytes_.load())
                aheadBytes_.wait(ahead);
            SourceLine& line = lines_[read % window_];
            const bool gotLine = source_.next(line.number, line.text, stop);
            clock.lap(times.read);
            aheadBytes_ += line.text.size();
            if (gotLine)
                line.waitFor = earlierOutputs_.note(read, line.text, written_.load());
            if (!gotLine) {
                linesRead_ = read;
                available_.store(read | kSourceEnded);
                available_.notify_all();
                // A failed source is the last outcome; the batch ends once it is written.
                if (!stop.sourceProblem.isEmpty())
                    handOver(clock, times, read, std::move(stop));
                break;
            }
            clock.lap(times.read);
            available_.store(read + 1);
            available_.notify_all();
        }
    }

    /// Until every rendering thread is done: joined, or left standing when the process ends next.
    void waitForWorkers(std::vector<std::thread>& workers) {
        if (!processEndsWithBatch().load()) {
            for (std::thread& worker : workers)
                worker.join();
            return;
        }
        for (int done = workersDone_.load(); done < int(workers.size()); done = workersDone_.load())
            workersDone_.wait(done);
        for (std::thread& worker : workers)
            worker.detach();
    }

    /// Counts the calling thread as done and keeps it, with everything it holds, until the
    /// process ends.
    [[noreturn]] void standUntilTheEnd() {
        workersDone_.fetch_add(1);
        workersDone_.notify_all();
        for (;;)
            ::pause();
    }

    void work(BatchTimes& times, std::chrono::steady_clock::time_point& ended) {
        const ThreadSchedule schedule(measured_);
        const ThreadSchedule::Sample began = schedule.now();
        BatchClock clock;
        growHeap(kRenderHeapBytes);
        RenderSession session;
        bool firstLine = true;
        clock.lap(times.start);
        for (;;) {
            const qint64 sequence = claimed_.fetch_add(1);
            qint64 available = available_.load();
            while ((available & ~kSourceEnded) <= sequence && !(available & kSourceEnded)) {
                available_.wait(available);
                available = available_.load();
            }
            clock.lap(times.waitLine);
            if ((available & ~kSourceEnded) <= sequence)
                break;
            const SourceLine line = std::move(lines_[sequence % window_]);
            aheadBytes_ -= line.text.size();
            aheadBytes_.notify_one();
            waitForWriting(line.waitFor);
            clock.lap(times.earlier);
            LineOutcome outcome = timedProcessLine(session, line.number, line.text, source_.file(),
                                                   schedule, clock, firstLine, times);
            stageFiles(outcome);
            clock.lap(times.stage);
            const qint64 held = heldBytes(outcome);
            if (held > 0) {
                holdBytes(sequence, held);
                clock.lap(times.bytesRoom);
            }
            handOver(clock, times, sequence, std::move(outcome));
        }
        addThreadTimes(schedule, began, times);
        ended = std::chrono::steady_clock::now();
        if (processEndsWithBatch().load())
            standUntilTheEnd();
    }

    static qint64 heldBytes(const LineOutcome& outcome) {
        return outcome.savedPicture.heldBytes() + outcome.savedLayout.heldBytes();
    }

    /// Counts `bytes` of the outcome of `sequence` as kept in memory until written: beyond a
    /// few lines per thread ahead of the writing, only within a budget, waiting for the writing
    /// if need be.
    void holdBytes(qint64 sequence, qint64 bytes) {
        for (qint64 written = written_.load();
             sequence >= written + bytesWindow_ && keptBytes_.load() + bytes > kKeptBytes;
             written = written_.load())
            written_.wait(written);
        keptBytes_ += bytes;
    }

    /// Waits until the outcome of `sequence` is written, for the reading. Once it has to wait
    /// at all, it waits for a quarter of the window more, woken only then: woken for every line
    /// written, it would take a core from a rendering thread each time.
    void waitForRoom(qint64 sequence) {
        if (written_.load() > sequence)
            return;
        const qint64 target = sequence + std::max<qint64>(1, window_ / 4);
        for (;;) {
            const int rung = readerBell_.load();
            readerWaitsFor_.store(target);
            if (written_.load() > target)
                break;
            readerBell_.wait(rung);
        }
        readerWaitsFor_.store(kNobodyWaits);
    }

    /// Wakes the reading once what it waits for is written.
    void ringReader(qint64 written) {
        if (written > readerWaitsFor_.load()) {
            readerBell_.fetch_add(1);
            readerBell_.notify_one();
        }
    }

    /// Waits until the outcome of `sequence` is written.
    void waitForWriting(qint64 sequence) {
        for (qint64 written = written_.load(); written <= sequence; written = written_.load())
            written_.wait(written);
    }

    /// Leaves the outcome to be written in its turn, and writes the outcomes due unless another
    /// thread is already at it: that one writes this outcome too when it comes to it.
    void handOver(BatchClock& clock, BatchTimes& times, qint64 sequence, LineOutcome outcome) {
        std::unique_lock lock(doneMutex_, std::defer_lock);
        lockSoon(lock);
        slots_[sequence % window_] = std::move(outcome);
        clock.lap(times.handOver);
        if (writing_)
            return;
        writing_ = true;
        for (std::optional<LineOutcome>* due = &slots_[dueSequence_ % window_]; *due;
             due = &slots_[dueSequence_ % window_]) {
            LineOutcome next = std::move(**due);
            due->reset();
            lock.unlock();
            keptBytes_ -= heldBytes(next);
            writer_.write(next);
            clock.lap(times.commit);
            lockSoon(lock);
            written_.store(++dueSequence_);
            written_.notify_all();
            ringReader(dueSequence_);
        }
        writing_ = false;
    }

    BatchSource& source_;
    OutcomeWriter& writer_;
    const int jobs_;
    const bool measured_;
    const qint64 window_;      // lines read ahead of the writing
    const qint64 bytesWindow_; // outcomes ahead of it that may keep their bytes beyond the budget
    std::vector<SourceLine> lines_;     // read ahead, by place in line order modulo the window
    EarlierOutputs earlierOutputs_;     // the files of the lines read, for the reading thread
    qint64 linesRead_ = 0;              // set once the source has ended
    std::atomic<qint64> available_{0};  // lines read, with kSourceEnded once that is all
    std::atomic<qint64> claimed_{0};    // lines taken for rendering
    std::atomic<qint64> aheadBytes_{0}; // bytes of the lines read and not yet taken
    std::atomic<qint64> keptBytes_{0};  // bytes of files waiting in memory to be written
    std::atomic<qint64> written_{0};    // outcomes put in place
    std::atomic<int> workersDone_{0};   // rendering threads past their last line
    /// The outcome whose writing the reading waits for, and the bell that wakes it.
    static constexpr qint64 kNobodyWaits = std::numeric_limits<qint64>::max();
    std::atomic<qint64> readerWaitsFor_{kNobodyWaits};
    std::atomic<int> readerBell_{0};
    std::mutex doneMutex_;                          // guards the rest
    std::vector<std::optional<LineOutcome>> slots_; // by place in line order, modulo the window
    qint64 dueSequence_ = 0;                        // the next outcome to write
    bool writing_ = false;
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

void setProcessEndsWithBatch(bool ends) {
    processEndsWithBatch() = ends;
}

int runBatch(const QString& sourceName, int jobs) {
    const auto began = std::chrono::steady_clock::now();
    const int fd = openSource(sourceName);
    if (fd < 0)
        return 2;
    // Standard input may be a file too: /dev/stdin leads to it.
    BatchSource source(fd, sourceName == QLatin1String("-") ? QStringLiteral("/dev/stdin")
                                                            : sourceName);
    OutcomeWriter writer(sourceName == QLatin1String("-") ? QStringLiteral("stdin") : sourceName);
    const QString profile = batchProfileFile();
    const bool measured = !profile.isEmpty();
    const BatchRun run = jobs <= 1 ? runOnThisThread(source, writer, measured)
                                   : ParallelBatch(source, writer, jobs, measured).run();
    if (fd != STDIN_FILENO)
        ::close(fd);
    if (measured)
        writeBatchProfile(
            profile, qMax(jobs, 1), run.lines,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
            run.times);
    return run.status;
}

} // namespace pictavo::cli
