#include "session.h"

#include "composition_file.h"
#include "file_output.h"
#include "regular_file.h"
#include "window_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace pictavo {

namespace {

/// The folder and those above it; the first of a user's sessions must outlive a crash as its
/// files do, so each folder made is synced into the one that holds it.
bool makeFolder(const QString& path) {
    return fileio::makeFolders(QFile::encodeName(path).toStdString(), fileio::Durability::Synced) ==
           0;
}

} // namespace

SessionFolder::SessionFolder(QString path) : path_(std::move(path)) {}

SessionFolder::~SessionFolder() = default;

QString SessionFolder::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/session");
}

QString SessionFolder::fileFor(const QString& screenId) const {
    return QDir(path_).filePath(screenId + u'.' + QLatin1String(kCompositionSuffix));
}

QByteArray SessionFolder::digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray SessionFolder::contentNow(const QString& file) {
    RegularFile read(file);
    if (read.problem() == FileProblem::Missing)
        return {};
    const QByteArray bytes = read.readAll(kMaxCompositionBytes + 1);
    // Not a file this process could have written: never taken for one of its own.
    if (read.problem() != FileProblem::None)
        return QByteArrayLiteral("unreadable ") + QByteArray::number(int(read.problem()));
    return digest(bytes);
}

bool SessionFolder::claim() {
    if (lock_ && lock_->isLocked())
        return true;
    if (!makeFolder(path_)) {
        claimFailure_ = ui::text(QT_TRANSLATE_NOOP("Window", "无法建立文件夹 %1")).arg(path_);
        return false;
    }
    lock_ = std::make_unique<QLockFile>(QDir(path_).filePath(QStringLiteral(".lock")));
    // Only a lock whose process is gone is taken over, however old it is.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        claimFailure_.clear();
        return true;
    }
    qint64 pid = 0;
    QString host, application;
    if (lock_->error() == QLockFile::LockFailedError &&
        lock_->getLockInfo(&pid, &host, &application))
        claimFailure_ =
            ui::text(QT_TRANSLATE_NOOP("Window", "另一个窗口（进程 %1）正在保存上次的内容"))
                .arg(pid);
    else
        claimFailure_ = ui::text(QT_TRANSLATE_NOOP("Window", "无法锁定文件夹 %1")).arg(path_);
    lock_.reset();
    return false;
}

QStringList SessionFolder::save(const QList<Composition>& states) {
    if (!makeFolder(path_))
        return {ui::text(QT_TRANSLATE_NOOP("Window", "无法建立文件夹 %1")).arg(path_)};
    QStringList failures;
    for (const Composition& state : states) {
        const QString file = fileFor(state.screenId);
        if (held_.contains(file))
            continue;
        if (contentNow(file) != seen_.value(file)) {
            failures << ui::text(QT_TRANSLATE_NOOP("Window", "%1：已被另一个程序改写，未覆盖"))
                            .arg(file);
            continue;
        }
        const QByteArray bytes = compositionBytes(state);
        const SaveOutcome outcome = bytes.size() > kMaxCompositionBytes
                                        ? writeComposition(state, file) // refused, with its reason
                                        : saveFileBytes(bytes, file, Durability::Synced);
        if (outcome.ok)
            seen_.insert(file, digest(bytes));
        else
            failures << ui::text(QT_TRANSLATE_NOOP("Window", "%1：%2")).arg(file, outcome.error);
    }
    return failures;
}

bool SessionFolder::holds(const QString& screenId) const {
    return held_.contains(fileFor(screenId));
}

QString SessionFolder::setAside(const QString& file) const {
    // Numbered after the first, so that each damaged file stays for the user to look at.
    QString aside = file + QStringLiteral(".damaged");
    for (int number = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++number)
        aside = file + QStringLiteral(".damaged.%1").arg(number);
    return QFile::rename(file, aside) ? aside : QString();
}

SessionFolder::Loaded SessionFolder::load() {
    Loaded loaded;
    for (const ScreenDef& screen : allScreens()) {
        const QString file = fileFor(screen.id);
        seen_.insert(file, contentNow(file));
        if (!QFileInfo::exists(file))
            continue;
        CompositionRead read = readComposition(file);
        if (read.ok() && read.state.screenId != screen.id)
            read.error = ui::text(QT_TRANSLATE_NOOP("Window", "这是画面“%1”的工程"))
                             .arg(read.state.screenId);
        if (read.ok()) {
            loaded.states << read.state;
            continue;
        }
        if (read.pictureUnreadable) {
            held_.insert(file);
            loaded.held << ui::text(QT_TRANSLATE_NOOP("Window", "%1（%2）"))
                               .arg(QFileInfo(file).fileName(), read.error);
            continue;
        }
        // Kept for the user to look at, and out of the way of the next session.
        const QString aside = setAside(file);
        seen_.insert(file, contentNow(file));
        loaded.setAside << ui::text(QT_TRANSLATE_NOOP("Window", "%1（%2）"))
                               .arg(aside.isEmpty() ? QFileInfo(file).fileName()
                                                    : QFileInfo(aside).fileName(),
                                    read.error);
    }
    return loaded;
}

} // namespace pictavo
