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
    };
    struct FileRequest {
        QString title;
        QString startName;
        QString filters;
    };

    /// Answers for the next file dialogs, in order; an empty answer is a cancel.
    QStringList fileAnswers;
    QList<FileRequest> fileRequests;
    QList<Box> boxes;

    QString openFile(QWidget*, const QString& title, const QString& startName,
                     const QString& filters) override {
        return answer(title, startName, filters);
    }
    QString saveFile(QWidget*, const QString& title, const QString& startName,
                     const QString& filters) override {
        return answer(title, startName, filters);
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

private:
    QString answer(const QString& title, const QString& startName, const QString& filters) {
        fileRequests.append({title, startName, filters});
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
