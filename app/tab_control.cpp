#include "tab_control.h"

#include "page_layout.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QWidget>

namespace pictavo {

QSize grownPictureSize(QSize base, QSize extra) {
    const QSize room = base + extra.expandedTo(QSize(0, 0));
    // The tallest 450 : 800 size that fits the room.
    QSize grown(room.height() * 450 / 800, room.height());
    if (grown.width() > room.width())
        grown = QSize(room.width(), room.width() * 800 / 450);
    return grown.width() > base.width() && grown.height() > base.height() ? grown : base;
}

void TabControl::setGrowth(QSize extra) {
    if (extra == growth_)
        return;
    growth_ = extra;
    alignPages();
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
    for (int i = 0; i < count(); ++i)
        if (auto* page = dynamic_cast<PageLayout*>(widget(i)->layout()))
            page->setFrame(origin, growth_);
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
