// Every writer of pictures and cache entries through every failure and crash of the file-output
// layer: the window's synced save, the command line's render and batch, the template cache.
#include "artwork.h"
#include "canvas.h"
#include "file_faults.h"
#include "png_encoder.h"
#include "render_commands.h"
#include "saving.h"
#include "template_cache.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace pictavo;
namespace fs = std::filesystem;

namespace {

// Builds test::Writer records for the picture save, the render commands and the template cache,
// and hands them to test::walkFailuresAndCrashes. Each record pairs a reset that puts the old
// target back, a write that runs one real save path in this process, and an isNew that recognises
// the finished file. Two tests work differently: one records the file calls of an undisturbed
// write and compares their order, the other signals a real batch process and looks for leftovers.
// The lambdas refer to locals of their test, so a writer must not outlive the scope that built it.
QImage pictureSaying(const QString& text) {
    Canvas canvas(templatePicture(QStringLiteral("wallet")));
    canvas.FontSize = 20;
    canvas.CurrentX = 1500;
    canvas.CurrentY = 3000;
    canvas.Print(text);
    return canvas.Image();
}

// Copies by length, not up to the first zero byte, so binary picture data arrives whole.
std::string bytesOf(const QByteArray& bytes) {
    return bytes.toStdString();
}

/// A writer whose target starts as `oldBytes` and must end as a file that `isNew` accepts.
test::Writer writerIn(const QTemporaryDir& dir, const QString& name, std::string oldBytes) {
    test::Writer writer;
    writer.folder = dir.path().toStdString();
    writer.target = writer.folder / name.toStdString();
    writer.oldBytes = std::move(oldBytes);
    // The lambda keeps its own copies of folder, target and old bytes. The writer is returned by
    // value, so a reference to the local one would dangle.
    writer.reset = [folder = writer.folder, target = writer.target, old = writer.oldBytes] {
        // A crashed write can leave its temporary behind. Searching backwards from position 0 can
        // match only at the start of the name, so this removes the names that begin with the
        // prefix and nothing else.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(fileio::kTemporaryPrefix, 0) == 0)
                fs::remove(entry.path());
        // Truncating matters when the previous attempt succeeded: a longer new file would
        // otherwise keep its tail after the old bytes.
        QFile file(QString::fromStdString(target.string()));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(old.data(), qint64(old.size()));
    };
    // isNew and write are not filled in here; the caller has to set both before walking.
    return writer;
}

/// Runs `render` with `args` in this process: nothing on success, else what it printed.
std::optional<std::string> renderHere(std::vector<std::string> args) {
    // The pointers lead into the strings of `args`, which is taken by value so that they are
    // writable and stay alive for the whole call.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // The closing null follows the argv convention and is not part of the count passed below,
    // which comes from args.size().
    argv.push_back(nullptr);
    // Has to exist before the command runs, or its messages would go to the real stderr.
    test::CapturedStderr captured;
    const int status = cli::runRenderCommand(int(args.size()), argv.data());
    std::string err = captured.text();
    // Success is an empty optional, so tests write ASSERT_FALSE(renderHere(...)) to demand that a
    // render worked.
    if (status == 0)
        return std::nullopt;
    // A failure that printed nothing still gets a text, so that the report of it is not blank.
    return err.empty() ? std::string("(exit status without a message)") : err;
}

// Puts the size of the walk in the test log, where a sudden drop in the number of points can be
// noticed.
void report(const char* writer, const test::WalkCounts& counts) {
    std::printf("[ walked   ] %s: %u failure points x %zu errors, %u crash points\n", writer,
                counts.failurePoints, std::size(test::kDiskErrors), counts.crashPoints);
}

TEST(FileOutputWriters, SavedPicturesSurviveEveryFailureAndCrash) {
    // The two pictures differ in the printed text, so the old file cannot pass for the new one.
    const QImage older = pictureSaying(QStringLiteral("旧 ￥1.00"));
    const QImage newer = pictureSaying(QStringLiteral("新 ￥2.00"));
    struct Case {
        const char* label;
        const char* name;
        Durability durability;
    };
    // The extension selects the format through pictureFormatForName, so the two rows cover PNG
    // with syncing and JPEG without.
    const Case cases[] = {
        {"window save (synced)", "saved.png", Durability::Synced},
        {"command-line save (unsynced)", "saved.jpg", Durability::Unsynced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        const QString name = QString::fromLatin1(c.name);
        const PictureFormat format = pictureFormatForName(name);
        test::Writer writer = writerIn(dir, name, bytesOf(encodePicture(older, format)));
        // The comparison is byte for byte, which relies on the encoder giving the same bytes each
        // time for one picture and format.
        const std::string expected = bytesOf(encodePicture(newer, format));
        writer.isNew = [&](const std::string& bytes) { return bytes == expected; };
        // The return type is spelled out because one branch returns nullopt and the other a
        // std::string, from which no common type would be deduced.
        writer.write = [&]() -> std::optional<std::string> {
            const SaveOutcome outcome = savePicture(newer, dir.filePath(name), c.durability);
            if (outcome.ok)
                return std::nullopt;
            return outcome.error.toStdString();
        };
        report(c.label, test::walkFailuresAndCrashes(writer));
    }
}

TEST(FileOutputWriters, RenderAndBatchSurviveEveryFailureAndCrash) {
    QTemporaryDir dir;
    const std::string target = dir.filePath(QStringLiteral("out.png")).toStdString();
    const std::string jobs = dir.filePath(QStringLiteral("jobs.jsonl")).toStdString();
    {
        QFile file(QString::fromStdString(jobs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The path goes into the JSON text without escaping, so it must hold no quotes or
        // backslashes. The last literal closes the string and the object and ends the line.
        file.write(R"({"screen": "wallet", "amount": "66.00", "output": ")" +
                   QByteArray::fromStdString(target) + "\"}\n");
    }
    // Asks for the same screen and amount as the batch line, so one expected picture serves both
    // commands.
    const std::vector<std::string> single = {"render",       "wallet", "--set",
                                             "amount=66.00", "-o",     target};
    ASSERT_FALSE(renderHere(single));
    // The picture is read into memory here, so the file can be removed before the walks start.
    const QImage expected = QImage(QString::fromStdString(target));
    ASSERT_FALSE(expected.isNull());
    fs::remove(target);

    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"render", single},
        {"render --batch", {"render", "--batch", jobs}},
    };
    for (const auto& [label, args] : cases) {
        SCOPED_TRACE(label);
        test::Writer writer =
            writerIn(dir, QStringLiteral("out.png"), "an older picture, not even a PNG");
        // Compares decoded pixels, not bytes. The old content does not decode as PNG and gives a
        // null image, which differs from the expected one.
        writer.isNew = [&](const std::string& bytes) {
            return QImage::fromData(QByteArray::fromStdString(bytes), "PNG") == expected;
        };
        writer.write = [&] { return renderHere(args); };
        report(label, test::walkFailuresAndCrashes(writer));
    }
}

/// The calls `write` makes, a run of writes as one: how many depends on the size.
std::vector<fileio::seam::Call> callsOf(const std::function<void()>& write) {
    // No fault is set up: the object is there to record the calls, which are read while it is
    // still alive.
    test::FileFaults counting;
    write();
    std::vector<fileio::seam::Call> calls = test::FileFaults::calls();
    // Only neighbouring writes merge: Open, Write, Write, Write, Close becomes Open, Write, Close.
    // A repeat of another call stays and makes the comparison fail.
    calls.erase(std::unique(calls.begin(), calls.end(),
                            [](fileio::seam::Call a, fileio::seam::Call b) {
                                return a == b && a == fileio::seam::Call::Write;
                            }),
                calls.end());
    return calls;
}

// The command line and the cache leave flushing to the system, as other command-line tools
// do; the window's save waits for the disk before the rename and syncs the rename too.
TEST(FileOutputWriters, OnlyTheWindowsSavesWaitForTheDisk) {
    using Call = fileio::seam::Call;
    QTemporaryDir dir;
    const QImage picture = pictureSaying(QStringLiteral("新 ￥2.00"));
    const QString target = dir.filePath(QStringLiteral("out.png"));
    const std::string jobs = dir.filePath(QStringLiteral("jobs.jsonl")).toStdString();
    {
        QFile file(QString::fromStdString(jobs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screen": "wallet", "amount": "66.00", "output": ")" + target.toUtf8() +
                   "\"}\n");
    }
    const QString name = QStringLiteral("wallet");
    const CachedTemplate entry{templatePicture(name),
                               compressPngTemplateRows(templatePicture(name))};
    // The same key is used for storing and for filePath below, so the entry removed before each
    // case is the one the cache writes.
    const QByteArray key = templateCacheKey(name, "<svg/>", QStringLiteral("WenQuanYi Micro Hei"));
    const TemplateCache cache(dir.filePath(QStringLiteral("cache")));
    struct Case {
        const char* label;
        std::function<void()> write;
        bool synced;
    };
    const Case cases[] = {
        {"window picture save", [&] { EXPECT_TRUE(savePicture(picture, target).ok); }, true},
        {"render",
         [&] {
             EXPECT_FALSE(renderHere({"render", "wallet", "-o", target.toStdString()}));
         },
         false},
        {"render --batch",
         [&] {
             EXPECT_FALSE(renderHere({"render", "--batch", jobs, "--jobs", "1"}));
         },
         false},
        {"template cache", [&] { EXPECT_TRUE(cache.store(name, key, entry)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one target, so it is removed each time and no case depends on what the
        // one before left.
        QFile::remove(target);
        QFile::remove(cache.filePath(name, key));
        // Builds the exact order. An unsynced writer makes four calls: Open, Write, Close, Rename.
        // A synced one makes seven, with Sync before Close, and OpenFolder and SyncFolder after
        // Rename.
        std::vector<Call> expected{Call::Open, Call::Write};
        if (c.synced)
            expected.push_back(Call::Sync);
        expected.insert(expected.end(), {Call::Close, Call::Rename});
        if (c.synced)
            expected.insert(expected.end(), {Call::OpenFolder, Call::SyncFolder});
        EXPECT_EQ(callsOf(c.write), expected);
    }
}

TEST(FileOutputWriters, TemplateCacheEntriesSurviveEveryFailureAndCrash) {
    const QString name = QStringLiteral("wallet");
    const QImage picture = templatePicture(name);
    const CachedTemplate entry{picture, compressPngTemplateRows(picture)};
    const QByteArray key = templateCacheKey(name, "<svg/>", QStringLiteral("WenQuanYi Micro Hei"));

    // The expected bytes come from an undisturbed store into a separate folder, so nothing of it
    // lies in the folder that is walked.
    QTemporaryDir reference;
    ASSERT_TRUE(TemplateCache(reference.path()).store(name, key, entry));
    QFile stored(TemplateCache(reference.path()).filePath(name, key));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const std::string expected = bytesOf(stored.readAll());

    QTemporaryDir dir;
    const TemplateCache cache(dir.path());
    // The name comes from the cache itself, so the damaged entry lies exactly where store will
    // write.
    const QString entryName = QFileInfo(cache.filePath(name, key)).fileName();
    test::Writer writer = writerIn(dir, entryName, "a damaged entry");
    writer.isNew = [&](const std::string& bytes) { return bytes == expected; };
    // store answers with a plain bool, so a fixed text stands for the error.
    writer.write = [&]() -> std::optional<std::string> {
        if (cache.store(name, key, entry))
            return std::nullopt;
        return std::string("not stored");
    };
    report("template cache", test::walkFailuresAndCrashes(writer));
}

} // namespace

namespace {

/// Starts pictavo-cli with `args`, its output thrown away; the process id.
pid_t startCli(const std::vector<std::string>& args) {
    // A failed fork gives -1, which passes through to the caller's check.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(PICTAVO_CLI)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv returns only when it fails. The child then leaves through _exit, without running
        // the test program's exit handlers, and its normal exit with 127 fails the caller's check
        // for death by signal.
        argv.push_back(nullptr);
        ::execv(PICTAVO_CLI, argv.data());
        ::_exit(127);
    }
    // Only the parent gets here, and it has to wait for the child.
    return pid;
}

TEST(FileOutputWriters, InterruptedBatchesLeaveNoTemporaries) {
    QTemporaryDir dir;
    const QString jobs = dir.filePath(QStringLiteral("jobs.jsonl"));
    {
        QFile file(jobs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // BMP: the biggest files, so the writes take a good part of the batch. Far more lines
        // than can be rendered before the signal, over a few names so the disk use stays small.
        for (int i = 1; i <= 20000; ++i)
            file.write(QStringLiteral("{\"screen\": \"wallet\", \"amount\": \"%1.00\", "
                                      "\"output\": \"%2/out-%3.bmp\"}\n")
                           .arg(i)
                           .arg(dir.path())
                           .arg(i % 40)
                           .toUtf8());
    }
    // Even rounds send SIGINT and odd ones SIGTERM, six of each, after 400 ms in round 0 up to 983
    // ms in round 11. The folder is shared, so later rounds also overwrite earlier pictures.
    for (int round = 0; round < 12; ++round) {
        const int signal = round % 2 == 0 ? SIGINT : SIGTERM;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + strsignal(signal));
        const pid_t pid = startCli({"render", "--batch", jobs.toStdString()});
        ASSERT_GT(pid, 0);
        // Late enough for the batch to be saving pictures, at a different moment each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(400 + 53 * round));
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Still running when the signal came, and ended by it.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // The child has been reaped by now, so no write is still under way. Comparing with an
        // empty list makes a failure print the names left behind.
        EXPECT_EQ(test::temporariesIn(dir.path().toStdString()), std::vector<std::string>{});
    }
}

} // namespace
