// How long the window takes from an edit to the redrawn preview, and for one drag step, on the
// heaviest screen: the Moments detail page laid out from its content with twenty likers and twenty
// comments, every picture filled. Prints percentiles; the drag has to follow the pointer at
// 120 Hz, so the goal is a 99th percentile under 8 ms. The same edits with the page in fixed
// places, measured in the same run, are the peer that the flow's cost is told against.
//
// usage: app_bench [ROUNDS]   (QT_QPA_PLATFORM=offscreen without a display)

#include "avatar_box.h"
#include "composition.h"
#include "form1.h"
#include "list_editor.h"
#include "moments_detail_page.h"
#include "picture_cache.h"
#include "picture_loader.h"
#include "preview_box.h"
#include "screen_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace pictavo;

namespace {

class NoDialogs : public Dialogs {
public:
    QString openFile(QWidget*, const QString&, const QString&, const QString&, QString*) override {
        return {};
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, QString*) override {
        return {};
    }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    bool informationWithOptOut(QWidget*, const QString&, const QString&, const QString&) override {
        return false;
    }
};

class NoBrowser : public Browser {
public:
    void open(const QUrl&) override {}
};

QImage samplePicture(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb((x * 3 + seed * 40) % 256, (y * 5 + seed) % 256, (x ^ y) % 256));
    return image;
}

/// A picture file as a user picks one: written a while ago, not seconds before.
QString writeSample(const QTemporaryDir& dir, const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    image.save(path);
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
    return path;
}

using Clock = std::chrono::steady_clock;

struct Percentiles {
    double p50, p99, max;
};

Percentiles percentiles(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
    };
    return {at(0.50), at(0.99), ms.back()};
}

/// Runs the event loop until the preview shows a new picture, then paints it.
void waitForPicture(PreviewBox* preview, qint64 before) {
    while (preview->picture().cacheKey() == before)
        QApplication::processEvents();
    preview->repaint();
}

void mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(100, atoi(argv[1])) : 2000;

    NoDialogs dialogs;
    NoBrowser browser;
    MemorySettings settings;
    QNetworkAccessManager network;
    Form1 window(dialogs, browser, settings, network);
    window.tabs()->setEnabled(true);
    window.show();
    auto* page = static_cast<MomentsDetailPage*>(window.page(QStringLiteral("moments-detail")));
    window.tabs()->setCurrentWidget(page);

    // Every picture of the page filled: the poster, the attachment, twenty likers, twenty
    // commenters, with their comments.
    QTemporaryDir dir;
    // Picked as the picker does: the path with the bytes it read.
    const auto pick = [&](const char* field, const QString& path) {
        page->pictures().setPicked(QString::fromLatin1(field), path, readPictureFile(path).bytes);
    };
    pick("avatar", writeSample(dir, QStringLiteral("a.png"), samplePicture(200, 200, 1)));
    pick("attachment", writeSample(dir, QStringLiteral("p.png"), samplePicture(600, 400, 2)));
    const auto set = [&](const char* field, const QString& text) {
        page->fieldEdit(QString::fromLatin1(field))->setText(text);
    };
    set("attachment_width", QStringLiteral("4000"));
    set("attachment_height", QStringLiteral("2600"));
    constexpr int kEntries = 20;
    while (page->likers().count() < kEntries)
        page->likers().appendEntry();
    while (page->comments().count() < kEntries)
        page->comments().appendEntry();
    int seed = 3;
    for (AvatarBox* box : page->findChildren<AvatarBox*>())
        if (box->objectName().startsWith(u"dz") || box->objectName().startsWith(u"pl"))
            box->setPicture(samplePicture(120, 120, seed++));
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (edit->objectName().startsWith(u"pl"))
            edit->setText(edit->placeholderText() + QStringLiteral("样例"));
    page->findChild<QPlainTextEdit*>(QStringLiteral("Text24"))
        ->setPlainText(QStringLiteral("今天天气很好，我们一起去公园散步，看到了很多花。"));
    page->refreshPreview();
    PreviewBox* preview = page->preview();
    if (preview->layout().isEmpty()) {
        std::fprintf(stderr, "app_bench: the page did not draw: %s\n",
                     qPrintable(window.statusPanel(2)->text()));
        return 1;
    }

    const auto likersDrawn =
        std::count_if(preview->layout().begin(), preview->layout().end(),
                      [](const LayoutItem& item) { return item.name.startsWith(u"liker"); });
    if (likersDrawn != kEntries) {
        std::fprintf(stderr, "app_bench: %d likers drawn, not %d\n", int(likersDrawn), kEntries);
        return 1;
    }

    // An edit: one more character in the name, then its redrawn preview on screen.
    QLineEdit* name = page->fieldEdit(QStringLiteral("name"));
    const auto timeEdits = [&](int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            const qint64 before = preview->picture().cacheKey();
            const auto start = Clock::now();
            name->setText(QStringLiteral("名字%1").arg(i % 50));
            waitForPicture(preview, before);
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        return times;
    };
    const std::vector<double> edits = timeEdits(rounds);
    // The peer: the same edits with the items at their coordinates as typed.
    auto* placement = page->findChild<QCheckBox*>(QStringLiteral("PlacementCheck"));
    placement->click();
    const std::vector<double> fixedEdits = timeEdits(rounds);
    placement->click();
    QApplication::processEvents();

    // The same edits with every picture file decoded afresh, as without the decoded pictures.
    std::vector<double> coldEdits;
    for (int i = 0; i < rounds / 4; ++i) {
        picture_cache::clear();
        const qint64 before = preview->picture().cacheKey();
        const auto start = Clock::now();
        name->setText(QStringLiteral("名字%1").arg(i % 50));
        waitForPicture(preview, before);
        coldEdits.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    // A drag of the attachment: each step is a pointer move, the fields it writes, the redraw.
    QRectF box;
    for (const LayoutItem& item : preview->layout())
        if (item.name == u"attachment")
            box = item.pixelBox();
    const QPointF start = preview->fromPicture(box.center());
    mouse(preview, QEvent::MouseButtonPress, start, Qt::LeftButton);
    std::vector<double> steps;
    for (int i = 0; i < rounds; ++i) {
        // Back and forth over 40 pixels, so every step moves the item.
        const double offset = 10 + (i % 40 < 20 ? i % 20 : 20 - i % 20);
        const qint64 before = preview->picture().cacheKey();
        const auto begin = Clock::now();
        mouse(preview, QEvent::MouseMove, start + QPointF(offset, offset / 2), Qt::LeftButton);
        waitForPicture(preview, before);
        steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    mouse(preview, QEvent::MouseButtonRelease, start, Qt::NoButton);

    const Percentiles edit = percentiles(edits), drag = percentiles(steps),
                      cold = percentiles(coldEdits), fixed = percentiles(fixedEdits);
    std::printf("edit to redrawn preview: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%d edits, "
                "%d likers, %d comments)\n",
                edit.p50, edit.p99, edit.max, rounds, kEntries, kEntries);
    std::printf("the same in fixed places: p50 %.2f ms, p99 %.2f ms (flow %.2fx its p50)\n",
                fixed.p50, fixed.p99, edit.p50 / fixed.p50);
    std::printf("edit, files decoded afresh: p50 %.2f ms, p99 %.2f ms (%.1fx the p50 above)\n",
                cold.p50, cold.p99, cold.p50 / edit.p50);
    std::printf("drag step:               p50 %.2f ms, p99 %.2f ms, max %.2f ms (%d steps)\n",
                drag.p50, drag.p99, drag.max, rounds);
    // For the summary: the two p99 figures in milliseconds.
    std::printf("p99 %.3f %.3f\n", edit.p99, drag.p99);
    std::printf("p50 flow fixed %.3f %.3f\n", edit.p50, fixed.p50);

    // The chat conversation of 40 messages of every kind: an edit of the partner's name, which
    // every transfer card shows, then the redrawn preview.
    ScreenPage* chat = window.page(QStringLiteral("chat"));
    window.tabs()->setCurrentWidget(chat);
    Composition conversation = chat->state();
    conversation.setPicture(QStringLiteral("self_avatar"), samplePicture(200, 200, 20));
    conversation.setPicture(QStringLiteral("partner_avatar"), samplePicture(200, 200, 21));
    for (int i = 0; i < 40; ++i) {
        const auto message = [&](const char* part, const QString& value) {
            conversation.set(QStringLiteral("message%1_").arg(i) + QLatin1String(part), value);
        };
        message("from", i % 3 ? QStringLiteral("partner") : QStringLiteral("me"));
        switch (i % 10) {
        case 0:
            message("kind", QStringLiteral("time"));
            message("text", QStringLiteral("晚上7:%1").arg(10 + i));
            break;
        case 3:
        case 7:
            message("kind", QStringLiteral("picture"));
            conversation.setPicture(QStringLiteral("message%1_picture").arg(i),
                                    samplePicture(640, 480, i));
            break;
        case 4:
        case 8:
            message("kind", QStringLiteral("voice"));
            message("seconds", QString::number(3 + i));
            break;
        case 5:
            message("kind", QStringLiteral("transfer"));
            message("amount", QStringLiteral("520"));
            break;
        case 9:
            message("kind", QStringLiteral("redpacket"));
            break;
        default:
            message("text", QStringLiteral("七点半老地方见，我先去占座位🍜 %1").arg(i));
        }
    }
    chat->setState(conversation);
    chat->refreshPreview();
    PreviewBox* chatPreview = chat->preview();
    if (chatPreview->layout().isEmpty()) {
        std::fprintf(stderr, "app_bench: the chat did not draw: %s\n",
                     qPrintable(window.statusPanel(2)->text()));
        return 1;
    }
    QLineEdit* partner = chat->fieldEdit(QStringLiteral("partner"));
    std::vector<double> chatEdits;
    for (int i = 0; i < rounds; ++i) {
        const qint64 before = chatPreview->picture().cacheKey();
        const auto begin = Clock::now();
        partner->setText(QStringLiteral("小鲸%1").arg(i % 50));
        waitForPicture(chatPreview, before);
        chatEdits.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    const Percentiles chatEdit = percentiles(chatEdits);
    std::printf("chat, 40 messages, edit: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%d edits)\n",
                chatEdit.p50, chatEdit.p99, chatEdit.max, rounds);
    std::printf("chat p99 %.3f\n", chatEdit.p99);
    return 0;
}
