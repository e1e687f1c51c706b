#include "services.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>

namespace pictavo {

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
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
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    auto* check = new QCheckBox(optOut, &box);
    box.setCheckBox(check);
    box.exec();
    return check->isChecked();
}

struct StoredSettings::Store {
    QSettings file{QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvane"),
                   QStringLiteral("Pictavo")};
};

StoredSettings::StoredSettings() : store_(std::make_unique<Store>()) {}
StoredSettings::~StoredSettings() = default;

QVariant StoredSettings::value(const QString& key, const QVariant& fallback) const {
    return store_->file.value(key, fallback);
}

void StoredSettings::setValue(const QString& key, const QVariant& value) {
    store_->file.setValue(key, value);
}

void DesktopBrowser::open(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace pictavo
