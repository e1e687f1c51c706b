#pragma once

#include "page_state.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pictavo {

/// The tabs as the user left them: one composition file per screen in a folder of its own,
/// written when the window closes and read at the next start.
class SessionFolder {
public:
    explicit SessionFolder(QString path) : path_(std::move(path)) {}
    /// "session" in the user's data folder.
    static QString defaultPath();

    const QString& path() const { return path_; }

    /// Writes every state, each file whole or not at all. Returns the failures, one text each.
    QStringList save(const QList<PageState>& states) const;

    struct Loaded {
        QList<PageState> states;
        /// Files that could not be read, each renamed to NAME.damaged: what was renamed and why.
        QStringList setAside;
    };
    Loaded load() const;

private:
    QString fileFor(const QString& screenId) const;

    QString path_;
};

} // namespace pictavo
