#include "form1.h"
#include "language.h"
#include "services.h"
#include "session.h"
#include "version.h"

#include "live_temporaries.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

/// The skin: a style sheet "1.she" beside the program (the build tree) or in the installed data
/// folder. Missing or unreadable, the window keeps the platform's look.
void applySkin(QApplication& app) {
    const QString here = QCoreApplication::applicationDirPath();
    const QStringList folders{here, here + QStringLiteral("/" PICTAVO_RELATIVE_DATA_DIR)};
    for (const QString& folder : folders) {
        QFile skin(folder + QStringLiteral("/1.she"));
        if (skin.open(QIODevice::ReadOnly)) {
            app.setStyleSheet(QString::fromUtf8(skin.readAll()));
            return;
        }
    }
}

/// With PICTAVO_STARTUP_PROBE set, the program ends as soon as the window has painted for the
/// first time, so that its start can be timed from outside as a whole process.
class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

const char kUsage[] = "usage: pictavo [--version | --help]\n"
                      "Opens the Pictavo window. Pictures can also be made without a window: "
                      "see pictavo-cli --help.\n";

/// Answers --version and --help, which need no display. Anything else is for Qt.
std::optional<int> answerWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pictavo %s\n", qPrintable(pictavo::VersionText()));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = answerWithoutWindow(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictavo"));
    // Ctrl-C or a logout during a save leaves no temporary beside the picture.
    pictavo::fileio::removeTemporariesOnSignals();
    applySkin(app);
    pictavo::StoredSettings settings;
    pictavo::Translations translations(
        pictavo::translationFolders(QCoreApplication::applicationDirPath()));
    translations.install(pictavo::Form1::startLanguage(settings));

    pictavo::QtDialogs dialogs;
    pictavo::DesktopBrowser browser;
    QNetworkAccessManager network;
    pictavo::Form1 window(dialogs, browser, settings, network);
    window.useTranslations(&translations);
    QObject::connect(
        &window, &pictavo::Form1::endProgram, &app, [] { QApplication::exit(0); },
        Qt::QueuedConnection);
    // Where it was left, else in the middle of the screen, never larger than the screen's room.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.placeOnScreen(screen->availableGeometry());
    const bool probe = qEnvironmentVariableIsSet("PICTAVO_STARTUP_PROBE");
    FirstPaintProbe firstPaint;
    if (probe)
        app.installEventFilter(&firstPaint);
    window.show();
    if (probe)
        return app.exec();
    // The check starts once the window is on screen; it keeps the window responsive.
    // The tabs get the last session back once start-up is through (unless it ends the program).
    window.keepSessionIn(pictavo::SessionFolder::defaultPath());
    QTimer::singleShot(0, &window, [&window] {
        if (window.runVersionCheck() != pictavo::VersionVerdict::Kind::Newer)
            window.restoreSession();
    });
    return app.exec();
}
