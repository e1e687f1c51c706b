#pragma once

#include "page_state.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

namespace pictavo {

/// The tabs as the user left them: one composition file per screen in a folder of its own,
/// written while the window runs and when it closes, and read at the next start.
///
/// One process at a time keeps a folder: claim() takes its lock for as long as the object
/// lives. And a file that changed on the disk since this process last read or wrote it is
/// newer work than this process knows of: save() leaves it as it is.
class SessionFolder {
public:
    explicit SessionFolder(QString path);
    ~SessionFolder();
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;

    /// "session" in the user's data folder.
    static QString defaultPath();

    const QString& path() const { return path_; }

    /// Takes the folder's lock, which a process that ended without giving it back loses. False,
    /// with the reason in claimFailure(), while another process keeps the folder.
    bool claim();
    const QString& claimFailure() const { return claimFailure_; }

    /// Writes every state, each file whole or not at all, apart from those held (see Loaded) and
    /// those that changed since this process last saw them. Returns the files not written for
    /// the second reason, one text each, and those that failed.
    QStringList save(const QList<Composition>& states);
    /// Whether the file of `screenId` is held: load() kept it as it was.
    bool holds(const QString& screenId) const;

    struct Loaded {
        QList<Composition> states;
        /// Files that could not be read, each renamed to NAME.damaged (NAME.damaged.2 and so on
        /// when that is taken): what was renamed and why.
        QStringList setAside;
        /// Files read whole but with a picture that does not decode now (damaged, or too little
        /// memory to hold it): kept as they are and not written this run, so that nothing of
        /// them is lost. What was kept and why.
        QStringList held;
    };
    Loaded load();

private:
    QString fileFor(const QString& screenId) const;
    /// A digest of the file's content (empty: no file). Taken of what this process last read or
    /// wrote, so that a file another one wrote meanwhile, however quickly, is told apart.
    static QByteArray contentNow(const QString& file);
    static QByteArray digest(const QByteArray& bytes);
    QString setAside(const QString& file) const;

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    QString claimFailure_;
    QHash<QString, QByteArray> seen_;
    QSet<QString> held_;
};

} // namespace pictavo
