// pictavo-cli render and render --batch on the files and streams users hand it: pictures that
// can't be read, batch sources that are pipes, documents without bounds, files that would
// block, and the template cache, which must never change a byte of the output.

#include "process_run.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using pictavo::test::encoded;
using pictavo::test::solidPicture;

using ScriptRun = pictavo::test::ProcessRun;

/// Runs a bash script in `dir` with $CLI naming pictavo-cli and `cacheDir` as the template
/// cache ("" turns it off). A script that hangs counts as a failed run after a minute.
ScriptRun runScript(const QString& dir, const QString& script, const QString& cacheDir) {
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CLI"), QStringLiteral(PICTAVO_CLI));
    // Set even when empty, so that it replaces any cache folder named in the environment the tests
    // run in.
    environment.insert(QStringLiteral("PICTAVO_CACHE_DIR"), cacheDir);
    process.setProcessEnvironment(environment);
    // A command that reads its standard input without being given a pipe meets the end at once and
    // does not wait on the terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    // It has to be bash and not a plain sh, because one of the batch sources uses process
    // substitution, <( ).
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    return pictavo::test::finishRun(process);
}

// A file that is missing or can't be opened reads as empty, and two of those compare equal. A
// comparison of outputs therefore needs some other sign that a picture was written, such as a
// check for emptiness or the exit code.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A picture with detail in every row, so that its compressed data spans most of the file.
QImage detailedPicture() {
    QImage image(160, 160, QImage::Format_RGB32);
    // Neighbouring pixels differ in all three channels, so the data does not shrink to a few bytes
    // and a cut at three fifths of the file falls inside it. At x = 1, y = 2 the colour is red 33
    // (7 + 26), green 3 (1 + 2) and blue 3 (1 xor 2).
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * x + y) % 256, (x ^ y) % 256));
    return image;
}

/// A whole PNG whose header claims far more pixels than the loader decodes.
QByteArray hugePng() {
    QByteArray png = encoded(solidPicture(Qt::blue, 4, 4), "PNG");
    // A PNG begins with an 8-byte signature, then the header chunk's length at 8 and its type at
    // 12. The width follows at 16 and the height at 20, both big-endian. The claimed size is
    // 100000 by 100000, ten thousand million pixels, while the data still holds 4 by 4.
    qToBigEndian(quint32(100000), png.data() + 16);
    qToBigEndian(quint32(100000), png.data() + 20);
    // The header chunk's CRC covers its type and its 13 data bytes.
    quint32 crc = 0xFFFFFFFFu;
    // Bytes 12 to 28 are the four of the type and the thirteen of the data; the chunk's length, at
    // 8 to 11, is not part of the sum.
    for (int i = 12; i < 29; ++i) {
        // The cast keeps a byte above 127 from being sign-extended into the upper bits of the sum.
        // In the loop below, 0 - (crc & 1) is all ones when the low bit is set and zero otherwise,
        // so the polynomial is applied only when a one is shifted out.
        crc ^= static_cast<uchar>(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The stored value is the complement of the running sum. With the old checksum left in place,
    // a loader could refuse the file as damaged before it looked at the size, and the test would
    // not reach the limit it is about.
    qToBigEndian(~crc, png.data() + 29);
    return png;
}

// GoogleTest makes a new fixture for each test, so each one starts with an empty folder, an unused
// template cache and one readable avatar. Files left by one test can't help or disturb another.
class RenderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Only the path is set; the folder is not made here, so the first render of a test also
        // has to cope with a cache that does not exist.
        cache_ = dir_.filePath(QStringLiteral("cache"));
        avatar_ = pictavo::test::writePicture(dir_, QStringLiteral("avatar.png"),
                                              solidPicture(Qt::red, 64, 40));
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        return pictavo::test::writeBytes(dir_, name, bytes);
    }
    // Uses the fixture's cache. A test that needs the cache off, or a choice of caches, calls
    // runScript itself.
    ScriptRun run(const QString& script) const { return runScript(dir_.path(), script, cache_); }
    QByteArray output(const QString& name) const { return fileBytes(path(name)); }

    /// A chat-transfer batch line whose own avatar is `picture`.
    QString transferLine(const QString& picture, const QString& output) const {
        // The values go in without JSON escaping, so they must hold no quotes or backslashes. All
        // three are replaced in one pass, so a percent sign in a path is not taken for a
        // placeholder.
        return QStringLiteral(R"({"screen":"chat-transfer","self_avatar":"%1",)"
                              R"("partner_avatar":"%2","output":"%3"})")
            .arg(picture, avatar_, output);
    }

    QTemporaryDir dir_;
    QString cache_;
    QString avatar_;
};

