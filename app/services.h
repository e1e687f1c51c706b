#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <memory>

class QWidget;

namespace pictavo {

/// The modal dialogs and boxes that the window shows; tests script them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// An open-file dialog; empty when the user cancelled. `filters` as QFileDialog takes them;
    /// `selectedFilter`, when given, is the entry the dialog opens with and then the one chosen.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& startName,
                             const QString& filters, QString* selectedFilter = nullptr) = 0;
    /// A save-file dialog; empty when the user cancelled. The name comes back as typed.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& startName,
                             const QString& filters, QString* selectedFilter = nullptr) = 0;

    /// Message boxes with an OK button: the information, warning and error icon. Texts are
    /// shown as plain text.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    /// An information box that also offers a check box `optOut` ("不再提示"); true when the
    /// user ticked it.
    virtual bool informationWithOptOut(QWidget* parent, const QString& title, const QString& text,
                                       const QString& optOut) = 0;
};

/// Opens web pages in the desktop's default browser.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void open(const QUrl& address) = 0;
};

/// One remembered choice: where the settings file keeps it, and what holds before the user chose.
struct Setting {
    QString key;
    QVariant fallback;
};

/// The window's remembered choices, with their defaults, in one place.
namespace setting {
inline const Setting geometry{QStringLiteral("window/geometry"), {}};
inline const Setting language{QStringLiteral("language"), {}};
inline const Setting checkForUpdates{QStringLiteral("startup/check-for-updates"), true};
inline const Setting livePreview{QStringLiteral("livePreview"), true};
/// The save dialog's folder, type ("jpg", "png", "bmp") and picture scale (1 to 3); the scale
/// is also the size that copying to the clipboard takes.
inline const Setting saveFolder{QStringLiteral("save/folder"), {}};
inline const Setting saveType{QStringLiteral("save/type"), QStringLiteral("jpg")};
inline const Setting exportScale{QStringLiteral("save/scale"), 1};
/// Whether a good save is confirmed in a box, besides the status line.
inline const Setting confirmSaves{QStringLiteral("save/confirm"), true};
/// The folder the composition dialogs used last; empty: the user's Documents folder.
inline const Setting compositionFolder{QStringLiteral("projects/folder"), {}};
/// The screen whose tab was in front when the session was kept; empty: the first tab.
inline const Setting frontScreen{QStringLiteral("session/front-screen"), {}};
/// By screen, the composition file its tab was kept with ("file") and whether the tab had
/// changes not saved to it ("unsaved").
inline const Setting sessionFiles{QStringLiteral("session/composition-files"), QVariantMap()};
} // namespace setting

/// What the program remembers between runs: window place, folders, choices.
class Settings {
public:
    virtual ~Settings() = default;
    /// The stored value of `key`, or `fallback` when nothing is stored.
    virtual QVariant value(const QString& key, const QVariant& fallback = {}) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;

    /// A choice of the setting:: list, its default when nothing is stored.
    QVariant read(const Setting& choice) const { return value(choice.key, choice.fallback); }
    void write(const Setting& choice, const QVariant& stored) { setValue(choice.key, stored); }
};

/// Settings kept in memory only, gone with the program; tests and throw-away runs use them.
class MemorySettings : public Settings {
public:
    QVariant value(const QString& key, const QVariant& fallback = {}) const override {
        return values_.value(key, fallback);
    }
    void setValue(const QString& key, const QVariant& value) override {
        values_.insert(key, value);
    }
    bool contains(const QString& key) const { return values_.contains(key); }

private:
    QHash<QString, QVariant> values_;
};

/// The user's settings file, kept by QSettings under the organisation and application names
/// (on Linux ~/.config/Korvane/Pictavo.conf). Only a regular file is read or written: a FIFO
/// there would block the start, a device or folder would take the writes. In its place the
/// settings last only as long as the program.
class StoredSettings : public Settings {
public:
    StoredSettings();
    ~StoredSettings() override;
    QVariant value(const QString& key, const QVariant& fallback = {}) const override;
    void setValue(const QString& key, const QVariant& value) override;
    /// The settings file when it is there but not a regular file, else empty.
    QString refusedFile() const;

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

/// The real dialogs: Qt's file dialogs and message boxes.
class QtDialogs : public Dialogs {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& startName,
                     const QString& filters, QString* selectedFilter = nullptr) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& startName,
                     const QString& filters, QString* selectedFilter = nullptr) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    bool informationWithOptOut(QWidget* parent, const QString& title, const QString& text,
                               const QString& optOut) override;
};

/// The real browser: QDesktopServices.
class DesktopBrowser : public Browser {
public:
    void open(const QUrl& address) override;
};

} // namespace pictavo
