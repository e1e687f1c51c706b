// A batch under nohup, or started in the background of a script, keeps the signals that were
// ignored when it started ignored; the others still end it.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

/// Starts `pictavo-cli render --batch FIFO --jobs N` with `ignored` ignored (0: none), as nohup
/// or a shell's `&` would start it.
pid_t startBatch(const std::string& fifo, int jobs, int ignored) {
    const std::string jobsText = std::to_string(jobs);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (ignored != 0)
            std::signal(ignored, SIG_IGN);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(PICTAVO_CLI, PICTAVO_CLI, "render", "--batch", fifo.c_str(), "--jobs",
                jobsText.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

bool waitForFile(const QString& path) {
    for (auto waited = 0ms; waited < 20s; waited += 20ms) {
        if (QFile(path).size() > 0)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

/// The child's wait status, or -1 when it was still running after 30 s (it is killed then).
int waitForExit(pid_t pid) {
    int status = 0;
    for (auto waited = 0ms; waited < 30s; waited += 20ms) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

TEST(CliSignals, SignalsIgnoredAtStartStayIgnoredTheOthersEndTheBatch) {
    struct Case {
        const char* what;
        int ignored; // at start, 0 for none
        int sent;    // between the first line and the second
        int jobs;
        bool survives;
    };
    const Case cases[] = {
        {"nohup, one job", SIGHUP, SIGHUP, 1, true},
        {"nohup, four jobs", SIGHUP, SIGHUP, 4, true},
        {"background of a script", SIGINT, SIGINT, 4, true},
        {"hang-up without nohup", 0, SIGHUP, 4, false},
        {"nohup, then terminated", SIGHUP, SIGTERM, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("jobs.fifo"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const pid_t pid = startBatch(fifo.toStdString(), c.jobs, c.ignored);
        ASSERT_GT(pid, 0);
        const int lines = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        ASSERT_GE(lines, 0);
        // A batch that has ended has closed the FIFO: writing then fails instead of ending us.
        const auto savedPipeHandler = std::signal(SIGPIPE, SIG_IGN);
        const auto send = [&](const char* output) {
            const QByteArray line = QStringLiteral("{\"screen\":\"wallet\",\"output\":\"%1\"}\n")
                                        .arg(dir.filePath(QString::fromLatin1(output)))
                                        .toUtf8();
            return ::write(lines, line.constData(), size_t(line.size())) == line.size();
        };
        EXPECT_TRUE(send("first.png"));
        // The batch is running, past its start-up, when the signal comes.
        EXPECT_TRUE(waitForFile(dir.filePath(QStringLiteral("first.png"))));
        ::kill(pid, c.sent);
        std::this_thread::sleep_for(200ms);
        const bool sent = send("second.png");
        ::close(lines);
        std::signal(SIGPIPE, savedPipeHandler);
        const int status = waitForExit(pid);
        if (c.survives) {
            EXPECT_TRUE(sent);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_GT(QFile(dir.filePath(QStringLiteral("second.png"))).size(), 0);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sent) << status;
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("second.png"))));
        }
    }
}

} // namespace
