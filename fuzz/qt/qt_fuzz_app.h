#pragma once

// The Qt the readers need under libFuzzer: a headless application, made once.

#include <QGuiApplication>

namespace pictavo::fuzz {

inline void startHeadlessQt(char* program) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings about malformed pictures are expected here by the million.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static int argc = 1;
    static char* argv[] = {program, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace pictavo::fuzz
