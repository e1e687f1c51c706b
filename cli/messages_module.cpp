// The command line's translations, read through Qt. Loaded by pictavo-cli only when it shows a
// text, so that the program itself needs no Qt.

#include "language.h"

#include <QString>
#include <QTranslator>
#include <map>
#include <mutex>
#include <string>

extern "C" __attribute__((visibility("default"))) const char*
pictavo_translate(const char* programFolder, const char* context, const char* source) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    static QTranslator* translator = [programFolder]() -> QTranslator* {
        if (pictavo::systemLanguage() == pictavo::Language::Chinese)
            return nullptr;
        auto* loaded = new QTranslator;
        if (pictavo::loadEnglishTranslation(
                *loaded, pictavo::translationFolders(QString::fromLocal8Bit(programFolder))))
            return loaded;
        delete loaded;
        return nullptr;
    }();
    if (!translator)
        return nullptr;
    // Handed out pointers stay valid: the map's nodes never move.
    static std::map<std::string, std::string> shown;
    const std::string key = std::string(context) + '\x1f' + source;
    auto found = shown.find(key);
    if (found == shown.end()) {
        const QString translated = translator->translate(context, source);
        if (translated.isEmpty())
            return nullptr;
        found = shown.emplace(key, translated.toStdString()).first;
    }
    return found->second.c_str();
}
