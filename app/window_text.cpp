#include "window_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace pictavo::ui {

namespace {

// Must equal the context in the QT_TRANSLATE_NOOP marks: under another one translate() finds no
// entry and returns the source text.
constexpr char kContext[] = "Window";
// Dynamic properties that keep a widget's source texts.
constexpr char kTextSource[] = "pictavoTextSource";
constexpr char kToolTipSource[] = "pictavoToolTipSource";
constexpr char kPlaceholderSource[] = "pictavoPlaceholderSource";
// Stored on the page, not on the tab control, so it follows the page when tab indexes shift.
constexpr char kTabSource[] = "pictavoTabSource";

// An object of none of these types is left unchanged, without an error.
void showText(QObject* object, const QString& shown) {
    if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(shown);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        group->setTitle(shown);
    else if (auto* menu = qobject_cast<QMenu*>(object))
        menu->setTitle(shown);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setText(shown);
}

void remember(QObject* object, const char* property, const char* source) {
    // QByteArray copies the characters, so `source` need not outlive the call.
    object->setProperty(property, QByteArray(source));
}

QString translated(const QObject* object, const char* property) {
    return text(object->property(property).toByteArray().constData());
}

// The checks are independent because one widget can carry several sources, such as a text and a
// tooltip.
void retranslateOne(QObject* object) {
    if (object->property(kTextSource).isValid())
        showText(object, translated(object, kTextSource));
    if (object->property(kToolTipSource).isValid())
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setToolTip(translated(widget, kToolTipSource));
    if (object->property(kPlaceholderSource).isValid())
        if (auto* edit = qobject_cast<QLineEdit*>(object))
            edit->setPlaceholderText(translated(edit, kPlaceholderSource));
    // A page cannot set its own tab label, so the labels are refreshed when the walk reaches the
    // tab control.
    if (auto* tabs = qobject_cast<QTabWidget*>(object))
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i); page->property(kTabSource).isValid())
                tabs->setTabText(i, translated(page, kTabSource));
}

} // namespace

QString controlsShown(const QString& text, bool keepLineBreaks) {
    QString shown;
    shown.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool reorders = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        if ((!control && !reorders) || (c == '\n' && keepLineBreaks))
            shown += QString::fromUcs4(&c, 1);
        else if (c == '\n')
            shown += QLatin1String("\\n");
        else if (c == '\t')
            shown += QLatin1String("\\t");
        else
            shown += (c < 0x80 ? QLatin1String("\\x") : QLatin1String("\\u")) +
                     QString::number(uint(c), 16).toUpper().rightJustified(c < 0x80 ? 2 : 4, u'0');
    }
    return shown;
}

QString text(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

void setText(QWidget* widget, const char* source) {
    remember(widget, kTextSource, source);
    showText(widget, text(source));
}

void setText(QAction* action, const char* source) {
    remember(action, kTextSource, source);
    showText(action, text(source));
}

void setToolTip(QWidget* widget, const char* source) {
    remember(widget, kToolTipSource, source);
    widget->setToolTip(text(source));
}

void setPlaceholder(QWidget* lineEdit, const char* source) {
    remember(lineEdit, kPlaceholderSource, source);
    if (auto* edit = qobject_cast<QLineEdit*>(lineEdit))
        edit->setPlaceholderText(text(source));
}

void setTabText(QTabWidget* tabs, int index, const char* source) {
    // `index` must name an existing tab, since remember() dereferences the page found there.
    remember(tabs->widget(index), kTabSource, source);
    tabs->setTabText(index, text(source));
}

void forgetText(QWidget* widget) {
    // An invalid QVariant removes the dynamic property; tooltip, placeholder and tab sources stay.
    widget->setProperty(kTextSource, QVariant());
}

bool hasTextSource(const QWidget* widget) {
    return widget->property(kTextSource).isValid();
}

void retranslate(QObject* root) {
    // findChildren() descends through all levels but leaves out `root`, which therefore gets its
    // own call.
    retranslateOne(root);
    for (QObject* child : root->findChildren<QObject*>())
        retranslateOne(child);
}

} // namespace pictavo::ui
