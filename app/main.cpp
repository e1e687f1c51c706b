#include "app_context.h"
#include "ending_signals.h"
#include "form1.h"
#include "language.h"
#include "services.h"
#include "session.h"
#include "single_instance.h"
#include "version.h"
#include "window_text.h"

#include "live_temporaries.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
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

const char kUsage[] = "usage: pictavo [--version | --help] [FILE...]\n"
                      "Opens the Pictavo window, with each composition (*.pictavo) in its tab "
                      "and each picture on the tab in front. While a window runs, a new start "
                      "hands it the files instead. Pictures can also be made without a window: "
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

/// The files named on the command line, as full paths; Qt has taken its own options already.
QStringList givenFiles(const QStringList& arguments) {
    QStringList files;
    for (const QString& argument : arguments.mid(1))
        if (!argument.startsWith(u'-'))
            files << QFileInfo(argument).absoluteFilePath();
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = answerWithoutWindow(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictavo"));
    const bool probe = qEnvironmentVariableIsSet("PICTAVO_STARTUP_PROBE");
    // One window per session: a start while one runs hands it the files and ends.
    const QStringList files = givenFiles(QCoreApplication::arguments());
    const QString sessionFolder = pictavo::SessionFolder::defaultPath();
    pictavo::SingleInstance instance(pictavo::SingleInstance::nameFor(sessionFolder));
    using Role = pictavo::SingleInstance::Role;
    const Role role = probe ? Role::Alone : instance.start(files);
    if (role == Role::HandedOver)
        return 0;
    // Ctrl-C during a save leaves no temporary beside the picture.
    pictavo::fileio::removeTemporariesOnSignals();
    // A logout or a closed terminal keeps the work first, from the event loop.
    pictavo::EndingSignals ending;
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
    QObject::connect(&ending, &pictavo::EndingSignals::arrived, &window,
                     &pictavo::Form1::keepWorkAndEnd);
    // Where it was left, else in the middle of the screen, never larger than the screen's room.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.placeOnScreen(screen->availableGeometry());
    FirstPaintProbe firstPaint;
    if (probe)
        app.installEventFilter(&firstPaint);
    window.show();
    if (probe)
        return app.exec();
    // The settings file is there but can't be used (a FIFO, a folder): said once, at start.
    if (const QString refused = settings.refusedFile(); !refused.isEmpty())
        dialogs.warning(
            &window, pictavo::ui::text(pictavo::kMessageTitle),
            pictavo::ui::text(QT_TRANSLATE_NOOP("Window", "设置文件 %1 不是普通文件：本次不读取"
                                                          "它，改动的设置也不会保存"))
                .arg(refused));
    QObject::connect(&instance, &pictavo::SingleInstance::filesArrived, &window,
                     &pictavo::Form1::takeFiles);
    if (!files.isEmpty())
        window.takeFiles(files);
    // Only the one window that others hand their files to keeps the session.
    if (role == Role::First)
        window.keepSessionIn(sessionFolder);
    // The check starts once the window is on screen; it keeps the window responsive.
    // The tabs get the last session back once start-up is through (unless it ends the program).
    QTimer::singleShot(0, &window, [&window, &instance, role] {
        if (window.startUp() == pictavo::VersionVerdict::Kind::Newer || role == Role::First)
            return;
        window.context().setStatus(
            pictavo::ui::text(QT_TRANSLATE_NOOP("Window", "%1，本窗口关闭时不保存内容"))
                .arg(instance.failure()));
    });
    return app.exec();
}