// Every way a picture field can fail to be read: the render names the field and the reason,
// writes nothing and exits 1; in a batch the line is named and the other lines are written.
TEST_F(RenderFiles, UnreadablePicturesFailTheRenderNamingFieldAndReason) {
    const QByteArray png = encoded(detailedPicture(), "PNG");
    const QByteArray jpeg = encoded(detailedPicture(), "JPG");
    // A picture that reads well by itself, so the SVG that links to it can only be refused for the
    // link, not for a missing or broken target.
    const QString linked =
        write(QStringLiteral("linked.png"), encoded(solidPicture(Qt::blue), "PNG"));
    // Nobody ever writes to this FIFO. A plain open for reading would wait for a writer, so the
    // program has to look at the kind of file first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.png"))).constData(), 0600), 0);
    QDir(dir_.path()).mkdir(QStringLiteral("folder.png"));
    struct Case {
        QString file;
        QString reason;
    };
    const Case cases[] = {
        {path(QStringLiteral("missing.png")), QStringLiteral("文件不存在")},
        {path(QStringLiteral("folder.png")), QStringLiteral("这是一个文件夹")},
        {path(QStringLiteral("fifo.png")), QStringLiteral("不是普通文件")},
        {write(QStringLiteral("cut.png"), png.left(png.size() * 3 / 5)),
         QStringLiteral("图片文件不完整")},
        {write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() * 3 / 5)),
         QStringLiteral("图片文件不完整")},
        {write(QStringLiteral("text.png"), "just some text\n"), QStringLiteral("不是可读的图片")},
        {write(QStringLiteral("huge.png"), hugePng()), QStringLiteral("图片过大")},
        {write(
             QStringLiteral("linking.svg"),
             QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                            R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="60" height="60">)"
                            R"(<image xlink:href="%1" width="60" height="60"/></svg>)")
                 .arg(linked)
                 .toUtf8()),
         QStringLiteral("SVG 图片引用了外部文件")},
    };
    // The bad lines stand between two good ones, which shows that a failure neither stops the
    // lines after it nor undoes the one before.
    QString jobs = transferLine(avatar_, QStringLiteral("first.png")) + u'\n';
    for (const Case& c : cases) {
        // Only self_avatar is bad, and partner_avatar is readable, so the message must name the
        // first.
        const ScriptRun single =
            run(QStringLiteral(R"($CLI render chat-transfer --set "self_avatar=%1" )"
                               R"(--set "partner_avatar=%2" -o out.png)")
                    .arg(c.file, avatar_));
        EXPECT_EQ(single.exitCode, 1) << c.file.toStdString();
        EXPECT_TRUE(single.errors.startsWith(QStringLiteral("self_avatar: ") + c.reason))
            << single.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.png")))) << c.file.toStdString();
        // All bad lines share one output name, so a single check after the batch covers them all.
        jobs += transferLine(c.file, QStringLiteral("bad.png")) + u'\n';
    }
    jobs += transferLine(avatar_, QStringLiteral("last.png")) + u'\n';
    write(QStringLiteral("jobs.jsonl"), jobs.toUtf8());

    const ScriptRun batch = run(QStringLiteral("$CLI render --batch jobs.jsonl"));
    EXPECT_EQ(batch.exitCode, 1);
    QStringList expected;
    for (int i = 0; i < int(std::size(cases)); ++i)
        expected << QStringLiteral("jobs.jsonl:%1: self_avatar: %2：%3")
                        .arg(i + 2)
                        .arg(cases[i].reason, cases[i].file);
    // Comparing whole lists also catches a wrong order, a message printed twice and any extra
    // message.
    EXPECT_EQ(batch.errors.split(u'\n', Qt::SkipEmptyParts), expected);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("bad.png"))));
    EXPECT_FALSE(output(QStringLiteral("first.png")).isEmpty());
    EXPECT_FALSE(output(QStringLiteral("last.png")).isEmpty());
}

