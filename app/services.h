#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace pictavo {

/// The modal dialogs and boxes that the window shows; tests script them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// An open-file dialog; empty when the user cancelled. `filters` as QFileDialog takes them.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& startName,
                             const QString& filters) = 0;
    /// A save-file dialog; empty when the user cancelled. The name is used exactly as chosen.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& startName,
                             const QString& filters) = 0;

    /// Message boxes with an OK button: the information, warning and error icon. Texts are
    /// shown as plain text.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
};

/// Opens web pages in the desktop's default browser.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void open(const QUrl& address) = 0;
};

/// The real dialogs: Qt's file dialogs and message boxes.
class QtDialogs : public Dialogs {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& startName,
                     const QString& filters) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& startName,
                     const QString& filters) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
};

/// The real browser: QDesktopServices.
class DesktopBrowser : public Browser {
public:
    void open(const QUrl& address) override;
};

} // namespace pictavo
