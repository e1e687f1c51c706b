#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test runs, here or in a program it starts, may touch the user's own folders.
    QTemporaryDir home;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + u'/' + QLatin1String(name)).toLocal8Bit());
    QApplication app(argc, argv);
    // No translation is installed: the windows show their source texts, Chinese. Tests of
    // another language install it themselves.
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