TEST_F(RenderFiles, ABatchLongerThanItsReadingWindowWritesEveryLineInOrder) {
    // With two jobs the reading keeps 128 lines ahead of the writing and waits for room many
    // times over; a line whose amount does not read fails in its turn. One job, which reads
    // line by line, gives the same files and messages.
    constexpr int kLines = 700;
    QString jobs;
    QStringList expected;
    for (int i = 1; i <= kLines; ++i) {
        const bool bad = i % 97 == 0;
        jobs += QStringLiteral(R"({"screen":"wallet","amount":"%1","output":"OUT/p%2.png"})")
                    .arg(bad ? QStringLiteral("abc") : QStringLiteral("%1.25").arg(i))
                    .arg(i) +
                u'\n';
        if (bad)
            expected << QStringLiteral("jobs.jsonl:%1: 请输入钱包金额").arg(i);
    }
    write(QStringLiteral("two.jsonl"),
          jobs.replace(QStringLiteral("OUT/"), QStringLiteral("two/")).toUtf8());
    write(QStringLiteral("one.jsonl"),
          jobs.replace(QStringLiteral("two/"), QStringLiteral("one/")).toUtf8());
    ASSERT_TRUE(QDir(path({})).mkpath(QStringLiteral("two")));
    ASSERT_TRUE(QDir(path({})).mkpath(QStringLiteral("one")));

    const ScriptRun two = run(QStringLiteral("$CLI render --batch two.jsonl --jobs 2"));
    const ScriptRun one = run(QStringLiteral("$CLI render --batch one.jsonl --jobs 1"));
    EXPECT_EQ(two.exitCode, 1);
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(two.errors.split(u'\n', Qt::SkipEmptyParts),
              expected.replaceInStrings(QStringLiteral("jobs.jsonl"), QStringLiteral("two.jsonl")));
    EXPECT_EQ(one.errors.split(u'\n', Qt::SkipEmptyParts),
              expected.replaceInStrings(QStringLiteral("two.jsonl"), QStringLiteral("one.jsonl")));
    int differing = 0, missing = 0, unexpected = 0;
    for (int i = 1; i <= kLines; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        const QByteArray picture = output(QStringLiteral("two/") + name);
        if (i % 97 == 0) {
            unexpected += picture.isEmpty() ? 0 : 1;
            continue;
        }
        missing += picture.isEmpty() ? 1 : 0;
        differing += picture != output(QStringLiteral("one/") + name) ? 1 : 0;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(unexpected, 0);
}

// The counterpart of linking.svg above: a link to the file's own element, #r, and a picture
// carried in a data: address need no other file, so the check on links must let both through.
TEST_F(RenderFiles, SvgPicturesThatKeepToThemselvesStillDraw) {
    const QString dataLink =
        QStringLiteral("data:image/png;base64,") +
        QString::fromLatin1(encoded(solidPicture(Qt::blue, 8, 8), "PNG").toBase64());
    const QString svg =
        write(QStringLiteral("inline.svg"),
              QStringLiteral(
                  R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                  R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="60" height="60">)"
                  R"(<defs><rect id="r" width="30" height="30" fill="green"/></defs>)"
                  R"(<use xlink:href="#r"/><image xlink:href="%1" x="30" width="30" height="30"/>)"
                  R"(</svg>)")
                  .arg(dataLink)
                  .toUtf8());
    const ScriptRun single =
        run(QStringLiteral(R"($CLI render chat-transfer --set "self_avatar=%1" )"
                           R"(--set "partner_avatar=%2" -o out.png)")
                .arg(svg, avatar_));
    EXPECT_EQ(single.exitCode, 0) << single.errors.toStdString();
    EXPECT_FALSE(output(QStringLiteral("out.png")).isEmpty());
}

// A batch read from a pipe, a FIFO or a process substitution renders every line, on one
// thread or several, into the very bytes that single renders give.
TEST_F(RenderFiles, BatchesReadFromAnySourceGiveTheBytesOfSingleRenders) {
    // The blank line in the middle must be skipped, and the last line has no line break after it,
    // so it must not be lost at the end of a pipe.
    write(QStringLiteral("jobs.jsonl"),
          QStringLiteral(R"({"screen":"wallet","amount":"12.5","output":"a.png"})"
                         "\n\n"
                         R"({"screen":"wallet","amount":"3000","output":"b.jpg"})"
                         "\n%1")
              .arg(transferLine(avatar_, QStringLiteral("c.png")))
              .toUtf8());
    // Joined with && so that one exit code covers all three. The avatar is used on both sides
    // because transferLine, given avatar_, does the same in the batch.
    ASSERT_EQ(run(QStringLiteral("$CLI render wallet --set amount=12.5 -o single-a.png && "
                                 "$CLI render wallet --set amount=3000 -o single-b.jpg && "
                                 R"($CLI render chat-transfer --set "self_avatar=%1" )"
                                 R"(--set "partner_avatar=%1" -o single-c.png)")
                      .arg(avatar_))
                  .exitCode,
              0);
    // Each source ends with the $CLI command, so --jobs can be added at the end. In the last one
    // the writer runs in the background, because opening a FIFO for writing waits until someone
    // reads; in the foreground the script would never reach the render.
    const char* sources[] = {
        "$CLI render --batch jobs.jsonl",
        "cat jobs.jsonl | $CLI render --batch -",
        "cat jobs.jsonl | $CLI render --batch /dev/stdin",
        "$CLI render --batch <(cat jobs.jsonl)",
        "mkfifo jobs.fifo && { cat jobs.jsonl > jobs.fifo & } && $CLI render --batch jobs.fifo",
    };
    for (const char* jobs : {"1", "2", "3"}) {
        for (const char* source : sources) {
            const QString what = QStringLiteral("%1 --jobs %2").arg(source, jobs);
            // The old outputs go first, or a batch that wrote nothing would pass on the files of
            // the round before. The FIFO goes too, since mkfifo fails when the name exists.
            const ScriptRun batch =
                run(QStringLiteral("rm -f a.png b.jpg c.png jobs.fifo; %1 --jobs %2")
                        .arg(source, jobs));
            EXPECT_EQ(batch.exitCode, 0) << what.toStdString() << batch.errors.toStdString();
            for (const char* name : {"a.png", "b.jpg", "c.png"}) {
                const QByteArray bytes = output(QString::fromLatin1(name));
                // Two missing files would compare equal, so an output is checked for content
                // before it is compared.
                EXPECT_FALSE(bytes.isEmpty()) << what.toStdString() << " " << name;
                EXPECT_TRUE(bytes == output(QStringLiteral("single-") + name))
                    << what.toStdString() << " " << name;
            }
        }
    }
}

