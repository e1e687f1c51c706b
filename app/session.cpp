/*
 * Keeps one composition file per screen in the session folder. Saving and loading build the same
 * file name from the screen's id, which is how a state finds its screen again. A file that fails
 * does not stop the others; its reason goes into the returned list.
 */
#include "session.h"

#include "composition_file.h"
#include "window_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pictavo {

QString SessionFolder::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/session");
}

QString SessionFolder::fileFor(const QString& screenId) const {
    return QDir(path_).filePath(screenId + u'.' + QLatin1String(kCompositionSuffix));
}

QStringList SessionFolder::save(const QList<PageState>& states) const {
    // mkpath also succeeds when the folder already exists; without a folder no file is tried.
    if (!QDir().mkpath(path_))
        return {ui::text(QT_TRANSLATE_NOOP("Window", "无法建立文件夹 %1")).arg(path_)};
    QStringList failures;
    for (const PageState& state : states) {
        const QString file = fileFor(state.screenId);
        const SaveOutcome outcome = writeComposition(state, file);
        if (!outcome.ok)
            failures << ui::text(QT_TRANSLATE_NOOP("Window", "%1：%2")).arg(file, outcome.error);
    }
    return failures;
}

SessionFolder::Loaded SessionFolder::load() const {
    Loaded loaded;
    for (const ScreenDef& screen : allScreens()) {
        const QString file = fileFor(screen.id);
        // A screen with no file, as on a first start, is no failure.
        if (!QFileInfo::exists(file))
            continue;
        CompositionRead read = readComposition(file);
        // A readable file can still hold another screen's state, for instance after being renamed
        // by hand; the error set here sends it down the damaged path.
        if (read.ok() && read.state.screenId != screen.id)
            read.error = ui::text(QT_TRANSLATE_NOOP("Window", "这是画面“%1”的工程"))
                             .arg(read.state.screenId);
        if (read.ok()) {
            loaded.states << read.state;
            continue;
        }
        // Kept for the user to look at, and out of the way of the next session.
        const QString aside = file + QStringLiteral(".damaged");
        // QFile::rename does not overwrite, so an older .damaged file has to go first; only the
        // latest is kept per screen.
        QFile::remove(aside);
        QFile::rename(file, aside);
        loaded.setAside << ui::text(QT_TRANSLATE_NOOP("Window", "%1（%2）"))
                               .arg(QFileInfo(aside).fileName(), read.error);
    }
    return loaded;
}

} // namespace pictavo
