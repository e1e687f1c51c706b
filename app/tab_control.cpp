#include "tab_control.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace pictavo {

namespace {

/// Where a control placed on the tab control wants to be, in the control's pixels.
constexpr char kTabControlRect[] = "pictavoTabControlRect";

} // namespace

void placeOnTabControl(QWidget* widget, int x, int y, int width, int height) {
    const QRect rect(x / 15, y / 15, width / 15, height / 15);
    widget->setProperty(kTabControlRect, rect);
    widget->setGeometry(rect);
}

QPoint TabControl::pageOrigin() const {
    // The same rectangle that QTabWidget gives its pages when it lays itself out.
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}

void TabControl::alignPages() {
    ensurePolished();
    tabBar()->ensurePolished();
    const QPoint origin = pageOrigin();
    for (int i = 0; i < count(); ++i) {
        for (QWidget* child : widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QVariant wanted = child->property(kTabControlRect);
            if (wanted.isValid())
                child->setGeometry(wanted.toRect().translated(-origin));
        }
    }
}

void TabControl::showEvent(QShowEvent* event) {
    QTabWidget::showEvent(event);
    alignPages();
}

void TabControl::changeEvent(QEvent* event) {
    QTabWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        alignPages();
}

} // namespace pictavo