// Lines that name the same file leave the last one's picture there, and pictures written into a
// pipe arrive in line order, whatever the number of threads.
TEST_F(RenderFiles, SharedFilesAndPipesGetThePicturesInLineOrder) {
    QString lines, piped;
    constexpr int kLines = 90;
    for (int i = 1; i <= kLines; ++i) {
        lines += QStringLiteral(R"({"screen":"wallet","amount":"%1","output":"%2.png"})"
                                "\n")
                     .arg(i)
                     .arg(QChar(u'a' + i % 3));
        if (i <= 6)
            piped += QStringLiteral(R"({"screen":"wallet","amount":"%1","output":"/dev/stdout"})"
                                    "\n")
                         .arg(i);
    }
    write(QStringLiteral("shared.jsonl"), lines.toUtf8());
    write(QStringLiteral("piped.jsonl"), piped.toUtf8());
    // The last line that names each file.
    for (int i = kLines - 2; i <= kLines; ++i)
        ASSERT_EQ(run(QStringLiteral("$CLI render wallet --set amount=%1 -o last-%2.png")
                          .arg(i)
                          .arg(QChar(u'a' + i % 3)))
                      .exitCode,
                  0);
    // Into a pipe (a name without a known extension: BMP), one render after the other.
    ASSERT_EQ(run(QStringLiteral("for i in 1 2 3 4 5 6; do $CLI render wallet --set amount=$i "
                                 "-o /dev/stdout; done | cat > piped-singles.bin"))
                  .exitCode,
              0);
    const QByteArray pipedReference = output(QStringLiteral("piped-singles.bin"));
    ASSERT_FALSE(pipedReference.isEmpty());
    for (const char* jobs : {"1", "6"}) {
        SCOPED_TRACE(jobs);
        const ScriptRun shared = run(
            QStringLiteral("rm -f a.png b.png c.png; $CLI render --batch shared.jsonl --jobs %1")
                .arg(jobs));
        ASSERT_EQ(shared.exitCode, 0) << shared.errors.toStdString();
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            const QByteArray bytes = output(QString::fromLatin1(name));
            EXPECT_FALSE(bytes.isEmpty()) << name;
            EXPECT_TRUE(bytes == output(QStringLiteral("last-") + name)) << name;
        }
        const ScriptRun pipe =
            run(QStringLiteral("$CLI render --batch piped.jsonl --jobs %1 | cat > piped.bin")
                    .arg(jobs));
        ASSERT_EQ(pipe.exitCode, 0) << pipe.errors.toStdString();
        EXPECT_TRUE(output(QStringLiteral("piped.bin")) == pipedReference);
    }
}

// PICTAVO_BATCH_PROFILE leaves where a batch's time went: every line counted, every cause a
// share of the threads' time that adds up to no more than all of it, drawing no faster than its
// processor time; a profile that can't be written is said, and the batch's status stays.
TEST_F(RenderFiles, BatchProfilesAccountForTheThreadsTime) {
    QString lines;
    for (int i = 1; i <= 24; ++i)
        lines += QStringLiteral(R"({"screen":"wallet","amount":"%1","output":"p%2.png"})"
                                "\n")
                     .arg(i == 5 ? QString() : QString::number(i))
                     .arg(i % 4);
    write(QStringLiteral("jobs.jsonl"), lines.toUtf8());
    const char* rendering[] = {"first_line", "render",    "stage", "commit", "wait_line",
                               "earlier",    "hand_over", "start", "tail",   "bytes_room"};
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        const ScriptRun batch =
            run(QStringLiteral("PICTAVO_BATCH_PROFILE=profile.json $CLI render --batch jobs.jsonl "
                               "--jobs %1")
                    .arg(jobs));
        EXPECT_EQ(batch.exitCode, 1); // line 5 has no amount
        const QJsonObject profile =
            QJsonDocument::fromJson(output(QStringLiteral("profile.json"))).object();
        EXPECT_EQ(profile.value(QStringLiteral("threads")).toInt(), jobs);
        EXPECT_EQ(profile.value(QStringLiteral("lines")).toInt(), 24);
        const double wall = profile.value(QStringLiteral("wall")).toDouble();
        EXPECT_GT(wall, 0);
        const QJsonObject seconds = profile.value(QStringLiteral("seconds")).toObject();
        double sum = 0;
        for (const char* cause : rendering) {
            const QJsonValue value = seconds.value(QLatin1String(cause));
            ASSERT_TRUE(value.isDouble()) << cause;
            EXPECT_GE(value.toDouble(), 0) << cause;
            sum += value.toDouble();
        }
        EXPECT_LE(sum, jobs * wall * 1.001);
        EXPECT_GT(seconds.value(QStringLiteral("render")).toDouble(), 0);
        // Every thread that rendered had a first line, which found the faces and the template.
        EXPECT_GT(seconds.value(QStringLiteral("first_line")).toDouble(), 0);
        // On a core or waiting for one, never longer than it took.
        EXPECT_GE(seconds.value(QStringLiteral("render_queue")).toDouble(), 0);
        EXPECT_LE(seconds.value(QStringLiteral("render_cpu")).toDouble() +
                      seconds.value(QStringLiteral("render_queue")).toDouble(),
                  seconds.value(QStringLiteral("render")).toDouble() * 1.05 + 0.01);
        EXPECT_GT(seconds.value(QStringLiteral("cpu")).toDouble(),
                  seconds.value(QStringLiteral("render_cpu")).toDouble() * 0.95);
    }
    const ScriptRun unwritable = run(QStringLiteral(
        "PICTAVO_BATCH_PROFILE=no-such-folder/p.json $CLI render --batch jobs.jsonl --jobs 2"));
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(
        unwritable.errors.contains(QStringLiteral("PICTAVO_BATCH_PROFILE: no-such-folder/p.json")))
        << unwritable.errors.toStdString();
}

