#pragma once

// The command line's own texts are written in Chinese, marked QT_TRANSLATE_NOOP("Cli", ...),
// and shown in the user's language through Qt's translations. The program itself stays free of
// Qt, so that a codec command starts lean: the translations are read by a small module, loaded
// only when a text is first shown. A command that succeeds quietly never loads it.

#include <initializer_list>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace pictavo::cli {

/// `source`, a "Cli" text, in the user's language; the source itself when no translation is
/// found.
std::string localized(const char* source);

/// `pattern` with %1, %2 ... replaced by `values` in turn, as QString::arg would.
std::string arg(std::string pattern, std::initializer_list<std::string_view> values);

/// Prints "pictavo-cli COMMAND: TEXT" and a line break on stderr, the names in `text` shown as
/// terminalText() shows them.
void printProblem(std::string_view command, std::string_view text);

/// The folder the program's modules and translations are looked for in: the running program's
/// own, unless set here first (tests run the commands inside another program).
std::string programFolder();
void setProgramFolder(std::string folder);

/// Loads a module of the program from `programFolder()` or from its installed library folder;
/// null with `error` set when there is none that loads.
void* openModule(const std::string& fileName, std::string& error);

} // namespace pictavo::cli
