/*
 * Chooses between Chinese and English and switches the application's translators to match. A
 * locale or a stored code is mapped to a Language, and install() then loads the files and
 * registers them with QCoreApplication. Chinese is both the source language and the fallback, so a
 * failed English load ends in the Chinese state.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace pictavo {

namespace {

const QString kProgramFileName = QStringLiteral("pictavo");

} // namespace

Language languageForLocale(const QLocale& locale) {
    return locale.language() == QLocale::Chinese ? Language::Chinese : Language::English;
}

Language systemLanguage() {
    // uiLanguages() follows LANGUAGE and LC_MESSAGES, which the plain locale does not.
    const QStringList wanted = QLocale::system().uiLanguages();
    // Only the first preference counts: French followed by Chinese gives English.
    return languageForLocale(wanted.isEmpty() ? QLocale::system() : QLocale(wanted.first()));
}

QString languageCode(Language language) {
    return language == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

// The match is exact, so "zh_CN" or "ZH" gives nullopt.
std::optional<Language> languageFromCode(const QString& code) {
    if (code == u"zh")
        return Language::Chinese;
    if (code == u"en")
        return Language::English;
    return std::nullopt;
}

QStringList translationFolders(const QString& programFolder) {
    // The macro must be a string literal, as it is joined to "/" at compile time.
    return {programFolder, programFolder + QStringLiteral("/" PICTAVO_RELATIVE_TRANSLATIONS_DIR)};
}

Translations::Translations(QStringList folders, bool withQtTexts)
    : folders_(std::move(folders)), withQtTexts_(withQtTexts) {}

bool loadEnglishTranslation(QTranslator& translator, const QStringList& folders) {
    for (const QString& folder : folders)
        if (translator.load(QLocale(QLocale::English), kProgramFileName, QStringLiteral("_"),
                            folder))
            return true;
    return false;
}

bool Translations::load(Language language) {
    if (language == Language::Chinese)
        return true; // the source texts show: nothing to load
    return loadEnglishTranslation(program_, folders_);
}

bool Translations::install(Language language) {
    // Both translators come out first, so neither language inherits texts from the other and
    // loading never changes an installed translator.
    QCoreApplication::removeTranslator(&program_);
    QCoreApplication::removeTranslator(&qt_);
    const bool loaded = load(language);
    // If English fails to load, this becomes Chinese, so the Qt block below still runs while the
    // function returns false.
    current_ = loaded ? language : Language::Chinese;
    if (loaded && language == Language::English)
        QCoreApplication::installTranslator(&program_);
    // Qt's own texts are English without a translation.
    if (withQtTexts_ && current_ == Language::Chinese) {
        // A Chinese locale's own variant (zh_TW has Qt texts of its own), else mainland's.
        const QLocale system = QLocale::system();
        const QLocale chinese = languageForLocale(system) == Language::Chinese
                                    ? system
                                    : QLocale(QLocale::Chinese, QLocale::China);
        // A missing Qt file does not change the result, which reports on the program's own texts.
        if (qt_.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qt_);
    }
    return loaded;
}

} // namespace pictavo