// A line may draw a picture that an earlier line of the same batch writes, named the same way
// or another: it gets the file that line wrote, never the one before it or "not found",
// whatever the number of jobs.
TEST_F(RenderFiles, ALineDrawsThePictureAnEarlierLineWrote) {
    const QByteArray oldPicture = encoded(solidPicture(Qt::blue, 30, 30), "PNG");
    // Big pictures from the earlier lines, so that they are still being made when the later
    // lines start.
    ASSERT_EQ(run(QStringLiteral("$CLI render wallet --scale 3 --set amount=77 -o ref-made.png && "
                                 "$CLI render wallet --scale 3 --set amount=5 -o ref-fresh.png && "
                                 R"($CLI render chat-transfer --set self_avatar=ref-made.png )"
                                 R"(--set "partner_avatar=%1" -o ref-uses.png && )"
                                 R"($CLI render chat-transfer --set self_avatar=ref-uses.png )"
                                 R"(--set "partner_avatar=%1" -o ref-chain.png && )"
                                 R"($CLI render chat-transfer --set self_avatar=ref-fresh.png )"
                                 R"(--set "partner_avatar=%1" -o ref-fresh-uses.png)")
                      .arg(avatar_))
                  .exitCode,
              0);
    write(
        QStringLiteral("jobs.jsonl"),
        (QStringLiteral(R"({"screen":"wallet","scale":3,"amount":"77","output":"made.png"})"
                        "\n"
                        R"({"screen":"wallet","scale":3,"amount":"5","output":"sub/../fresh.png"})"
                        "\n") +
         transferLine(QStringLiteral("made.png"), QStringLiteral("uses.png")) + u'\n' +
         transferLine(QStringLiteral("./uses.png"), QStringLiteral("chain.png")) + u'\n' +
         transferLine(path(QStringLiteral("fresh.png")), QStringLiteral("fresh-uses.png")))
            .toUtf8());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
    for (const char* jobs : {"1", "4", "4", "4"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        // The earlier lines replace an older picture, or make one that is not there yet.
        for (const char* name : {"uses.png", "chain.png", "fresh.png", "fresh-uses.png"})
            QFile::remove(path(QString::fromLatin1(name)));
        write(QStringLiteral("made.png"), oldPicture);
        const ScriptRun batch =
            run(QStringLiteral("$CLI render --batch jobs.jsonl --jobs %1").arg(jobs));
        EXPECT_EQ(batch.exitCode, 0) << batch.errors.toStdString();
        for (const char* name :
             {"made.png", "fresh.png", "uses.png", "chain.png", "fresh-uses.png"}) {
            const QByteArray bytes = output(QString::fromLatin1(name));
            EXPECT_FALSE(bytes.isEmpty()) << name;
            EXPECT_TRUE(bytes == output(QStringLiteral("ref-") + name)) << name;
        }
    }
}

// Failed checks, unparsable lines, unreadable pictures and failed saves all carry their line
// number, in line order whatever the number of threads, and the good lines are written.
TEST_F(RenderFiles, EveryBatchErrorNamesItsLineInOrder) {
    write(QStringLiteral("jobs.jsonl"),
          QStringLiteral(R"({"screen":"wallet","amount":"1","output":"one.png"})"
                         "\n"
                         R"({"screen":"wallet","amount":"","output":"two.png"})"
                         "\n\n"
                         "%1\n"
                         R"({"screen":"wallet","output":"no-such-folder/five.png"})"
                         "\n"
                         "{not json\n"
                         R"({"screen":"nowhere","output":"x.png"})"
                         "\n"
                         R"({"screen":"wallet","amount":"8","output":"eight.png"})")
              .arg(transferLine(path(QStringLiteral("gone.png")), QStringLiteral("four.png")))
              .toUtf8());
    QStringList firstErrors;
    for (const char* jobs : {"1", "2"}) {
        // Removes the pictures of the run before, so the checks at the end of each round speak
        // about this number of threads.
        const ScriptRun batch = run(QStringLiteral("rm -f one.png two.png four.png eight.png; $CLI "
                                                   "render --batch jobs.jsonl --jobs %1")
                                        .arg(jobs));
        EXPECT_EQ(batch.exitCode, 1);
        const QStringList errors = batch.errors.split(u'\n', Qt::SkipEmptyParts);
        // Has to stop the test on a mismatch, because the lines below index the list up to 4.
        ASSERT_EQ(errors.size(), 5) << batch.errors.toStdString();
        EXPECT_EQ(errors[0], QStringLiteral("jobs.jsonl:2: 请输入钱包金额"));
        EXPECT_TRUE(errors[1].startsWith(QStringLiteral("jobs.jsonl:4: self_avatar: 文件不存在")));
        EXPECT_TRUE(errors[2].startsWith(
            QStringLiteral("jobs.jsonl:5: 图片保存失败：no-such-folder/five.png：")));
        EXPECT_TRUE(errors[3].startsWith(QStringLiteral("jobs.jsonl:6: 不是 JSON 对象")));
        EXPECT_TRUE(
            errors[4].startsWith(QStringLiteral("jobs.jsonl:7: “screen”缺失或不是已知的画面")));
        // The first round keeps its messages and the second must repeat them in full. That also
        // covers the endings that startsWith leaves open, such as the reason a save failed.
        if (firstErrors.isEmpty())
            firstErrors = errors;
        EXPECT_EQ(errors, firstErrors) << jobs;
        EXPECT_FALSE(output(QStringLiteral("one.png")).isEmpty());
        EXPECT_FALSE(output(QStringLiteral("eight.png")).isEmpty());
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("two.png"))));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("four.png"))));
    }
}

