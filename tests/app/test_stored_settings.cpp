// The settings file on disk: kept between runs when it is a regular file, never waited on or
// written into when something else stands in its place.

#include "qt_print.h"
#include "services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace pictavo {
namespace {

QString settingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvane/Pictavo.conf");
}

/// What a start reads from the settings, or nothing when it still waited after 5 s.
std::optional<QVariant> readWithin5s(const char* key) {
    auto reading = std::async(std::launch::async, [key] {
        StoredSettings settings;
        return settings.value(QString::fromLatin1(key), QStringLiteral("default"));
    });
    if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return reading.get();
    // Let the waiting reader go: a writer that closes at once gives it an empty file.
    const int fifo = ::open(QFile::encodeName(settingsPath()).constData(), O_WRONLY | O_NONBLOCK);
    if (fifo >= 0)
        ::close(fifo);
    reading.wait();
    return std::nullopt;
}

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(settingsPath());
        QDir().rmdir(settingsPath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).path()));
    }
    void TearDown() override { SetUp(); }
};

TEST_F(StoredSettingsTest, ARegularFileKeepsTheSettingsForTheNextRun) {
    {
        StoredSettings first;
        EXPECT_TRUE(first.refusedFile().isEmpty());
        first.setValue(QStringLiteral("save/type"), QStringLiteral("png"));
    }
    EXPECT_EQ(readWithin5s("save/type"), QVariant(QStringLiteral("png")));
    EXPECT_TRUE(QFileInfo(settingsPath()).isFile());
}

// A FIFO or a folder in the file's place is left as it is: the settings start from their
// defaults at once, last as long as the program, and the file is named for the user.
TEST_F(StoredSettingsTest, AFileThatIsNotRegularIsNeitherWaitedOnNorWritten) {
    struct Case {
        const char* what;
        bool (*make)(const QString& path);
        bool (*stillThere)(const QString& path);
    };
    const Case cases[] = {
        {"FIFO",
         [](const QString& path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         },
         [](const QString& path) {
             struct stat info {};
             return ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
                    S_ISFIFO(info.st_mode);
         }},
        {"folder", [](const QString& path) { return QDir().mkdir(path); },
         [](const QString& path) { return QFileInfo(path).isDir(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_TRUE(c.make(settingsPath()));
        EXPECT_EQ(readWithin5s("language"), QVariant(QStringLiteral("default")));

        StoredSettings settings;
        EXPECT_EQ(settings.refusedFile(), settingsPath());
        settings.setValue(QStringLiteral("language"), QStringLiteral("en"));
        EXPECT_EQ(settings.value(QStringLiteral("language")), QVariant(QStringLiteral("en")));
        EXPECT_TRUE(c.stillThere(settingsPath()));
    }
}

} // namespace
} // namespace pictavo
