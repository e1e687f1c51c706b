#include "artwork.h"
#include "canvas.h"
#include "picture_memory.h"
#include "png_encoder.h"
#include "screen.h"
#include "template_cache.h"
#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pictavo;

namespace {

const QString kWallet = QStringLiteral("wallet");

QByteArray keyFor(const QString& name, const char* source = "<svg/>") {
    return templateCacheKey(name, source, QStringLiteral("WenQuanYi Micro Hei"));
}

CachedTemplate walletEntry() {
    const QImage picture = templatePicture(kWallet);
    return {picture, compressPngTemplateRows(picture)};
}

QImage drawnOn(const QImage& templ) {
    Canvas canvas(templ);
    canvas.FontSize = 26;
    canvas.CurrentX = 2000;
    canvas.CurrentY = 4000;
    canvas.Print(QStringLiteral("缓存 ￥88.00"));
    return canvas.Image();
}

QImage decoded(const QByteArray& png) {
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here ends only this helper; the calling test goes on. The file is flushed and
// closed when it goes out of scope, before the caller reads the path again.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray flipped(QByteArray bytes, qsizetype at) {
    // XOR with a nonzero value changes the byte whatever it held: 0x00 becomes 0x5a and 0x5a
    // becomes 0x00. The array is taken by value, so the caller's bytes stay as they were.
    bytes[at] = char(bytes[at] ^ 0x5a);
    return bytes;
}

TEST(PictureMemory, ImagesAreWritableSharedAndDetachLikeAnyOther) {
    QImage image = newPictureImage(QSize(450, 800), QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.bytesPerLine(), 450 * 4);
    image.fill(Qt::red);
    QImage copy = image;
    copy.setPixel(3, 3, qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(copy.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_TRUE(newPictureImage(QSize(0, 10), QImage::Format_RGB32).isNull());

    PictureMemory memory(10);
    ASSERT_NE(memory.data(), nullptr);
    // Grows the block from the 10 bytes asked for to at least 5 MiB (5 << 20 = 5,242,880). It may
    // be larger than requested, so the last byte is found through size().
    memory.ensure(5 << 20);
    ASSERT_GE(memory.size(), size_t(5) << 20);
    memory.data()[memory.size() - 1] = 7; // the whole size is usable
    EXPECT_EQ(memory.data()[memory.size() - 1], 7);
}

TEST(TemplateCache, StoredTemplateReadsBackAndEncodesLikeTheDrawnOne) {
    QTemporaryDir dir;
    const TemplateCache cache(dir.path());
    const QByteArray key = keyFor(kWallet);
    const CachedTemplate stored = walletEntry();
    ASSERT_TRUE(cache.store(kWallet, key, stored));

    std::optional<CachedTemplate> loaded = cache.load(kWallet, key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->picture, stored.picture);
    EXPECT_EQ(loaded->rows.blocks, stored.rows.blocks);
    EXPECT_EQ(loaded->rows.adlers, stored.rows.adlers);

    // The writer, given the rows read back, still writes the drawn pixels exactly.
    adoptPngTemplateRows(loaded->picture, std::move(loaded->rows));
    ASSERT_TRUE(hasPngTemplateRows(loaded->picture));
    for (const QImage& picture : {drawnOn(loaded->picture), loaded->picture})
        EXPECT_EQ(decoded(encodePng(picture, {}, &loaded->picture)), picture);
}

TEST(TemplateCache, DamagedOrForeignFilesAreMisses) {
    QTemporaryDir dir;
    const TemplateCache cache(dir.path());
    const QByteArray key = keyFor(kWallet);
    ASSERT_TRUE(cache.store(kWallet, key, walletEntry()));
    const QString path = cache.filePath(kWallet, key);
    const QByteArray good = readFile(path);
    // The offsets follow the entry's layout: 8 bytes, the 32-byte key, 20 bytes of sizes from
    // offset 40, then the pixels from offset 60. They have to move with the format, or a case
    // would damage another part than its label says.
    const qsizetype keyAt = 8, sizesAt = 8 + 32;

    // The pixel case flips file offset 4060, which is byte 4000 of the pixels: with 1800 bytes per
    // row, that is row 2, column 100.
    const std::pair<const char*, std::function<QByteArray(QByteArray)>> damages[] = {
        {"empty", [](QByteArray) { return QByteArray(); }},
        {"header only", [](QByteArray b) { return b.left(40); }},
        {"cut in the pixels", [](QByteArray b) { return b.left(b.size() / 2); }},
        {"last byte missing", [](QByteArray b) { return b.chopped(1); }},
        {"a byte too many", [](QByteArray b) { return b + 'x'; }},
        {"a pixel changed", [=](QByteArray b) { return flipped(b, sizesAt + 20 + 4000); }},
        {"a block byte changed", [](QByteArray b) { return flipped(b, b.size() - 3); }},
        {"other magic", [](QByteArray b) { return b.replace(0, 1, "X"); }},
        {"other key inside",
         [=](QByteArray b) { return b.replace(keyAt, 32, keyFor(kWallet, "<svg></svg>")); }},
        {"huge width",
         [=](QByteArray b) { return b.replace(sizesAt, 4, QByteArray("\xff\xff\xff\x7f", 4)); }},
        {"fewer rows",
         [=](QByteArray b) {
             return b.replace(sizesAt + 12, 4, QByteArray("\x01\x00\x00\x00", 4));
         }},
        {"row length past the end",
         [=](QByteArray b) {
             // The table starts behind 450 * 4 * 800 = 1,440,000 bytes of pixels, at offset
             // 1,440,060. The bytes written are 0x0fffffff in little-endian order, or 268,435,455,
             // far more than the file holds.
             const qsizetype table = sizesAt + 20 + 450 * 4 * 800;
             return b.replace(table + 4, 4, QByteArray("\xff\xff\xff\x0f", 4));
         }},
    };
    for (const auto& [label, damage] : damages) {
        writeFile(path, damage(good));
        EXPECT_FALSE(cache.load(kWallet, key)) << label;
    }
    // The undamaged bytes load again, which shows that the misses came from the damage and not
    // from rewriting the file.
    writeFile(path, good);
    EXPECT_TRUE(cache.load(kWallet, key));
    EXPECT_FALSE(cache.load(kWallet, keyFor(kWallet, "<svg></svg>"))) << "no file for that key";
    EXPECT_FALSE(TemplateCache(QString()).load(kWallet, key)) << "caching off";
}

TEST(TemplateCache, StoringReplacesOnlyTheSameTemplatesOlderEntries) {
    QTemporaryDir dir;
    const TemplateCache cache(dir.path());
    const CachedTemplate entry = walletEntry();
    const QByteArray older = keyFor(kWallet, "<svg>old</svg>");
    const QByteArray newer = keyFor(kWallet, "<svg>new</svg>");
    // This name begins with the other one, so a clean-up matching file names by the prefix
    // "wallet" alone would remove its entry too.
    const QByteArray other = keyFor(QStringLiteral("wallet_x"));
    ASSERT_TRUE(cache.store(kWallet, older, entry));
    ASSERT_TRUE(cache.store(QStringLiteral("wallet_x"), other, entry));
    test::writeBytes(dir, QStringLiteral("notes.txt"), "kept");
    ASSERT_TRUE(cache.store(kWallet, newer, entry));

    EXPECT_FALSE(QFile::exists(cache.filePath(kWallet, older)));
    EXPECT_TRUE(QFile::exists(cache.filePath(kWallet, newer)));
    EXPECT_TRUE(QFile::exists(cache.filePath(QStringLiteral("wallet_x"), other)));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("notes.txt"))));
}

