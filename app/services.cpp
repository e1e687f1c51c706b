#include "services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace pictavo {

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& startName,
                            const QString& filters) {
    return QFileDialog::getOpenFileName(parent, title, startName, filters);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& startName,
                            const QString& filters) {
    return QFileDialog::getSaveFileName(parent, title, startName, filters);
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

void DesktopBrowser::open(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace pictavo
