#include "batch_profile.h"

#include "saving.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <ctime>

namespace pictavo::cli {

BatchTimes& BatchTimes::operator+=(const BatchTimes& other) {
    start += other.start;
    waitLine += other.waitLine;
    read += other.read;
    room += other.room;
    earlier += other.earlier;
    bytesRoom += other.bytesRoom;
    render += other.render;
    renderCpu += other.renderCpu;
    stage += other.stage;
    handOver += other.handOver;
    commit += other.commit;
    tail += other.tail;
    cpu += other.cpu;
    runQueue += other.runQueue;
    return *this;
}

double BatchClock::threadCpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void addThreadSchedule(BatchTimes& times, int sign) {
    // The scheduler's own count: nanoseconds on a core, nanoseconds waiting for one, slices.
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return;
    times.cpu += sign * fields[0].toDouble() * 1e-9;
    times.runQueue += sign * fields[1].toDouble() * 1e-9;
}

QString batchProfileFile() {
    return qEnvironmentVariable("PICTAVO_BATCH_PROFILE");
}

void writeBatchProfile(const QString& file, int threads, qint64 lines, double wall,
                       const BatchTimes& times) {
    // One entry a line, as the bench reads them.
    QJsonObject causes;
    causes.insert(QStringLiteral("start"), times.start);
    causes.insert(QStringLiteral("wait_line"), times.waitLine);
    causes.insert(QStringLiteral("read"), times.read);
    causes.insert(QStringLiteral("room"), times.room);
    causes.insert(QStringLiteral("earlier"), times.earlier);
    causes.insert(QStringLiteral("bytes_room"), times.bytesRoom);
    causes.insert(QStringLiteral("render"), times.render);
    causes.insert(QStringLiteral("render_cpu"), times.renderCpu);
    causes.insert(QStringLiteral("stage"), times.stage);
    causes.insert(QStringLiteral("hand_over"), times.handOver);
    causes.insert(QStringLiteral("commit"), times.commit);
    causes.insert(QStringLiteral("tail"), times.tail);
    causes.insert(QStringLiteral("cpu"), times.cpu);
    causes.insert(QStringLiteral("run_queue"), times.runQueue);
    const QJsonObject profile{{QStringLiteral("threads"), threads},
                              {QStringLiteral("lines"), lines},
                              {QStringLiteral("wall"), wall},
                              {QStringLiteral("seconds"), causes}};
    const SaveOutcome saved =
        saveFileBytes(QJsonDocument(profile).toJson(), file, Durability::Unsynced);
    if (!saved.ok)
        std::fprintf(stderr, "pictavo-cli render: PICTAVO_BATCH_PROFILE: %s: %s\n",
                     file.toLocal8Bit().constData(), saved.error.toLocal8Bit().constData());
}

} // namespace pictavo::cli
