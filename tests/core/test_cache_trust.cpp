// A render takes templates, faces and plug-ins from the cache folder as it finds them there:
// only a folder that this user alone could have filled is used. Any other is left as it is, and
// the render draws without it and says so once.

#include "face_catalog.h"
#include "png_encoder.h"
#include "process_run.h"
#include "template_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pictavo;

namespace {

constexpr uid_t kNobody = 65534;

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

class CacheTrust : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    /// pictavo-cli with `arguments` in the test's folder, `cache` as its cache folder.
    test::ProcessRun run(const QStringList& arguments, const QString& cache) const {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PICTAVO_CACHE_DIR"), cache);
        environment.remove(QStringLiteral("PICTAVO_FONTS"));
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(PICTAVO_CLI), arguments);
        return test::finishRun(process);
    }

    /// The wallet's template entry in `cache`, made by a render if there is none.
    QString walletEntry(const QString& cache) const {
        const QStringList entries =
            QDir(cache).entryList({QStringLiteral("wallet-*.template")}, QDir::Files);
        return entries.size() == 1 ? cache + u'/' + entries[0] : QString();
    }

    /// Puts a red picture in the place of the wallet's template, under the key a render looks
    /// for, as someone who could write to the folder might.
    void plantTemplate(const QString& cache) const {
        const QByteArray entry = fileBytes(walletEntry(cache));
        ASSERT_GT(entry.size(), 40);
        QImage red(450, 800, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(TemplateCache(cache).store(QStringLiteral("wallet"), entry.mid(8, 32),
                                               {red, compressPngTemplateRows(red)}));
    }

    QTemporaryDir dir_;
};

TEST_F(CacheTrust, FoldersOthersCouldHaveFilledAreNotUsedAndTheRenderSaysSoOnce) {
    const QStringList single{"render", "wallet", "--set", "amount=88.00", "-o", "out.png"};
    ASSERT_EQ(run(single, QString()).exitCode, 0);
    const QByteArray uncached = fileBytes(path("out.png"));
    ASSERT_FALSE(uncached.isEmpty());
    QString jobs;
    for (int line = 1; line <= 3; ++line)
        jobs += QStringLiteral(R"({"screen":"wallet","amount":"%1.00","output":"batch-%1.png"})"
                               "\n")
                    .arg(line);
    QFile jobsFile(path("jobs.jsonl"));
    ASSERT_TRUE(jobsFile.open(QIODevice::WriteOnly));
    jobsFile.write(jobs.toUtf8());
    jobsFile.close();
    const QString victim = path("notes.txt");

    struct Case {
        const char* label;
        std::function<void(const QString& cache)> spoil;
        /// The reason the render gives, from the cache folder; empty: the cache is used.
        std::function<QString(const QString& cache)> reason;
        bool needsRoot = false;
    };
    const auto chmodded = [](mode_t mode) {
        return [mode](const QString& cache) {
            ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), mode), 0);
        };
    };
    const auto othersMayWrite = [](const QString& cache) {
        return QStringLiteral("其他用户可以写入 %1").arg(cache);
    };
    const Case cases[] = {
        {"a folder anyone may write to", chmodded(0777), othersMayWrite},
        {"a folder its group may write to", chmodded(0770), othersMayWrite},
        {"a folder of another user",
         [](const QString& cache) {
             ASSERT_EQ(::chown(QFile::encodeName(cache).constData(), kNobody, kNobody), 0);
         },
         [](const QString& cache) { return QStringLiteral("%1 属于其他用户").arg(cache); }, true},
        {"a template of another user",
         [&](const QString& cache) {
             ASSERT_EQ(::chown(QFile::encodeName(walletEntry(cache)).constData(), kNobody, kNobody),
                       0);
         },
         [&](const QString& cache) {
             return QStringLiteral("%1 属于其他用户").arg(walletEntry(cache));
         },
         true},
        {"a link in the place of the face catalog",
         [&](const QString& cache) {
             ASSERT_TRUE(QFile::remove(faceCatalogPath(cache)));
             ASSERT_TRUE(QFile::link(victim, faceCatalogPath(cache)));
         },
         [](const QString& cache) {
             return QStringLiteral("%1 不是普通文件").arg(faceCatalogPath(cache));
         }},
        {"a FIFO in the place of the face catalog",
         [](const QString& cache) {
             ASSERT_TRUE(QFile::remove(faceCatalogPath(cache)));
             ASSERT_EQ(::mkfifo(QFile::encodeName(faceCatalogPath(cache)).constData(), 0600), 0);
         },
         [](const QString& cache) {
             return QStringLiteral("%1 不是普通文件").arg(faceCatalogPath(cache));
         }},
        {"a link in the place of the folder",
         [](const QString& cache) {
             ASSERT_TRUE(QDir().rename(cache, cache + "-real"));
             ASSERT_TRUE(QFile::link(cache + "-real", cache));
         },
         [](const QString& cache) { return QStringLiteral("%1 不是文件夹").arg(cache); }},
        {"a template of this user that others may write to",
         [&](const QString& cache) {
             ASSERT_EQ(::chmod(QFile::encodeName(walletEntry(cache)).constData(), 0666), 0);
         },
         [](const QString&) { return QString(); }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        if (c.needsRoot && ::getuid() != 0)
            continue; // only root can give a file away
        const QString cache = path(QStringLiteral("cache-%1").arg(i));
        QFile notes(victim);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        notes.write("the user's own notes\n");
        notes.close();
        // A cache as renders leave it, with a template planted in it: a render that trusts
        // the folder draws the planted picture.
        ASSERT_EQ(run(single, cache).exitCode, 0);
        ASSERT_EQ(fileBytes(path("out.png")), uncached);
        plantTemplate(cache);
        ASSERT_EQ(run(single, cache).exitCode, 0);
        ASSERT_NE(fileBytes(path("out.png")), uncached) << "the planted template was not drawn";

        c.spoil(cache);
        const QString reason = c.reason(cache);
        const QStringList said =
            reason.isEmpty() ? QStringList()
                             : QStringList{QStringLiteral("pictavo-cli: 不使用缓存：") + reason};
        const test::ProcessRun one = run(single, cache);
        EXPECT_EQ(one.exitCode, 0);
        EXPECT_EQ(one.errors.split(u'\n', Qt::SkipEmptyParts), said);
        EXPECT_EQ(fileBytes(path("out.png")), uncached);
        // One worker: the message belongs to the process, whatever its threads. (GCC 12's
        // leak checker now and then crashes at the exit of a batch of many threads.)
        const test::ProcessRun batch =
            run({"render", "--batch", "jobs.jsonl", "--jobs", "1"}, cache);
        EXPECT_EQ(batch.exitCode, 0);
        EXPECT_EQ(batch.errors.split(u'\n', Qt::SkipEmptyParts), said);
        EXPECT_EQ(fileBytes(victim), "the user's own notes\n");
        if (reason.isEmpty())
            EXPECT_EQ(modeOf(walletEntry(cache)) & 0777, 0600u);
    }
}