TEST(TemplateCache, UnwritableFolderOnlyMeansNoCaching) {
    QTemporaryDir dir;
    // A path below a regular file cannot be created, even by root, whom folder permissions would
    // not stop.
    const QString blocker = test::writeBytes(dir, QStringLiteral("file"), "x");
    const TemplateCache cache(blocker + QStringLiteral("/sub"));
    EXPECT_FALSE(cache.store(kWallet, keyFor(kWallet), walletEntry()));
    EXPECT_FALSE(cache.load(kWallet, keyFor(kWallet)));
}

TEST(TemplateCache, KeyFollowsNameSourceAndFace) {
    const QByteArray base = keyFor(kWallet);
    EXPECT_EQ(base, keyFor(kWallet));
    EXPECT_EQ(base.size(), 32);
    EXPECT_NE(base, keyFor(QStringLiteral("chat_transfer")));
    // One more space makes another key: the source counts byte for byte, not by its meaning as
    // SVG.
    EXPECT_NE(base, keyFor(kWallet, "<svg />"));
    EXPECT_NE(base, templateCacheKey(kWallet, "<svg/>", QStringLiteral("DejaVu Sans")));
}

TEST(TemplateCache, EachScaleHasItsOwnKeyAndEntry) {
    QTemporaryDir dir;
    const TemplateCache cache(dir.path());
    const QString family = QStringLiteral("WenQuanYi Micro Hei");
    QList<QByteArray> keys;
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        const QImage picture = templatePicture(kWallet, scale);
        ASSERT_EQ(picture.size(), canvasSizePx(scale));
        keys << templateCacheKey(kWallet, "<svg/>", family, scale);
        // The entry name carries the scale. Under one shared name each store would remove the
        // scale before it, as storing replaces older entries of the same name.
        ASSERT_TRUE(cache.store(templateCacheEntryName(kWallet, scale), keys.last(),
                                {picture, compressPngTemplateRows(picture)}));
    }
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_NE(keys[1], keys[2]);
    // Storing the later scales removed none of the earlier ones.
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        const auto entry = cache.load(templateCacheEntryName(kWallet, scale), keys[scale - 1]);
        ASSERT_TRUE(entry) << scale << "x";
        EXPECT_EQ(entry->picture, templatePicture(kWallet, scale)) << scale << "x";
    }
}

