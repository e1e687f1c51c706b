/*
 * Checks that the window reads fully in English or Chinese, whether it opens in a language or is
 * switched while open. The fixture installs a language before it builds the window and then hands
 * the window the same translations, so that a later switch goes through the window itself. The
 * texts on show are gathered into one ordered list, which the tests either search for Chinese
 * characters or compare whole with another such list. The remaining tests need no window and check
 * how a locale, a stored code or a missing translation settles the language.
 */
#include "form1.h"
#include "language.h"
#include "screen_page.h"
#include "scripted_dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace pictavo::test {
namespace {

/// Every text the window shows the user, each with where it was found. The language menu is
/// left out: it names each language in that language.
QList<QPair<QString, QString>> shownTexts(QWidget& window) {
    QList<QPair<QString, QString>> texts;
    // Empty texts are dropped, and each kept one is paired with "objectName/ClassName", so a
    // failed check tells which widget showed it.
    const auto add = [&texts](const QObject* where, const QString& text) {
        if (!text.isEmpty())
            texts.append({where->objectName() + u'/' + where->metaObject()->className(), text});
    };
    add(&window, window.windowTitle());
    // The search is recursive and takes in hidden widgets, so the pages of unselected tabs are
    // read without opening them. The window itself is not among its own children, hence the
    // separate title above.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->objectName() == u"yuyan")
            continue;
        add(widget, widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group, group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            add(edit, edit->placeholderText());
        // Tab captions belong to the tab widget, not to its pages, so they are read by index.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, tabs->tabText(i));
        // A submenu shows up twice: as a widget of its own and as an action in its parent. The
        // language menu is therefore skipped in both places.
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            add(menu, menu->title());
            for (const QAction* action : menu->actions())
                if (!action->menu() || action->menu()->objectName() != u"yuyan")
                    add(menu, action->text());
        }
    }
    return texts;
}

bool hasChinese(const QString& text) {
    // Besides ideographs this catches CJK punctuation and full-width forms, so a leftover "："
    // (U+FF1A) counts as Chinese even between Latin letters.
    static const QRegularExpression han(
        QStringLiteral("\\p{Han}|[\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]"));
    return text.contains(han);
}

/// A window shown in the language that the test installs; the translations are those built
/// beside the program.
class LanguageTest : public ::testing::Test {
protected:
    // The language is installed first so that the window's texts are already translated while it
    // is being built.
    void open(Language language) {
        ASSERT_TRUE(translations.install(language));
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->useTranslations(&translations);
        window->tabs()->setEnabled(true);
    }
    void switchTo(Language language) {
        window->chooseLanguage(language);
        QCoreApplication::sendPostedEvents(); // the language change reaches the widgets
    }
    ScreenPage* page(const char* id) const { return window->page(QString::fromLatin1(id)); }

    Translations translations{{QStringLiteral(PICTAVO_TRANSLATIONS_DIR)}};
    ScriptedDialogs dialogs;
    RecordingBrowser browser;
    MemorySettings settings;
    QNetworkAccessManager network;
    // Declared last and so destroyed first, while the dialogs, settings, network and translations
    // it was given still exist.
    std::unique_ptr<Form1> window;
};

TEST_F(LanguageTest, EnglishWindowShowsNoChineseOnAnyTabMenuOrStatusPanel) {
    open(Language::English);
    const auto texts = shownTexts(*window);
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GT(texts.size(), 100);
    for (const auto& [where, text] : texts)
        EXPECT_FALSE(hasChinese(text)) << where.toStdString() << ": " << text.toStdString();
}

TEST_F(LanguageTest, SwitchingRetranslatesTheWholeWindowAndBackExactly) {
    open(Language::Chinese);
    const auto chinese = shownTexts(*window);
    switchTo(Language::English);
    const auto switched = shownTexts(*window);
    switchTo(Language::Chinese);
    // The lists are compared pair by pair, place and text, so a text that stayed English or moved
    // to another widget fails here.
    EXPECT_EQ(shownTexts(*window), chinese);

    // Live, the window reads as one opened in English from the start.
    window.reset();
    // The switch back left Chinese installed, so English is installed anew before the second
    // window is built.
    open(Language::English);
    EXPECT_EQ(switched, shownTexts(*window));
}

