#include "artwork.h"
#include "canvas.h"
#include "saving.h"
#include "screen.h"
#include "test_pictures.h"

#include "exif_tags.h"
#include "file_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pictavo;

namespace {

QImage samplePicture() {
    Canvas canvas(templatePicture(QStringLiteral("wallet")));
    canvas.FontSize = 20;
    canvas.CurrentX = 1500;
    canvas.CurrentY = 3000;
    canvas.Print(QStringLiteral("保存 ￥12.30"));
    return canvas.Image();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

struct FormatCase {
    const char* name;
    const char* magic;
    const char* format;
};

TEST(SavePicture, FormatFollowsTheNamesExtension) {
    ::umask(022);
    QTemporaryDir dir;
    const QImage picture = samplePicture();
    const FormatCase cases[] = {
        {"a.png", "\x89PNG", "png"},
        {"b.jpg", "\xFF\xD8\xFF", "jpeg"},
        {"c.JPEG", "\xFF\xD8\xFF", "jpeg"},
        {"d.bmp", "BM", "bmp"},
        {"e", "BM", "bmp"},
        {"f.gif", "BM", "bmp"},
    };
    for (const FormatCase& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(savePicture(picture, path).ok) << c.name;
        EXPECT_TRUE(readAll(path).startsWith(c.magic)) << c.name;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        EXPECT_EQ(reader.size(), QSize(450, 800)) << c.name;
    }
    // The usual permissions of a new file, not a temporary file's private ones.
    EXPECT_TRUE(QFileInfo(dir.filePath("a.png")).permissions() & QFile::ReadGroup);
    // Exactly the given name, no extension added.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("e")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("e.jpg")));
}

TEST(SavePicture, LosslessFormatsKeepEveryPixelAndJpegStaysClose) {
    QTemporaryDir dir;
    const QImage picture = samplePicture();
    for (const char* name : {"x.png", "x.bmp"}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(savePicture(picture, path).ok);
        EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), picture) << name;
    }
    const QString jpeg = dir.filePath("x.jpg");
    ASSERT_TRUE(savePicture(picture, jpeg).ok);
    const QImage back = QImage(jpeg).convertToFormat(QImage::Format_RGB32);
    long long error = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 450; ++x) {
            const QRgb a = picture.pixel(x, y), b = back.pixel(x, y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    // High quality: on average well under one level per channel.
    EXPECT_LT(static_cast<double>(error) / (450.0 * 800 * 3), 1.0);
}

TEST(SavePicture, PngAgainstItsTemplateDecodesToTheSamePixels) {
    const QImage wallet = templatePicture(QStringLiteral("wallet"));
    const QImage chat = templatePicture(QStringLiteral("chat_transfer"));
    Canvas topRow(wallet);
    topRow.PaintPicture(test::solidPicture(Qt::red, 4, 4), 0, 0, 6750, 30); // first rows differ
    Canvas bottomRow(wallet);
    bottomRow.PaintPicture(test::solidPicture(Qt::blue, 4, 4), 0, 11985, 6750, 15);
    // Only the last row of a band differs: the next band's first row is filtered against it.
    Canvas bandEdge(wallet);
    bandEdge.PaintPicture(test::solidPicture(Qt::green, 4, 4), 0, 15 * 15, 6750, 15);
    // Drawn pictures, the bare template, and a template the cache has not seen yet, twice over
    // so that the cached rows are reused.
    const std::pair<QImage, const QImage*> cases[] = {
        {samplePicture(), &wallet},   {wallet, &wallet},           {topRow.Image(), &wallet},
        {bottomRow.Image(), &wallet}, {samplePicture(), &chat},    {chat, &chat},
        {samplePicture(), &wallet},   {bandEdge.Image(), &wallet},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& [picture, reference] : cases) {
            const QByteArray png = encodePicture(picture, PictureFormat::Png, reference);
            EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), picture);
            // The template only saves work: the file is the one written without it.
            EXPECT_TRUE(png == encodePicture(picture, PictureFormat::Png, nullptr));
        }
}

TEST(SavePicture, PngAgainstManyTemplatesStaysExact) {
    // More templates than the writer keeps rows for: forgotten rows are made again.
    QList<QImage> templates;
    for (int i = 0; i < 20; ++i) {
        QImage picture(450, 800, QImage::Format_RGB32);
        picture.fill(QColor(i * 12, 255 - i * 12, 90));
        templates.append(picture);
    }
    for (int round = 0; round < 2; ++round)
        for (const QImage& reference : templates) {
            Canvas canvas(reference);
            canvas.PaintPicture(test::solidPicture(Qt::black, 4, 4), 600, 600, 900, 900);
            const QImage picture = canvas.Image();
            const QByteArray png = encodePicture(picture, PictureFormat::Png, &reference);
            EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), picture);
            EXPECT_TRUE(png == encodePicture(picture, PictureFormat::Png, nullptr));
        }
}