// Names and texts from the command line, batch lines and compositions reach stderr with their
// control characters escaped: a terminal gets no escape sequence from them.
TEST_F(RenderFiles, MessagesShowControlCharactersInNamesEscaped) {
    write(QStringLiteral("jobs.jsonl"),
          R"({"screen":"wallet","output":"no-folder/\u001b[31m\u009b2J.png"})"
          "\n"
          R"({"screen":"wallet","amount":"\u001b]0;owned\u0007"})"
          "\n");
    const char* scripts[] = {
        R"($CLI render chat-transfer --set $'self_avatar=\e[2Jgone\a.png' -o out.png)",
        R"($CLI render $'\e]0;owned\a.pictavo' -o out.png)",
        R"($CLI render wallet --fields $'\e[5mfields.json' -o out.png)",
        R"($CLI render --batch jobs.jsonl)",
        R"($CLI render $'wallet\e[31m' -o out.png)",
        R"($CLI compose wallet -o $'no-folder/\e[31m.pictavo')",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const ScriptRun refused = run(QString::fromUtf8(script));
        EXPECT_NE(refused.exitCode, 0);
        const QString& errors = refused.errors;
        EXPECT_TRUE(errors.contains(QStringLiteral("\\x1B"))) << errors.toStdString();
        for (const QChar c : errors)
            EXPECT_TRUE(c == u'\n' || c.category() != QChar::Other_Control)
                << "U+" << std::hex << int(c.unicode()) << " in " << errors.toStdString();
    }
}

