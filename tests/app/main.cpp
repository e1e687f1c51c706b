#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No translation is installed: the windows show their source texts, Chinese. Tests of
    // another language install it themselves.
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
