#include "render_module.h"

#include "artwork.h"
#include "language.h"
#include "render_commands.h"
#include "template_cache.h"

#include "live_temporaries.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// Keeps Qt's start-up chatter about the session environment off stderr, which carries the
/// command's own messages.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg ||
        message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

#if defined(__SANITIZE_ADDRESS__)
#define PICTAVO_REPORTS_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTAVO_REPORTS_LEAKS 1
#endif
#endif

/// Everything the command writes is written and closed by now. Tearing down Qt's platform,
/// font database and plug-ins would only cost a single render a few more milliseconds, so the
/// process ends here; sanitizer builds exit normally, so that leaks are still reported.
void exitWithoutTeardown([[maybe_unused]] int status) {
#ifndef PICTAVO_REPORTS_LEAKS
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

} // namespace

extern "C" int pictavo_render_main(int argc, char** argv) {
    // Fonts and image formats, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    // This module keeps its own list of temporaries, apart from the program's.
    pictavo::fileio::removeTemporariesOnSignals();
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    // Messages in the user's language; the pictures are the same in every one.
    pictavo::Translations translations(
        pictavo::translationFolders(QCoreApplication::applicationDirPath()), false);
    translations.install(pictavo::systemLanguage());
    pictavo::useTemplateCache(pictavo::TemplateCache::defaultDirectory());
    const int status =
        std::strcmp(argv[0], "screens") == 0   ? pictavo::cli::runScreensCommand(argc, argv)
        : std::strcmp(argv[0], "compose") == 0 ? pictavo::cli::runComposeCommand(argc, argv)
                                               : pictavo::cli::runRenderCommand(argc, argv);
    exitWithoutTeardown(status);
    return status;
}