TEST(TemplateCache, DefaultFolderFollowsTheEnvironment) {
    const QByteArray saved[] = {qgetenv("PICTAVO_CACHE_DIR"), qgetenv("XDG_CACHE_HOME")};
    // qgetenv returns an empty array both for an unset variable and for one set to nothing. The
    // two mean different things here, so whether it was set is kept separately.
    const bool wasSet = qEnvironmentVariableIsSet("PICTAVO_CACHE_DIR");
    qputenv("PICTAVO_CACHE_DIR", "/some/where");
    EXPECT_EQ(TemplateCache::defaultDirectory(), QStringLiteral("/some/where"));
    qputenv("PICTAVO_CACHE_DIR", "");
    EXPECT_EQ(TemplateCache::defaultDirectory(), QString()) << "set but empty: off";
    // Has to be unset before the next checks, because this variable takes precedence over
    // XDG_CACHE_HOME and even an empty value decides the result.
    qunsetenv("PICTAVO_CACHE_DIR");
    qputenv("XDG_CACHE_HOME", "/xdg/cache");
    EXPECT_EQ(TemplateCache::defaultDirectory(), QStringLiteral("/xdg/cache/pictavo"));
    qputenv("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(TemplateCache::defaultDirectory(), qEnvironmentVariable("HOME") + "/.cache/pictavo");
    if (wasSet)
        qputenv("PICTAVO_CACHE_DIR", saved[0]);
    qputenv("XDG_CACHE_HOME", saved[1]);
}

/// pictavo-cli with its template cache in `cacheDir`; the exit code.
int renderWallet(const QString& cacheDir, const QString& output) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PICTAVO_CACHE_DIR"), cacheDir);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PICTAVO_CLI),
                  {QStringLiteral("render"), QStringLiteral("wallet"), QStringLiteral("--set"),
                   QStringLiteral("amount=1000"), QStringLiteral("-o"), output});
    // A run that did not start, or did not finish within 60 seconds, gives -1, so callers
    // comparing with 0 fail.
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitCode();
}

ino_t inodeOf(const QString& path) {
    struct stat info {};
    // Zero when stat fails. A file replaced by a new one normally gets another inode number even
    // if the bytes are equal, which comparing contents would miss.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST(TemplateCache, CommandLineFillsReusesAndRepairsItsCache) {
    QTemporaryDir dir;
    const QString cacheDir = dir.filePath(QStringLiteral("cache"));
    Canvas canvas(templatePicture(kWallet));
    const ScreenDef* wallet = findScreen(QStringLiteral("wallet"));
    ASSERT_NE(wallet, nullptr);
    Composition input;
    input.set(QStringLiteral("amount"), QStringLiteral("1000"));
    ASSERT_TRUE(renderScreen(*wallet, wallet->withDefaults(input), canvas).ok());
    const QImage expected = canvas.Image();

    const QString first = dir.filePath(QStringLiteral("first.png"));
    ASSERT_EQ(renderWallet(cacheDir, first), 0);
    const QStringList entries =
        QDir(cacheDir).entryList({QStringLiteral("*.template")}, QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    const QString entry = QDir(cacheDir).filePath(entries.front());
    const ino_t written = inodeOf(entry);

    const QString second = dir.filePath(QStringLiteral("second.png"));
    ASSERT_EQ(renderWallet(cacheDir, second), 0);
    EXPECT_EQ(inodeOf(entry), written) << "a hit reads the entry and leaves it";

    writeFile(entry, readFile(entry).left(1000));
    const QString repaired = dir.filePath(QStringLiteral("repaired.png"));
    ASSERT_EQ(renderWallet(cacheDir, repaired), 0);
    EXPECT_GT(QFileInfo(entry).size(), 450 * 800 * 4)
        << "a damaged entry is drawn and stored again";

    for (const QString& output : {first, second, repaired})
        EXPECT_EQ(QImage(output).convertToFormat(QImage::Format_RGB32), expected)
            << output.toStdString();
}

} // namespace
