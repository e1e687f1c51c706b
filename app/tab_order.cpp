#include "tab_order.h"

#include <QLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace pictavo {

namespace {

bool takesTabFocus(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

/// Direct children in reading order. A control whose top lies above the middle of the row's
/// first control shares its row: a text box beside a taller avatar box or a frame beside a
/// button belong together even when their tops differ by a few pixels.
QList<QWidget*> inReadingOrder(const QWidget* container) {
    QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().top() < b->geometry().top();
    });
    QList<QWidget*> ordered;
    for (qsizetype first = 0; first < children.size();) {
        const QRect lead = children[first]->geometry();
        const int rowEnd = lead.top() + lead.height() / 2;
        qsizetype end = first + 1;
        while (end < children.size() && children[end]->geometry().top() < rowEnd)
            ++end;
        QList<QWidget*> row = children.mid(first, end - first);
        std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        ordered += row;
        first = end;
    }
    return ordered;
}

void collect(QWidget* container, QList<QWidget*>& chain) {
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        chain.append(tabs->tabBar());
        for (int i = 0; i < tabs->count(); ++i)
            collect(tabs->widget(i), chain);
        return;
    }
    for (QWidget* child : inReadingOrder(container)) {
        if (child->isWindow())
            continue;
        if (takesTabFocus(child) && !qobject_cast<QTabWidget*>(child))
            chain.append(child);
        else
            collect(child, chain);
    }
}

/// Lays out `widget` and everything in it now, as showing it would: a widget not shown yet has
/// its layouts' geometry only once it is.
void layOutNow(QWidget* widget) {
    if (QLayout* layout = widget->layout()) {
        if (widget->size().isEmpty() || widget->size() == QSize(100, 30))
            widget->resize(layout->totalSizeHint().expandedTo(layout->totalMinimumSize()));
        layout->activate();
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            layOutNow(child);
}

} // namespace

void orderTabsVisually(QWidget* container) {
    layOutNow(container);
    QList<QWidget*> chain;
    collect(container, chain);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace pictavo