TEST(SavePicture, PngAndJpegCarryTheSoftwareField) {
    QTemporaryDir dir;
    const QImage picture = samplePicture();
    const QString png = dir.filePath("s.png");
    const QString jpg = dir.filePath("s.jpg");
    ASSERT_TRUE(savePicture(picture, png).ok);
    ASSERT_TRUE(savePicture(picture, jpg).ok);
    EXPECT_EQ(QImage(png).text(QStringLiteral("Software")), QStringLiteral("Pictavo V1.1.0"));
    const QByteArray jpegBytes = readAll(jpg);
    const qsizetype exif = jpegBytes.indexOf(QByteArray("Exif\0\0II*\0", 10));
    ASSERT_GT(exif, 0);
    EXPECT_GT(jpegBytes.indexOf("Pictavo V1.1.0", exif), exif);
    // Still a valid JPEG with the Exif segment in it.
    EXPECT_FALSE(QImage(jpg).isNull());
}

// What exiftool reads back: a digitally created picture, by this tool at its version, showing
// the screen it was saved from; the pixels stay as they are.
TEST(SavePicture, PngAndJpegSayWhoMadeThemAndWhichScreenTheyShow) {
    QTemporaryDir dir;
    const QImage picture = samplePicture();
    const ScreenDef& wallet = *findScreen(QStringLiteral("wallet"));
    struct Case {
        const char* name;
        PictureOrigin origin;
        const char* softwareTag;
    };
    const Case cases[] = {
        {"wallet.png", {wallet.id, wallet.title}, "PNG:Software"},
        {"wallet.jpg", {wallet.id, wallet.title}, "IFD0:Software"},
        // Markup in a name stays text.
        {"markup.png",
         {QStringLiteral("a&b"), QStringLiteral("<红包> & \"引号\"")},
         "PNG:Software"},
        {"markup.jpeg",
         {QStringLiteral("a&b"), QStringLiteral("<红包> & \"引号\"")},
         "IFD0:Software"},
        {"unnamed.png", {}, "PNG:Software"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(savePicture(picture, path, Durability::Unsynced, nullptr, c.origin).ok);
        const QJsonObject tags = test::exiftoolTags(path);
        ASSERT_FALSE(tags.isEmpty()) << "exiftool could not read " << c.name;
        EXPECT_EQ(tags.value(QLatin1String(c.softwareTag)).toString(),
                  QStringLiteral("Pictavo V1.1.0"))
            << c.name;
        EXPECT_EQ(tags.value("XMP-xmp:CreatorTool").toString(), QStringLiteral("Pictavo V1.1.0"))
            << c.name;
        EXPECT_EQ(tags.value("XMP-iptcExt:DigitalSourceType").toString(),
                  QStringLiteral("http://cv.iptc.org/newscodes/digitalsourcetype/digitalCreation"))
            << c.name;
        EXPECT_EQ(tags.value("XMP-dc:Title").toString(), c.origin.screenTitle) << c.name;
        EXPECT_EQ(tags.value("XMP-pictavo:Screen").toString(), c.origin.screenId) << c.name;
        EXPECT_FALSE(tags.contains("ExifTool:Warning"))
            << c.name << ": " << tags.value("ExifTool:Warning").toString().toStdString();
        const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(back.size(), picture.size()) << c.name;
        if (pictureFormatForName(path) == PictureFormat::Png) {
            EXPECT_EQ(back, picture) << c.name;
            // Uncompressed (flag and method 0), so that a plain text search finds it too.
            EXPECT_TRUE(readAll(path).contains(QByteArray("iTXtXML:com.adobe.xmp\0\0\0", 24)))
                << c.name;
        }
    }
}

TEST(SavePicture, FailureKeepsTheExistingFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString target = dir.filePath("keep.png");
    ASSERT_TRUE(savePicture(samplePicture(), target).ok);
    const QByteArray before = readAll(target);

    // A folder that does not exist.
    SaveOutcome missing = savePicture(samplePicture(), dir.filePath("no/such/folder/x.png"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());

    // Refusals of the disk, whoever runs the test (root ignores a folder's permissions): a
    // folder without write access, seen at the first call, and a file system that takes only
    // part of the picture (a file size limit, as `ulimit -f` sets). The old file stays as it
    // was, no temporary is left.
    const QImage red = test::solidPicture(Qt::red, 450, 800);
    {
        test::FileFaults denied(test::FileFaults::Mode::Fail, 1, EACCES);
        const SaveOutcome outcome = savePicture(red, target);
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.error.isEmpty());
    }
    EXPECT_EQ(readAll(target), before);
    {
        test::FileSizeLimit limit(4096);
        const SaveOutcome outcome = savePicture(red, dir.filePath("keep.bmp"));
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.error.isEmpty());
    }
    EXPECT_EQ(readAll(target), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.png"}));

    // A folder's name is refused, and the folder stays.
    EXPECT_FALSE(savePicture(samplePicture(), dir.path()).ok);
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());

    // A null picture is refused rather than written as an empty file.
    EXPECT_FALSE(savePicture(QImage(), dir.filePath("empty.png")).ok);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("empty.png")));
}

} // namespace

