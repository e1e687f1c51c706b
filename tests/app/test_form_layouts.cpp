#include "form1.h"
#include "language.h"
#include "page_layout.h"
#include "preview_box.h"
#include "screen_page.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace pictavo::test {
namespace {

TEST(PageLayoutRoom, ThePictureGrowsInProportionAndTheFormTakesTheWidthLeft) {
    // The page area starts 2, 30 into the tab control: the picture's 6720, 480 twips are 446, 2
    // on the page, 13 pixels right of a 417 pixel form at 16, 8.
    const struct {
        const char* what;
        QSize growth;
        int formMinimumWidth;
        QRect picture;
        int formWidth;
    } cases[] = {
        {"form size", {0, 0}, 0, {446, 2, 305, 544}, 417},
        {"wider only: all to the form", {300, 0}, 0, {746, 2, 305, 544}, 717},
        {"taller only: the picture needs width too", {0, 300}, 0, {446, 2, 305, 544}, 417},
        // 844 high is 474 wide; the form gets the other 231 of the 400.
        {"both", {400, 300}, 0, {677, 2, 474, 844}, 648},
        // The room's width bounds the picture: 405 wide, 720 high; nothing left for the form.
        {"much taller", {100, 1000}, 0, {446, 2, 405, 720}, 417},
        {"a form wider than its width", {0, 0}, 450, {479, 2, 305, 544}, 450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        auto* layout = new PageLayout(&page);
        auto* form = new QVBoxLayout;
        auto* content = new QWidget(&page);
        content->setMinimumWidth(c.formMinimumWidth);
        form->setContentsMargins(0, 0, 0, 0);
        form->addWidget(content);
        layout->setForm(form, QPoint(16, 8), 417);
        layout->setPicture(new QWidget(&page), QRect(6720, 480, 4575, 8160));
        layout->setFrame(QPoint(2, 30), c.growth);
        const QRect rect(QPoint(), QSize(766, 567) + c.growth);
        EXPECT_EQ(layout->pictureRect(rect), c.picture);
        const QRect formRect = layout->formRect(rect);
        EXPECT_EQ(formRect.topLeft(), QPoint(16, 8));
        EXPECT_EQ(formRect.width(), c.formWidth);
        EXPECT_EQ(formRect.bottom(), rect.bottom());
        // The gap between them stays what it was at the form size.
        EXPECT_EQ(layout->pictureRect(rect).left() - formRect.right() - 1, 13);
    }
}

/// A window shown in a language, its tabs enabled as after a good check.
class FormLayoutTest : public ::testing::Test {
protected:
    void open(Language language) {
        window.reset();
        ASSERT_TRUE(translations.install(language));
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->useTranslations(&translations);
        window->tabs()->setEnabled(true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    /// Shows every tab and inner tab in turn and hands `visit` the page in front.
    void forEachPage(const std::function<void(QWidget* page)>& visit) const {
        QTabWidget* tabs = window->tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            auto* inner = tabs->widget(i)->findChild<QTabWidget*>();
            for (int j = 0; j < (inner ? inner->count() : 1); ++j) {
                if (inner)
                    inner->setCurrentIndex(j);
                QCoreApplication::processEvents();
                visit(inner ? inner->widget(j) : tabs->widget(i));
            }
        }
    }
    void resizeBy(QSize extra) const {
        window->resize(window->defaultSize() + extra);
        QCoreApplication::processEvents();
    }
    QRect placeInWindow(const QWidget* widget) const {
        return QRect(widget->mapTo(window.get(), QPoint()), widget->size());
    }

    Translations translations{{QStringLiteral(PICTAVO_TRANSLATIONS_DIR)}};
    ScriptedDialogs dialogs;
    RecordingBrowser browser;
    MemorySettings settings;
    QNetworkAccessManager network;
    std::unique_ptr<Form1> window;
};

/// What of a label's or check box's text does not fit it; empty when all of it shows.
QString cutText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->wordWrap()) {
        // A label that wraps its text needs the height of its lines at its width.
        const int needed = label->heightForWidth(label->width());
        if (!label->text().isEmpty() && needed > label->height())
            return QStringLiteral("\"%1\" needs %2 px in height, has %3")
                .arg(label->text())
                .arg(needed)
                .arg(label->height());
        return {};
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (!label->text().isEmpty() && needed > label->contentsRect().width())
            return QStringLiteral("\"%1\" needs %2 px, has %3")
                .arg(label->text())
                .arg(needed)
                .arg(label->contentsRect().width());
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        if (box->sizeHint().width() > box->width())
            return QStringLiteral("\"%1\" needs %2 px, has %3")
                .arg(box->text())
                .arg(box->sizeHint().width())
                .arg(box->width());
    }
    return {};
}

QString skinSheet() {
    QFile skin(QStringLiteral(PICTAVO_SOURCE_DIR "/resources/1.she"));
    return skin.open(QIODevice::ReadOnly) ? QString::fromUtf8(skin.readAll()) : QString();
}

TEST_F(FormLayoutTest, EveryTextShowsWholeAndTheFormFitsItsWidthInBothLanguages) {
    const QString skin = skinSheet();
    ASSERT_FALSE(skin.isEmpty());
    const struct {
        const char* what;
        Language opened;
        std::optional<Language> switchedTo;
    } languages[] = {{"Chinese", Language::Chinese, {}},
                     {"English", Language::English, {}},
                     {"English after Chinese", Language::Chinese, Language::English}};
    for (const QString& sheet : {QString(), skin}) {
        qApp->setStyleSheet(sheet);
        for (const auto& language : languages) {
            SCOPED_TRACE(testing::Message()
                         << language.what << (sheet.isEmpty() ? ", platform look" : ", skin"));
            open(language.opened);
            if (language.switchedTo) {
                window->chooseLanguage(*language.switchedTo);
                QCoreApplication::sendPostedEvents();
            }
            int texts = 0;
            forEachPage([this, &texts](QWidget* page) {
                // The form fits its width: the preview is not pushed from where its twips say.
                const PreviewBox* preview = qobject_cast<ScreenPage*>(page)->preview();
                EXPECT_EQ(preview->mapTo(window->tabs(), QPoint()), QPoint(448, 32))
                    << page->objectName().toStdString();
                for (const QWidget* widget : page->findChildren<QWidget*>()) {
                    if (!widget->isVisible() || !(qobject_cast<const QLabel*>(widget) ||
                                                  qobject_cast<const QCheckBox*>(widget)))
                        continue;
                    ++texts;
                    const QString cut = cutText(widget);
                    EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();
                }
            });
            // The pages' labels, hints and check boxes.
            EXPECT_GT(texts, 70);
        }
    }
    qApp->setStyleSheet(QString());
}

TEST_F(FormLayoutTest, ALargerWindowWidensTheTextBoxesAndKeepsTheFormLeftOfThePreview) {
    open(Language::English);
    // A text box of every page; boxes for a few digits (coordinates, the name's size, the
    // attachment's size) keep theirs.
    const char* const growing[] = {"Text1",  "Text2",  "Text24", "Text25", "plnr0",
                                   "Text10", "Text23", "Text45", "Text32", "Text57"};
    const QStringList numbers = {QStringLiteral("Text4"), QStringLiteral("Text28"),
                                 QStringLiteral("Text14"), QStringLiteral("Text19")};
    const auto widths = [this](const QStringList& names) {
        QList<int> found;
        for (const QString& name : names) {
            QList<QWidget*> boxes = window->findChildren<QWidget*>(name);
            found << (boxes.isEmpty() ? -1 : boxes.first()->width());
        }
        return found;
    };
    QStringList names;
    for (const char* name : growing)
        names << QString::fromLatin1(name);
    forEachPage([](QWidget*) {}); // every page laid out once
    const QList<int> before = widths(names);
    const QList<int> numberWidths = widths(numbers);

    resizeBy({400, 300});
    int pages = 0;
    forEachPage([this, &pages](QWidget* page) {
        ++pages;
        // The preview, the page's own or the red-packet tab's, and the form beside it.
        const PreviewBox* shown = qobject_cast<ScreenPage*>(page)->preview();
        const QRect preview = placeInWindow(shown);
        EXPECT_GT(preview.height(), 544 + 250);
        EXPECT_TRUE(window->rect().contains(preview));
        for (QWidget* control : page->findChildren<QWidget*>())
            if (control->isVisible() && control != shown && !shown->isAncestorOf(control))
                EXPECT_LT(placeInWindow(control).right(), preview.left())
                    << control->objectName().toStdString();
    });
    EXPECT_EQ(pages, 8);
    const QList<int> grown = widths(names);
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        ASSERT_GT(before[i], 0);
        // 231 of the 400 pixels go to the form; a row's text boxes share them.
        EXPECT_GE(grown[i], before[i] + 40);
    }
    EXPECT_EQ(widths(numbers), numberWidths);

    resizeBy({0, 0});
    forEachPage([](QWidget*) {});
    EXPECT_EQ(widths(names), before);
}

} // namespace
} // namespace pictavo::test
