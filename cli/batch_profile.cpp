/*
 * Measures the processor and waiting time of a batch's threads and reports the totals as JSON.
 * Each thread takes samples through its own ThreadSchedule, and the differences between samples go
 * into its own BatchTimes. Those are added together once the threads are done, and
 * writeBatchProfile() saves the sum to the file that the environment names.
 */
#include "batch_profile.h"

#include "saving.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace pictavo::cli {

// Adds field by field: a new cause needs a line here and in writeBatchProfile(), or it is missing
// from the totals or the report.
BatchTimes& BatchTimes::operator+=(const BatchTimes& other) {
    start += other.start;
    waitLine += other.waitLine;
    read += other.read;
    room += other.room;
    earlier += other.earlier;
    bytesRoom += other.bytesRoom;
    firstLine += other.firstLine;
    render += other.render;
    renderCpu += other.renderCpu;
    renderQueue += other.renderQueue;
    stage += other.stage;
    handOver += other.handOver;
    commit += other.commit;
    tail += other.tail;
    cpu += other.cpu;
    runQueue += other.runQueue;
    return *this;
}

// Time asleep or waiting for a core doesn't count, so only the difference of two calls on the same
// thread means anything.
double BatchClock::threadCpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The path leads to the thread that opens it, and the descriptor stays with that thread. now()
// must therefore be called on the thread that made the object, or its two figures would belong to
// different threads.
ThreadSchedule::ThreadSchedule(bool measured) : measured_(measured) {
    if (measured_)
        fd_ = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
}

ThreadSchedule::~ThreadSchedule() {
    if (fd_ >= 0)
        ::close(fd_);
}

ThreadSchedule::Sample ThreadSchedule::now() const {
    Sample sample;
    if (!measured_)
        return sample;
    sample.cpu = BatchClock::threadCpu();
    // The scheduler's own counts: nanoseconds on a core, nanoseconds waiting for one, slices.
    char text[128];
    // Reading at offset 0 gets the current counts each time without a seek. If the file couldn't
    // be opened, the queue time stays 0 while the processor time is still given.
    const ssize_t size = fd_ >= 0 ? ::pread(fd_, text, sizeof text - 1, 0) : -1;
    if (size > 0) {
        text[size] = '\0';
        unsigned long long ran = 0, waited = 0;
        // The waiting time is the second number: "5000000 2000000 40" gives 0.002 seconds. The
        // first is parsed only to get past it.
        if (std::sscanf(text, "%llu %llu", &ran, &waited) == 2)
            sample.queue = double(waited) * 1e-9;
    }
    return sample;
}

QString batchProfileFile() {
    return qEnvironmentVariable("PICTAVO_BATCH_PROFILE");
}

void writeBatchProfile(const QString& file, int threads, qint64 lines, double wall,
                       const BatchTimes& times) {
    // One entry a line, as the bench reads them.
    QJsonObject causes;
    // The causes overlap: render_cpu and render_queue are parts of render, and cpu and run_queue
    // span a rendering thread's other causes too, so adding up all the entries counts time twice.
    causes.insert(QStringLiteral("start"), times.start);
    causes.insert(QStringLiteral("wait_line"), times.waitLine);
    causes.insert(QStringLiteral("read"), times.read);
    causes.insert(QStringLiteral("room"), times.room);
    causes.insert(QStringLiteral("earlier"), times.earlier);
    causes.insert(QStringLiteral("bytes_room"), times.bytesRoom);
    causes.insert(QStringLiteral("first_line"), times.firstLine);
    causes.insert(QStringLiteral("render"), times.render);
    causes.insert(QStringLiteral("render_cpu"), times.renderCpu);
    causes.insert(QStringLiteral("render_queue"), times.renderQueue);
    causes.insert(QStringLiteral("stage"), times.stage);
    causes.insert(QStringLiteral("hand_over"), times.handOver);
    causes.insert(QStringLiteral("commit"), times.commit);
    causes.insert(QStringLiteral("tail"), times.tail);
    causes.insert(QStringLiteral("cpu"), times.cpu);
    causes.insert(QStringLiteral("run_queue"), times.runQueue);
    // The wall time is elapsed time while the causes are summed over threads, so with 4 threads a
    // cause can exceed it.
    const QJsonObject profile{{QStringLiteral("threads"), threads},
                              {QStringLiteral("lines"), lines},
                              {QStringLiteral("wall"), wall},
                              {QStringLiteral("seconds"), causes}};
    // The default indented form of toJson() is what puts each entry on its own line; the compact
    // form would join them.
    const SaveOutcome saved =
        saveFileBytes(QJsonDocument(profile).toJson(), file, Durability::Unsynced);
    if (!saved.ok)
        std::fprintf(stderr, "pictavo-cli render: PICTAVO_BATCH_PROFILE: %s: %s\n",
                     file.toLocal8Bit().constData(), saved.error.toLocal8Bit().constData());
}

} // namespace pictavo::cli