// Documents are read with a bound, and a file that is not regular is refused at once instead
// of read without end or waited on.
TEST_F(RenderFiles, FieldsAndBatchSourcesAreBoundedAndNeverWaitedOn) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fields.fifo"))).constData(), 0600),
              0);
    // One MiB over the limit: 17825792 bytes against 16777216. It serves both as a field in a JSON
    // document and as part of one batch line.
    const QByteArray longText(17 * 1024 * 1024, 'x');
    write(QStringLiteral("big.json"), "{\"amount\":\"" + longText + "\"}");
    // A good line comes before the long one, to show that the batch works through its lines as it
    // reads and does not refuse the source as a whole.
    write(QStringLiteral("long.jsonl"),
          R"({"screen":"wallet","output":"fine.png"})"
          "\n{\"screen\":\"wallet\",\"output\":\"long.png\",\"amount\":\"" +
              longText + "\"}\n");
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"$CLI render wallet --fields /dev/zero -o out.png", "无法读取 /dev/zero：不是普通文件"},
        {"$CLI render wallet --fields fields.fifo -o out.png",
         "无法读取 fields.fifo：不是普通文件"},
        {"$CLI render wallet --fields big.json -o out.png", "big.json 大于 16 MiB"},
        {"$CLI render --batch /dev/zero", "/dev/zero:1: 不是文本文件"},
        {R"({ echo '{"screen":"wallet","output":"text.png"}'; head -c 9 /dev/zero; } |)"
         " $CLI render --batch -",
         "stdin:2: 不是文本文件"},
        {"$CLI render --batch long.jsonl", "long.jsonl:2: 行长超过 16 MiB"},
        {"$CLI render --batch .", "无法读取 .：这是一个文件夹"},
    };
    for (const Case& c : cases) {
        const ScriptRun refused = run(QString::fromLatin1(c.script));
        // Exit code 2 says that the source itself was refused, unlike the 1 that a failed field or
        // batch line gives.
        EXPECT_EQ(refused.exitCode, 2) << c.script;
        EXPECT_TRUE(refused.errors.contains(QString::fromUtf8(c.message)))
            << c.script << "\n"
            << refused.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.png")))) << c.script;
    }
    // The lines before the long one and before the NUL bytes are written.
    EXPECT_FALSE(output(QStringLiteral("fine.png")).isEmpty());
    EXPECT_FALSE(output(QStringLiteral("text.png")).isEmpty());
}

// Equal fields give equal bytes with the cache off, cold or warm, alone or in a batch after
// other pictures of the screen.
TEST_F(RenderFiles, TemplateCacheNeverChangesTheBytes) {
    struct Case {
        QString screen;
        QList<QPair<QString, QString>> fields;
    };
    // The cases run from a screen with no fields given, which draws its defaults alone, to ones
    // with avatars and Chinese text.
    const Case cases[] = {
        {QStringLiteral("wallet"), {{QStringLiteral("amount"), QStringLiteral("41.6")}}},
        {QStringLiteral("chat-transfer"),
         {{QStringLiteral("self_avatar"), avatar_}, {QStringLiteral("partner_avatar"), avatar_}}},
        {QStringLiteral("redpacket-detail"), {}},
        {QStringLiteral("moments-detail"),
         {{QStringLiteral("avatar"), avatar_}, {QStringLiteral("text"), QStringLiteral("今天")}}},
    };
    for (const Case& c : cases) {
        QString options, json;
        for (const auto& [name, value] : c.fields) {
            // The same field is spelled for both routes: amount 41.6 becomes --set "amount=41.6"
            // and "amount":"41.6" with a comma after it. The comma always fits, because the batch
            // line puts "output" behind the fields.
            options += QStringLiteral(R"( --set "%1=%2")").arg(name, value);
            json += QStringLiteral(R"("%1":"%2",)").arg(name, value);
        }
        const QString render = QStringLiteral("$CLI render %1%2 -o ").arg(c.screen, options);
        const auto line = [&](const QString& fields, const char* output) {
            return QStringLiteral(R"({"screen":"%1",%2"output":"%3"})")
                .arg(c.screen, fields, QString::fromLatin1(output));
        };
        // The line without fields comes first, so batch.png is asked for after the program has
        // already dealt with the same screen. Anything left over from that would show in its
        // bytes.
        write(QStringLiteral("jobs.jsonl"),
              (line({}, "other.png") + u'\n' + line(json, "batch.png") + u'\n').toUtf8());
        const std::string what = c.screen.toStdString();
        // The reference is drawn with the cache off, so an error in storing or loading a template
        // can't be on both sides of the comparisons.
        ASSERT_EQ(runScript(dir_.path(), render + QStringLiteral("off.png"), QString()).exitCode, 0)
            << what;
        const QByteArray reference = output(QStringLiteral("off.png"));
        // Empties the cache so that the next render is a cold one.
        QDir(cache_).removeRecursively();
        // Two separate runs of the program: the first finds no template and leaves one, the second
        // can take it from the cache.
        ASSERT_EQ(run(render + QStringLiteral("cold.png && ") + render + QStringLiteral("warm.png"))
                      .exitCode,
                  0)
            << what;
        EXPECT_TRUE(output(QStringLiteral("cold.png")) == reference) << what;
        EXPECT_TRUE(output(QStringLiteral("warm.png")) == reference) << what;
        for (const char* jobs : {"1", "2"}) {
            // By now the cache is warm, so each number of threads is tried without a cache and
            // with a filled one.
            for (const QString& cache : {QString(), cache_}) {
                // Without this, a batch that wrote nothing would pass on the file of the round
                // before.
                QFile::remove(path(QStringLiteral("batch.png")));
                // The exit code is not looked at, because the line without fields fails its check
                // on a screen that needs an avatar, such as chat-transfer. If batch.png itself is
                // missing, the comparison below fails.
                runScript(dir_.path(),
                          QStringLiteral("$CLI render --batch jobs.jsonl --jobs %1").arg(jobs),
                          cache);
                EXPECT_TRUE(output(QStringLiteral("batch.png")) == reference)
                    << what << " jobs " << jobs << " cache " << cache.toStdString();
            }
        }
    }
}

