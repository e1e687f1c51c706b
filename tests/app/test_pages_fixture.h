#pragma once

#include "artwork.h"
#include "avatar_box.h"
#include "form1.h"
#include "screen_page.h"
#include "scripted_dialogs.h"
#include "test_pictures.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace pictavo::test {

/// Scripted dialogs that can also look at the window while a message box is open.
class WatchingDialogs : public ScriptedDialogs {
public:
    std::function<void(const QString& text)> whileInformationShows;

    void information(QWidget* parent, const QString& title, const QString& text) override {
        ScriptedDialogs::information(parent, title, text);
        if (whileInformationShows)
            whileInformationShows(text);
    }
};

/// The main window with its tabs enabled, scripted dialogs, and sample pictures on disk.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->tabs()->setEnabled(true);
    }

    template <typename T> T* find(const QString& name) const {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    AvatarBox* box(const QString& name) const { return find<AvatarBox>(name); }
    void click(const QString& buttonName) const { find<QAbstractButton>(buttonName)->click(); }
    void clickBox(const QString& name) const { QTest::mouseClick(box(name), Qt::LeftButton); }
    /// Answers the next open dialog with `path` ("" cancels) and clicks the avatar box.
    void pickAvatar(const QString& boxName, const QString& path) {
        dialogs.fileAnswers << path;
        clickBox(boxName);
    }
    /// Answers the next open dialog with `path` and clicks the picker button.
    void pickWith(const QString& buttonName, const QString& path) {
        dialogs.fileAnswers << path;
        click(buttonName);
    }

    void setText(const QString& name, const QString& text) const {
        if (auto* line = window->findChild<QLineEdit*>(name))
            line->setText(text);
        else
            find<QPlainTextEdit>(name)->setPlainText(text);
    }
    QString text(const QString& name) const {
        if (auto* line = window->findChild<QLineEdit*>(name))
            return line->text();
        return find<QPlainTextEdit>(name)->toPlainText();
    }
    QString status() const { return window->statusPanel(2)->text(); }
    const QString& slotPath(int slotNumber) const {
        return window->context().pictures.path(slotNumber);
    }
    ScreenPage* page(const QString& screenId) const { return window->page(screenId); }

    /// A sample picture of the project, rendered to a PNG file at `size`.
    QString sample(const QString& name, QSize size = QSize(200, 200)) {
        const QString key =
            QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height());
        if (!samples_.contains(key)) {
            QSvgRenderer renderer(QStringLiteral(PICTAVO_SAMPLES "/%1.svg").arg(name));
            EXPECT_TRUE(renderer.isValid()) << name.toStdString();
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            samples_.insert(key, writePicture(dir, key, image));
        }
        return samples_.value(key);
    }
    /// A file named like a JPEG that holds no picture.
    QString notAPicture() {
        return writeBytes(dir, QStringLiteral("notes.jpg"), QByteArray("just some text\n"));
    }

    /// The picture that renderScreen draws for `given` over the screen's defaults, on a fresh
    /// canvas.
    static QImage rendered(const QString& screenId, const ScreenInput& given) {
        const ScreenDef* screen = findScreen(screenId);
        Canvas canvas(templatePicture(screen->templateName));
        const ComposeResult result = renderScreen(*screen, screen->withDefaults(given), canvas);
        EXPECT_TRUE(result.ok()) << result.prompt.toStdString();
        return canvas.Image();
    }

    QTemporaryDir dir;
    WatchingDialogs dialogs;
    RecordingBrowser browser;
    MemorySettings settings;
    QNetworkAccessManager network;
    std::unique_ptr<Form1> window;

private:
    QHash<QString, QString> samples_;
};

} // namespace pictavo::test
