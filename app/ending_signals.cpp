#include "ending_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace pictavo {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};

/// The write end of the pipe, for the handler; -1 while no object listens.
volatile std::sig_atomic_t writeEnd = -1;

void notify(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe holds plenty of signals already: one more need not wait.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

EndingSignals::EndingSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &EndingSignals::take);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        struct sigaction& before = previous_[i];
        if (::sigaction(kEndingSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = notify;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        ::sigaction(kEndingSignals[i], &action, nullptr);
    }
}

EndingSignals::~EndingSignals() {
    // What handled the signals before (the removal of temporaries, say) handles them again.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        struct sigaction current {};
        if (::sigaction(kEndingSignals[i], nullptr, &current) == 0 && current.sa_handler == notify)
            ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    writeEnd = -1;
    notifier_.reset();
    for (int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

void EndingSignals::take() {
    unsigned char number = 0;
    while (::read(pipe_[0], &number, 1) == 1)
        emit arrived(number);
}

} // namespace pictavo