// A FIFO or a folder where a cache entry belongs is passed by, not waited on.
TEST_F(RenderFiles, OddFilesInTheCacheAreNotWaitedOn) {
    ASSERT_EQ(run(QStringLiteral("$CLI render wallet -o first.png")).exitCode, 0);
    // The rest of the entry's name is the program's own affair, so the test finds it by pattern
    // after a first render has made it.
    const QStringList entries =
        QDir(cache_).entryList({QStringLiteral("wallet-*.template")}, QDir::Files);
    // Exactly one match means that the entry replaced below is the one the next render will look
    // for.
    ASSERT_EQ(entries.size(), 1);
    const QString entry = QDir(cache_).filePath(entries.front());
    ASSERT_TRUE(QFile::remove(entry));
    // The FIFO takes the entry's exact name and has no writer, so a render that simply opened it
    // would hang until the script's time ran out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    const ScriptRun again = run(QStringLiteral("$CLI render wallet -o again.png"));
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    // The render has to draw its template afresh here, and the picture must still be the same.
    EXPECT_TRUE(output(QStringLiteral("again.png")) == output(QStringLiteral("first.png")));
}

// The messages follow the user's language; the pictures do not.
TEST_F(RenderFiles, MessagesFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* prompt;
        const char* usage;
        const char* title;
        const char* field;   ///< a field's description in the screen list
        const char* codec;   ///< a codec command's refusal, which runs without the picture module
        const char* general; ///< the program's own usage
    };
    // German expects English texts, so a language without its own messages falls back to English.
    // Its row also looks for other parts of the output, such as the usage lines, and so adds to
    // what the English row checks.
    const Case cases[] = {
        {"zh_CN", "请输入钱包金额", "画面“wallet”没有字段“nope”", "wallet  (畅聊钱包)", "钱包金额",
         "pictavo-cli aes: 未知选项 --bogus", "用法：pictavo-cli <命令>"},
        {"en", "Enter the wallet balance.", "screen \"wallet\" has no field \"nope\"",
         "wallet  (Chat Wallet)", "wallet balance", "pictavo-cli aes: unknown option --bogus",
         "usage: pictavo-cli <command>"},
        {"de_DE", "Enter the wallet balance.", "usage: pictavo-cli render",
         "[number]  default:", "clock in the status bar",
         "usage: pictavo-cli aes encrypt PLAIN CIPHER", "usage: pictavo-cli <command>"},
    };
    for (const Case& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        // An empty amount passes as a known field but fails its check, which gives the prompt and
        // exit code 1. The unknown field in the next run is a mistake in the command itself and
        // gives 2. LANGUAGE is set for that one command only.
        const ScriptRun prompted =
            run(QStringLiteral("LANGUAGE=%1 $CLI render wallet --set amount= -o out.png")
                    .arg(language));
        EXPECT_EQ(prompted.exitCode, 1) << c.language;
        EXPECT_TRUE(prompted.errors.contains(QString::fromUtf8(c.prompt)))
            << c.language << ": " << prompted.errors.toStdString();
        const ScriptRun refused = run(
            QStringLiteral("LANGUAGE=%1 $CLI render wallet --set nope=1 -o out.png").arg(language));
        EXPECT_EQ(refused.exitCode, 2) << c.language;
        EXPECT_TRUE(refused.errors.contains(QString::fromUtf8(c.usage)))
            << c.language << ": " << refused.errors.toStdString();
        // The list is sent to the error stream because that is the text these tests read.
        const ScriptRun listed = run(QStringLiteral("LANGUAGE=%1 $CLI screens >&2").arg(language));
        EXPECT_TRUE(listed.errors.contains(QString::fromUtf8(c.title)))
            << c.language << ": " << listed.errors.toStdString();
        EXPECT_TRUE(listed.errors.contains(QString::fromUtf8(c.field)))
            << c.language << ": " << listed.errors.toStdString();
        const ScriptRun codec = run(QStringLiteral("LANGUAGE=%1 $CLI aes --bogus").arg(language));
        EXPECT_EQ(codec.exitCode, 2) << c.language;
        EXPECT_TRUE(codec.errors.contains(QString::fromUtf8(c.codec)))
            << c.language << ": " << codec.errors.toStdString();
        // Run with no command at all, the program shows its general usage and counts that as a
        // mistake, with exit code 2.
        const ScriptRun general = run(QStringLiteral("LANGUAGE=%1 $CLI").arg(language));
        EXPECT_EQ(general.exitCode, 2) << c.language;
        EXPECT_TRUE(general.errors.contains(QString::fromUtf8(c.general)))
            << c.language << ": " << general.errors.toStdString();
    }
}

} // namespace
