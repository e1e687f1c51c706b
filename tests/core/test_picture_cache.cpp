#include "picture_cache.h"
#include "test_pictures.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pictavo;

namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        picture_cache::clear();
    }
    void TearDown() override { picture_cache::clear(); }

    /// Writes `picture` as BMP (the same byte count for the same size) and dates the file
    /// `age` seconds back.
    QString write(const QImage& picture, int age) {
        const QString path = test::writePicture(dir, QStringLiteral("p.bmp"), picture);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                                     QFileDevice::FileModificationTime));
        return path;
    }

    QTemporaryDir dir;
};

// A file left alone is decoded once; the next load hands back the same pixels without decoding.
TEST_F(PictureCacheTest, DecodesASettledFileOnce) {
    const QString path = write(test::solidPicture(Qt::red), 3600);
    const LoadedPicture first = picture_cache::load(path);
    ASSERT_TRUE(first.problem.isEmpty());
    const LoadedPicture second = picture_cache::load(path);
    EXPECT_EQ(second.image.cacheKey(), first.image.cacheKey());
    EXPECT_EQ(second.image, loadPicture(path).image);
    EXPECT_EQ(picture_cache::usage().pictures, 1);
}

// Whatever changes the file, the next load draws it as it is now: its time, or its size alone
// when the time was put back (a copy that keeps times, a coarse clock).
TEST_F(PictureCacheTest, ReadsAChangedFileAfresh) {
    const struct {
        const char* change;
        int age; ///< of the rewritten file, in seconds; -1: the first file's very time
        int side;
    } cases[] = {{"rewritten long ago", 7200, 60},
                 {"rewritten just now", 0, 60},
                 {"rewritten larger at the same time", -1, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        picture_cache::clear();
        const QString path = write(test::solidPicture(Qt::red), 3600);
        const QDateTime firstTime = QFileInfo(path).lastModified();
        ASSERT_EQ(picture_cache::load(path).image.pixelColor(0, 0), QColor(Qt::red));
        write(test::solidPicture(Qt::blue, c.side, c.side), std::max(c.age, 0));
        if (c.age < 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(firstTime, QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(picture_cache::load(path).image.pixelColor(0, 0), QColor(Qt::blue));
    }
}

TEST_F(PictureCacheTest, KeepsNeitherFreshFilesNorFailures) {
    const QString fresh = write(test::solidPicture(Qt::red), 0);
    const qint64 first = picture_cache::load(fresh).image.cacheKey();
    EXPECT_NE(picture_cache::load(fresh).image.cacheKey(), first);

    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                     QFileDevice::FileModificationTime);
    file.close();
    EXPECT_FALSE(picture_cache::load(broken).problem.isEmpty());
    EXPECT_FALSE(picture_cache::load(broken).problem.isEmpty());
    EXPECT_EQ(picture_cache::usage().pictures, 0);
    EXPECT_FALSE(
        picture_cache::load(dir.filePath(QStringLiteral("missing.png"))).problem.isEmpty());
}

} // namespace