namespace {

/// The names in `folder`, temporaries included.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A staged save keeps the old file until its commit, and saves committed in an order other
// than they were staged end as that order says: the last commit wins, and a save never
// committed leaves the file and no temporary.
TEST(StagedSave, FilesChangeOnlyAtCommitInCommitOrder) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.png"));
    ASSERT_TRUE(saveFileBytes("old", target, Durability::Unsynced).ok);

    StagedSave first, second, dropped;
    ASSERT_TRUE(second.stage("second", target, Durability::Unsynced));
    ASSERT_TRUE(first.stage("first", target, Durability::Unsynced));
    ASSERT_TRUE(dropped.stage("dropped", target, Durability::Unsynced));
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(entriesOf(dir.path()).size(), 4); // the file and three temporaries

    EXPECT_TRUE(first.commit().ok);
    EXPECT_EQ(readAll(target), "first");
    EXPECT_TRUE(second.commit().ok);
    EXPECT_EQ(readAll(target), "second");
    { const StagedSave gone = std::move(dropped); }
    EXPECT_EQ(readAll(target), "second");
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("out.png")});
    EXPECT_EQ(StagedSave::stagedCount(), 0);
}

// A failure at staging is reported by commit with the text a direct save gives, and a save
// that can't be staged (a pipe, or too many staged at once) writes at commit all the same.
TEST(StagedSave, FailuresAndUnstagedSavesEndAsDirectSaves) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.png"));
    StagedSave failed;
    EXPECT_FALSE(failed.stage("bytes", missing, Durability::Unsynced));
    const SaveOutcome outcome = failed.commit();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, saveFileBytes("bytes", missing, Durability::Unsynced).error);
    StagedSave empty;
    EXPECT_FALSE(empty.stage({}, dir.filePath(QStringLiteral("e.png")), Durability::Unsynced));
    EXPECT_FALSE(empty.commit().ok);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("e.png"))));

    // A FIFO: a reader sees nothing before the commit, then the bytes.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile reader(fifo);
    // Opened for reading and writing, so that neither end waits for the other.
    ASSERT_TRUE(reader.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    StagedSave piped;
    ASSERT_TRUE(piped.stage("piped", fifo, Durability::Unsynced));
    EXPECT_EQ(piped.heldBytes(), 5);
    EXPECT_EQ(reader.bytesAvailable(), 0);
    ASSERT_TRUE(piped.commit().ok);
    EXPECT_EQ(reader.read(5), "piped");

    // More saves than may be staged at once: the rest keep their bytes until their commit.
    std::vector<StagedSave> many(StagedSave::kMaxStaged + 3);
    for (size_t i = 0; i < many.size(); ++i)
        ASSERT_TRUE(many[i].stage(QByteArray::number(qulonglong(i)),
                                  dir.filePath(QStringLiteral("m%1").arg(i)),
                                  Durability::Unsynced));
    EXPECT_EQ(StagedSave::stagedCount(), StagedSave::kMaxStaged);
    EXPECT_EQ(many.front().heldBytes(), 0);
    EXPECT_EQ(many.back().heldBytes(), 2);
    for (size_t i = 0; i < many.size(); ++i) {
        ASSERT_TRUE(many[i].commit().ok);
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("m%1").arg(i))),
                  QByteArray::number(qulonglong(i)));
    }
    EXPECT_EQ(StagedSave::stagedCount(), 0);
    EXPECT_EQ(test::temporariesIn(dir.path().toStdString()), std::vector<std::string>{});
}

} // namespace
