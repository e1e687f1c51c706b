#pragma once

#include "services.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pictavo::test {

/// Dialogs that answer from a script and record what they were asked.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString kind; ///< "information", "warning" or "error"
        QString title;
        QString text;
        QString optOut; ///< the check box's text, for a box that offers one
    };
    struct FileRequest {
        QString title;
        QString startName;
        QString filters;
        QString selectedFilter; ///< the entry the dialog was opened with
    };

    /// Answers for the next file dialogs, in order; an empty answer is a cancel.
    QStringList fileAnswers;
    /// The entries the user picks in the next file dialogs, in order; without one the dialog's
    /// entry stays as it was opened.
    QStringList filterAnswers;
    QList<FileRequest> fileRequests;
    QList<Box> boxes;
    /// Whether the user ticks the check box of the next boxes that offer one, in order; without
    /// an answer it stays unticked.
    QList<bool> optOutAnswers;

    QString openFile(QWidget*, const QString& title, const QString& startName,
                     const QString& filters, QString* selectedFilter = nullptr) override {
        return answer(title, startName, filters, selectedFilter);
    }
    QString saveFile(QWidget*, const QString& title, const QString& startName,
                     const QString& filters, QString* selectedFilter = nullptr) override {
        return answer(title, startName, filters, selectedFilter);
    }
    void information(QWidget*, const QString& title, const QString& text) override {
        boxes.append({QStringLiteral("information"), title, text});
    }
    void warning(QWidget*, const QString& title, const QString& text) override {
        boxes.append({QStringLiteral("warning"), title, text});
    }
    void error(QWidget*, const QString& title, const QString& text) override {
        boxes.append({QStringLiteral("error"), title, text});
    }
    bool informationWithOptOut(QWidget*, const QString& title, const QString& text,
                               const QString& optOut) override {
        boxes.append({QStringLiteral("information"), title, text, optOut});
        return !optOutAnswers.isEmpty() && optOutAnswers.takeFirst();
    }

private:
    QString answer(const QString& title, const QString& startName, const QString& filters,
                   QString* selectedFilter) {
        fileRequests.append(
            {title, startName, filters, selectedFilter ? *selectedFilter : QString()});
        if (!filterAnswers.isEmpty()) {
            const QString chosen = filterAnswers.takeFirst();
            if (selectedFilter)
                *selectedFilter = chosen;
        }
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
};

/// Records the addresses it was asked to open.
class RecordingBrowser : public Browser {
public:
    QList<QUrl> opened;
    void open(const QUrl& address) override { opened.append(address); }
};

} // namespace pictavo::test
