#pragma once

#include "artwork.h"
#include "avatar_box.h"
#include "form1.h"
#include "list_editor.h"
#include "moments_detail_page.h"
#include "screen_page.h"
#include "scripted_dialogs.h"
#include "test_pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace pictavo::test {

/// A picture field of a screen's page: where a picker keeps what it picked.
struct PictureAt {
    const char* screen = nullptr; ///< null: the box records no path
    const char* field = nullptr;
    bool recorded() const { return screen != nullptr; }
};

/// The picture fields that the window's pickers fill.
namespace picked {
inline constexpr PictureAt FeedAvatar{"moments-feed", "avatar"};
inline constexpr PictureAt FeedAttachment{"moments-feed", "attachment"};
inline constexpr PictureAt FeedCover{"moments-feed", "cover"};
inline constexpr PictureAt DetailAvatar{"moments-detail", "avatar"};
inline constexpr PictureAt DetailAttachment{"moments-detail", "attachment"};
inline constexpr PictureAt TransferSelf{"chat-transfer", "self_avatar"};
inline constexpr PictureAt TransferPartner{"chat-transfer", "partner_avatar"};
inline constexpr PictureAt RedPacketAvatar{"redpacket-card", "avatar"};
inline constexpr PictureAt PayAvatar{"pay-transfer", "avatar"};
inline constexpr PictureAt SenderAvatar{"redpacket-detail", "sender_avatar"};
} // namespace picked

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

    /// The list editor of the Moments detail tab whose rows hold controls named like `control`
    /// ("dz3", "plname2"), and the row's number; null when it names no list row's control.
    std::pair<ListEditor*, int> listRowOf(const QString& control) const {
        static const QRegularExpression pattern(QStringLiteral("^(dz|pl|plname|plsj|plnr)(\\d+)$"));
        const QRegularExpressionMatch match = pattern.match(control);
        if (!match.hasMatch())
            return {nullptr, -1};
        auto* detail = static_cast<MomentsDetailPage*>(page(QStringLiteral("moments-detail")));
        ListEditor& editor = match.captured(1) == u"dz" ? detail->likers() : detail->comments();
        return {&editor, match.captured(2).toInt()};
    }
    /// Empty rows in the Moments detail lists up to the one that holds `control`, as a file
    /// with gaps in its lists gives them.
    void makeRowsFor(const QString& control) const {
        const auto [editor, row] = listRowOf(control);
        while (editor && editor->count() <= row)
            editor->appendEntry();
    }
    /// A liker added as the user adds one: the add button, and `path` picked for it.
    void addLiker(const QString& path) {
        dialogs.fileAnswers << path;
        click(QStringLiteral("LikersAdd"));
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
    /// The path a picker keeps for `at`; empty when nothing valid is picked.
    QString picturePath(PictureAt at) const {
        return window->page(QString::fromLatin1(at.screen))
            ->pictures()
            .path(QString::fromLatin1(at.field));
    }
    ScreenPage* page(const QString& screenId) const { return window->page(screenId); }
    /// Lets the queued work of the last changes (redraws, settling typing) run.
    static void settle() { QApplication::processEvents(); }
    /// Puts the tab (and inner tab) that holds `screenId` in front, as the window does.
    void bringToFront(const QString& screenId) {
        window->showPage(page(screenId));
        settle();
    }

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
    static QImage rendered(const QString& screenId, const Composition& given) {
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
