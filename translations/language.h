#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>

namespace pictavo {

/// The languages Pictavo speaks. Its texts are written in Chinese; English is a translation.
enum class Language { Chinese, English };

/// What a user of `locale` expects: Chinese for any Chinese locale (simplified or traditional),
/// English for every other.
Language languageForLocale(const QLocale& locale);
/// The language of the user's environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
Language systemLanguage();

/// "zh" or "en", as remembered in the settings.
QString languageCode(Language language);
std::optional<Language> languageFromCode(const QString& code);

/// The folders the program's translations are looked for in: beside the program (the build
/// tree), then the installed translations folder relative to it.
QStringList translationFolders(const QString& programFolder);

/// Loads the program's English translation from the first of `folders` that has it.
bool loadEnglishTranslation(QTranslator& translator, const QStringList& folders);

/// The program's translation, and with `withQtTexts` Qt's own (dialog and button texts), for
/// one language at a time. Chinese, the source language, needs no program translation.
class Translations {
public:
    explicit Translations(QStringList folders, bool withQtTexts = true);

    /// Loads `language` and installs it in the application, replacing the previous one. False
    /// when the program's translation file is missing: the texts then stay Chinese.
    bool install(Language language);
    Language current() const { return current_; }

private:
    bool load(Language language);

    QStringList folders_;
    bool withQtTexts_;
    Language current_ = Language::Chinese;
    QTranslator program_;
    QTranslator qt_;
};

} // namespace pictavo
