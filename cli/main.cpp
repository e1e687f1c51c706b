#include "codec_commands.h"
#include "render_commands.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: pictavo-cli <command> ...\n"
    "  render SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o OUT\n"
    "  render --batch FILE.jsonl\n"
    "  screens\n"
    "  md5 | base64 | aes | rndxor ...   (each with --help)\n";

/// Keeps Qt's start-up chatter about the session environment off stderr, which carries the
/// command's own messages.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

/// Picture commands need fonts and image formats, but never a display.
int runWithGui(int argc, char** argv, int (*command)(int, char**)) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    return command(argc - 1, argv + 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "-h") == 0 || std::strcmp(command, "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::strcmp(command, "render") == 0)
        return runWithGui(argc, argv, pictavo::cli::runRenderCommand);
    if (std::strcmp(command, "screens") == 0)
        return runWithGui(argc, argv, pictavo::cli::runScreensCommand);
    if (std::strcmp(command, "md5") == 0)
        return pictavo::cli::runMd5Command(argc - 1, argv + 1);
    if (std::strcmp(command, "base64") == 0)
        return pictavo::cli::runBase64Command(argc - 1, argv + 1);
    if (std::strcmp(command, "aes") == 0)
        return pictavo::cli::runAesCommand(argc - 1, argv + 1);
    if (std::strcmp(command, "rndxor") == 0)
        return pictavo::cli::runRndXorCommand(argc - 1, argv + 1);
    std::fprintf(stderr, "pictavo-cli: unknown command \"%s\"\n%s", command, kUsage);
    return 2;
}
