#pragma once

#include <QString>
#include <QtGlobal>

class QAction;
class QObject;
class QTabWidget;
class QWidget;

namespace pictavo::ui {

// The window's texts are written in Chinese, marked QT_TRANSLATE_NOOP("Window", ...), and shown
// in the current language. A text set through these functions stays with its widget as its
// source, so that retranslate() shows the whole window in a new language without rebuilding it
// (and without touching what the user typed).

/// A window text in the current language.
QString text(const char* source);

/// `text` with its control characters and the characters that reorder text on screen shown as
/// \t, \n, \xNN or \uNNNN, so that a file name or a text from a file can neither break a message
/// nor disguise it. `keepLineBreaks`: the text's line breaks are its own (a box of several
/// lines).
QString controlsShown(const QString& text, bool keepLineBreaks = false);

/// The text of a label, button or check box, the title of a group box or menu.
void setText(QWidget* widget, const char* source);
void setText(QAction* action, const char* source);
void setToolTip(QWidget* widget, const char* source);
void setPlaceholder(QWidget* lineEdit, const char* source);
void setTabText(QTabWidget* tabs, int index, const char* source);

/// Forgets `widget`'s text source: the text set next stays as it is through retranslate().
void forgetText(QWidget* widget);
/// Whether `widget`'s text was set through setText() (and not forgotten since).
bool hasTextSource(const QWidget* widget);

/// Shows every text set through these functions under `root` (itself included) in the current
/// language.
void retranslate(QObject* root);

} // namespace pictavo::ui
