#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

namespace pictavo {

/// SIGTERM (a logout, a shutdown) and SIGHUP (the terminal closed) as a Qt signal, so that the
/// window can keep its work and end from the event loop rather than inside a signal handler.
/// The handler only writes the signal's number into a pipe that a socket notifier watches.
/// A signal that was ignored when the program started (nohup) stays ignored, and a second one
/// of the same kind ends the process at once, for a window too stuck to answer the first.
/// One object per process.
class EndingSignals : public QObject {
    Q_OBJECT
public:
    explicit EndingSignals(QObject* parent = nullptr);
    ~EndingSignals() override;

signals:
    void arrived(int signal);

private:
    void take();

    int pipe_[2] = {-1, -1};
    struct sigaction previous_[2] = {}; ///< of SIGTERM and SIGHUP
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace pictavo
