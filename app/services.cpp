#include "services.h"

#include "window_text.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <optional>
#include <sys/stat.h>

namespace pictavo {

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, ui::controlsShown(text, true), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& startName,
                            const QString& filters, QString* selectedFilter) {
    return QFileDialog::getOpenFileName(parent, title, startName, filters, selectedFilter);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& startName,
                            const QString& filters, QString* selectedFilter) {
    return QFileDialog::getSaveFileName(parent, title, startName, filters, selectedFilter);
}

void QtDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::Information, title, text);
}

void QtDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::Warning, title, text);
}

void QtDialogs::error(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::Critical, title, text);
}

bool QtDialogs::informationWithOptOut(QWidget* parent, const QString& title, const QString& text,
                                      const QString& optOut) {
    QMessageBox box(QMessageBox::Information, title, ui::controlsShown(text, true), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    auto* check = new QCheckBox(optOut, &box);
    box.setCheckBox(check);
    box.exec();
    return check->isChecked();
}

struct StoredSettings::Store {
    /// Where QSettings keeps the user's settings of the organisation and program. Named
    /// outright, so that it is checked before QSettings opens it (it reads at construction).
    static QString path() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/Korvane/Pictavo.conf");
    }
    static bool isUsable(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode);
    }

    QString refused = isUsable(path()) ? QString() : path();
    std::optional<QSettings> file =
        refused.isEmpty() ? std::make_optional<QSettings>(path(), QSettings::IniFormat)
                          : std::nullopt;
    MemorySettings instead;
};

StoredSettings::StoredSettings() : store_(std::make_unique<Store>()) {}
// Defaulted here because unique_ptr can delete Store only where the type is complete.
StoredSettings::~StoredSettings() = default;

QVariant StoredSettings::value(const QString& key, const QVariant& fallback) const {
    return store_->file ? store_->file->value(key, fallback) : store_->instead.value(key, fallback);
}

void StoredSettings::setValue(const QString& key, const QVariant& value) {
    if (store_->file)
        store_->file->setValue(key, value);
    else
        store_->instead.setValue(key, value);
}

QString StoredSettings::refusedFile() const {
    return store_->refused;
}

void DesktopBrowser::open(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace pictavo
