#include "render_module.h"

#include "artwork.h"
#include "render_commands.h"
#include "template_cache.h"

#include <QGuiApplication>
#include <cstdio>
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

} // namespace

extern "C" int pictavo_render_main(int argc, char** argv) {
    // Fonts and image formats, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    pictavo::useTemplateCache(pictavo::TemplateCache::defaultDirectory());
    if (std::strcmp(argv[0], "screens") == 0)
        return pictavo::cli::runScreensCommand(argc, argv);
    return pictavo::cli::runRenderCommand(argc, argv);
}
