#include "render_module.h"

#include "artwork.h"
#include "batch_render.h"
#include "catalog_platform.h"
#include "face_catalog.h"
#include "language.h"
#include "plugin_folders.h"
#include "render_commands.h"
#include "template_cache.h"
#include "terminal_text.h"

#include "live_temporaries.h"

#include <QGuiApplication>
#include <QtPlugin>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

Q_IMPORT_PLUGIN(CatalogPlatformPlugin)

namespace {

/// Keeps Qt's start-up chatter about the session environment off stderr, which carries the
/// command's own messages.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg ||
        message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    // Qt names the files it warns about.
    std::fprintf(
        stderr, "%s\n",
        pictavo::cli::terminalText(message.toUtf8().toStdString(), pictavo::cli::LineBreaks::Kept)
            .c_str());
}

#if defined(__SANITIZE_ADDRESS__)
#define PICTAVO_REPORTS_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTAVO_REPORTS_LEAKS 1
#endif
#endif

#ifdef PICTAVO_REPORTS_LEAKS
constexpr bool kReportsLeaks = true;
#else
constexpr bool kReportsLeaks = false;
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

/// Runs the same command again in a fresh process that asks fontconfig for every face.
int drawAgainWithEveryFace(int argc, char** argv) {
    std::vector<char*> arguments{program_invocation_name};
    arguments.insert(arguments.end(), argv, argv + argc);
    arguments.push_back(nullptr);
    setenv("PICTAVO_FONTS", "system", 1);
    std::fflush(nullptr);
    execv("/proc/self/exe", arguments.data());
    std::fprintf(stderr, "pictavo-cli: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

extern "C" int pictavo_render_main(int argc, char** argv) {
    qInstallMessageHandler(quietQtMessages);
    // This module keeps its own list of temporaries, apart from the program's.
    pictavo::fileio::removeTemporariesOnSignals();
    // A single picture, drawn where a catalog of the faces is still true, needs neither
    // fontconfig nor a platform plug-in; everything else runs on the offscreen platform.
    const bool onePicture = pictavo::cli::rendersOnePicture(argc, argv);
    QString cacheDirectory = pictavo::TemplateCache::defaultDirectory();
    // Templates, faces and plug-ins are taken from the cache as they are found: only a folder
    // no one else could have put them in is used.
    const pictavo::CacheDistrust distrust = cacheDirectory.isEmpty()
                                                ? pictavo::CacheDistrust{}
                                                : pictavo::TemplateCache::distrust(cacheDirectory);
    if (distrust)
        cacheDirectory.clear();
    const QString catalogPath =
        cacheDirectory.isEmpty() ? QString() : pictavo::faceCatalogPath(cacheDirectory);
    std::optional<pictavo::FaceCatalog> catalog;
    if (onePicture && !catalogPath.isEmpty() && qgetenv("PICTAVO_FONTS") != "system")
        catalog = pictavo::loadTrueFaceCatalog(catalogPath);
    if (catalog)
        pictavo::setActiveFaceCatalog(&*catalog);
    // Fonts and image formats, but never a display.
    qputenv("QT_QPA_PLATFORM", catalog ? pictavo::cli::kCatalogPlatformName : "offscreen");
    // The catalog's platform is linked in, but Qt would still read the metadata of every
    // platform plug-in installed before taking it. Its plug-in folder is swapped for one in the
    // cache that holds only the image formats.
    // (Not in sanitizer builds: with the folders swapped, GCC 12's leak checker reads a bogus
    // thread-local block at exit and crashes in its own code.)
    if (catalog && !kReportsLeaks)
        if (const QString folder = pictavo::cli::imageFormatsOnlyFolder(cacheDirectory);
            !folder.isEmpty())
            QCoreApplication::setLibraryPaths(pictavo::cli::pluginFoldersWith(folder));
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    // Messages in the user's language; the pictures are the same in every one.
    pictavo::Translations translations(
        pictavo::translationFolders(QCoreApplication::applicationDirPath()), false);
    translations.install(pictavo::systemLanguage());
    if (distrust)
        std::fprintf(
            stderr, "pictavo-cli: %s\n",
            pictavo::cli::terminalText(QCoreApplication::translate("Files", "不使用缓存：%1")
                                           .arg(distrust.text())
                                           .toStdString())
                .c_str());
    pictavo::useTemplateCache(cacheDirectory);
    // The process ends without teardown after the command (below).
    pictavo::cli::setProcessEndsWithBatch(!kReportsLeaks);
    const int status =
        std::strcmp(argv[0], "screens") == 0   ? pictavo::cli::runScreensCommand(argc, argv)
        : std::strcmp(argv[0], "compose") == 0 ? pictavo::cli::runComposeCommand(argc, argv)
                                               : pictavo::cli::runRenderCommand(argc, argv);
    if (status == pictavo::cli::kDrawAgainWithEveryFace)
        return drawAgainWithEveryFace(argc, argv);
    // The next single render may skip fontconfig: keep what it told this one.
    if (onePicture && !catalog && status == 0 && !catalogPath.isEmpty() &&
        !pictavo::loadTrueFaceCatalog(catalogPath))
        pictavo::storeFaceCatalog(pictavo::FaceCatalog::capture(pictavo::drawingFamilies()),
                                  catalogPath);
    exitWithoutTeardown(status);
    return status;
}