TEST_F(LanguageTest, EnglishBoxesDialogsAndStatusMessagesAreEnglish) {
    settings.setValue(QStringLiteral("livePreview"), false); // nothing drawn before generate
    open(Language::English);
    window->findChild<QAction*>(QStringLiteral("sm"))->trigger();
    window->findChild<QAction*>(QStringLiteral("zbsm"))->trigger();
    page("wallet")->save(); // nothing generated yet
    // Read now, because generating puts another message into the same panel.
    const QString notGenerated = window->statusPanel(2)->text();
    page("wallet")->generate();
    // An empty answer stands for a cancelled file dialog: the request is still recorded with its
    // title and filters, and the panel keeps "Picture generated."
    dialogs.fileAnswers << QString();
    page("wallet")->save();

    ASSERT_EQ(dialogs.boxes.size(), 2);
    for (const auto& box : dialogs.boxes) {
        EXPECT_EQ(box.title, QStringLiteral("Korvane Software"));
        EXPECT_FALSE(hasChinese(box.text)) << box.text.toStdString();
    }
    EXPECT_EQ(notGenerated, QStringLiteral("Generate the picture first."));
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("Picture generated."));
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("Save Picture As"));
    EXPECT_FALSE(hasChinese(dialogs.fileRequests[0].filters));
}

TEST_F(LanguageTest, StatusLineTellsTheNewLanguageAndTheMenuTicksIt) {
    open(Language::Chinese);
    // Puts a different message into the panel, so the language message below must come from the
    // switch.
    page("wallet")->generate();
    switchTo(Language::English);
    EXPECT_EQ(window->language(), Language::English);
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("Language: English"));
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("yuyanEn"))->isChecked());
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("yuyanZh"))->isChecked());
    switchTo(Language::Chinese);
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("界面语言：中文"));
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("yuyanZh"))->isChecked());
}

TEST_F(LanguageTest, ChoiceIsRememberedAndOpensTheNextWindow) {
    EXPECT_EQ(Form1::startLanguage(settings), systemLanguage()); // nothing chosen yet
    open(Language::Chinese);
    switchTo(Language::English);
    EXPECT_EQ(settings.value(QStringLiteral("language")), QStringLiteral("en"));
    EXPECT_EQ(Form1::startLanguage(settings), Language::English);
    switchTo(Language::Chinese);
    EXPECT_EQ(Form1::startLanguage(settings), Language::Chinese);

    // A stored code that names no known language counts as no choice, and the system's language is
    // used again.
    settings.setValue(QStringLiteral("language"), QStringLiteral("klingon"));
    EXPECT_EQ(Form1::startLanguage(settings), systemLanguage());
}

TEST_F(LanguageTest, QtsOwnButtonsFollowTheLanguage) {
    // Looks the text up anew at each call, so it follows whichever translation is installed at
    // that moment.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ASSERT_TRUE(translations.install(Language::Chinese));
    EXPECT_EQ(cancel(), QStringLiteral("取消"));
    ASSERT_TRUE(translations.install(Language::English));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

// The language part of the locale decides, not the region or script: zh_TW gives Chinese just as
// zh_CN does, while ja_JP gives English.
TEST(Languages, FollowTheLocaleChineseForEveryChineseOne) {
    const struct {
        const char* locale;
        Language expected;
    } cases[] = {
        {"zh_CN", Language::Chinese}, {"zh_TW", Language::Chinese}, {"zh_HK", Language::Chinese},
        {"zh_SG", Language::Chinese}, {"en_US", Language::English}, {"en_GB", Language::English},
        {"de_DE", Language::English}, {"ja_JP", Language::English}, {"C", Language::English}};
    for (const auto& c : cases)
        EXPECT_EQ(languageForLocale(QLocale(QString::fromLatin1(c.locale))), c.expected)
            << c.locale;
}

TEST(Languages, CodesReadBackAndUnknownOnesAreRefused) {
    for (Language language : {Language::Chinese, Language::English})
        EXPECT_EQ(languageFromCode(languageCode(language)), language);
    // Codes must match exactly: "ZH" fails on its case, "zh_CN" is a locale name, and the empty
    // string is refused rather than taken as a default.
    for (const char* code : {"", "fr", "ZH", "zh_CN"})
        EXPECT_EQ(languageFromCode(QString::fromLatin1(code)), std::nullopt) << code;
}

TEST(Languages, MissingTranslationLeavesTheSourceLanguage) {
    Translations nowhere{{QStringLiteral("/nonexistent")}, false};
    EXPECT_FALSE(nowhere.install(Language::English));
    EXPECT_EQ(nowhere.current(), Language::Chinese);
    // The lookup key is itself the Chinese text and is returned when no translation is found, so a
    // failed install still leaves readable Chinese.
    EXPECT_EQ(QCoreApplication::translate("Window", "生成图片"), QStringLiteral("生成图片"));
}

} // namespace
} // namespace pictavo::test
