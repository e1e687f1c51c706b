#pragma once

#include <QString>
#include <chrono>

namespace pictavo::cli {

/// Where a batch's thread time went, summed over its threads, in seconds. Kept per thread and
/// added up at the end, so that measuring takes no lock of its own.
struct BatchTimes {
    double start = 0;       ///< from a rendering thread's start to its first line (heap, session)
    double waitLine = 0;    ///< a rendering thread waiting for a line to be read
    double read = 0;        ///< reading lines from the source
    double room = 0;        ///< the reading waiting for the ordered writing to catch up
    double earlier = 0;     ///< a line waiting for the earlier line that writes a file it draws
    double bytesRoom = 0;   ///< a picture kept in memory, waiting for the writing to come near
    double firstLine = 0;   ///< a thread's first line: finding its faces and templates too
    double render = 0;      ///< parsing, drawing and encoding the other lines
    double renderCpu = 0;   ///< the processor time of that
    double renderQueue = 0; ///< its time waiting for a core; the rest of it, asleep (locks, faults)
    double stage = 0;       ///< writing the files beside their targets
    double handOver = 0;    ///< handing the outcome over to be written in its turn
    double commit = 0;      ///< renaming the files into place and printing messages, in order
    double tail = 0;        ///< a rendering thread done while others render the last lines
    double cpu = 0;         ///< the rendering threads' processor time
    double runQueue = 0;    ///< the rendering threads' time ready to run but waiting for a core

    BatchTimes& operator+=(const BatchTimes& other);
};

/// A running clock for one thread's share: lap() adds the time since the last lap to a cause.
class BatchClock {
public:
    BatchClock() : last_(std::chrono::steady_clock::now()) {}

    void lap(double& cause) {
        const auto now = std::chrono::steady_clock::now();
        cause += std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

    /// The calling thread's processor time so far, in seconds.
    static double threadCpu();

private:
    std::chrono::steady_clock::time_point last_;
};

/// The processor time of the thread that made it and its time waiting for a core, when the
/// batch is measured (asking costs system calls); zeros otherwise.
class ThreadSchedule {
public:
    explicit ThreadSchedule(bool measured);
    ~ThreadSchedule();
    ThreadSchedule(const ThreadSchedule&) = delete;
    ThreadSchedule& operator=(const ThreadSchedule&) = delete;

    struct Sample {
        double cpu = 0;
        double queue = 0;
    };
    Sample now() const;
    bool measured() const { return measured_; }

private:
    bool measured_;
    int fd_ = -1; // the thread's own line of the scheduler's counts
};

/// The file named by PICTAVO_BATCH_PROFILE, where a batch leaves its times; empty: none.
QString batchProfileFile();

/// Writes the batch's times as JSON: the thread count, the lines, the batch's own wall time
/// and each cause. A failure to write is said on standard error; the batch's status stays.
void writeBatchProfile(const QString& file, int threads, qint64 lines, double wall,
                       const BatchTimes& times);

} // namespace pictavo::cli