// Whatever the umask, a cache entry is its owner's alone, and a link in its place is replaced
// rather than written through.
TEST_F(CacheTrust, EntriesAreWrittenForTheirOwnerAloneInThePlaceOfLinks) {
    FaceCatalog catalog;
    catalog.faces.append({QStringLiteral("Sans"),
                          QStringLiteral("Regular"),
                          {},
                          400,
                          0,
                          100,
                          true,
                          true,
                          false,
                          1,
                          QStringLiteral("/fonts/sans.ttf"),
                          0});
    QImage picture(450, 800, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QByteArray key(32, 'k');
    const QString cache = path(QStringLiteral("cache"));
    const TemplateCache templates(cache);
    const auto writeCatalog = [&] { return storeFaceCatalog(catalog, faceCatalogPath(cache)); };
    const auto writeTemplate = [&] {
        return templates.store(QStringLiteral("wallet"), key,
                               {picture, compressPngTemplateRows(picture)});
    };
    const std::pair<QString, std::function<bool()>> writers[] = {
        {faceCatalogPath(cache), writeCatalog},
        {templates.filePath(QStringLiteral("wallet"), key), writeTemplate},
    };
    const mode_t umask = ::umask(002);
    for (const auto& [entry, write] : writers) {
        SCOPED_TRACE(entry.toStdString());
        const QString victim = path(QStringLiteral("notes.txt"));
        QFile notes(victim);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        notes.write("notes");
        notes.close();
        ASSERT_TRUE(QDir().mkpath(cache));
        QFile::remove(entry);
        ASSERT_TRUE(QFile::link(victim, entry));
        EXPECT_TRUE(write());
        EXPECT_EQ(fileBytes(victim), "notes");
        EXPECT_TRUE(S_ISREG(modeOf(entry)));
        EXPECT_EQ(modeOf(entry) & 0777, 0600u);
    }
    EXPECT_EQ(FaceCatalog::parse(fileBytes(faceCatalogPath(cache))), catalog);
    QDir(cache).removeRecursively();
    EXPECT_TRUE(writeTemplate());
    EXPECT_EQ(modeOf(cache) & 0777, 0700u);
    ::umask(umask);
}

} // namespace
