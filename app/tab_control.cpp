#include "tab_control.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace pictavo {

namespace {

/// Where a control placed on the tab control wants to be, in the control's pixels.
constexpr char kTabControlRect[] = "pictavoTabControlRect";
/// Set on controls that grow with the tab control.
constexpr char kGrowsWithTabControl[] = "pictavoGrowsWithTabControl";

} // namespace

void placeOnTabControl(QWidget* widget, int x, int y, int width, int height) {
    const QRect rect(x / 15, y / 15, width / 15, height / 15);
    widget->setProperty(kTabControlRect, rect);
    widget->setGeometry(rect);
}

void growWithTabControl(QWidget* widget) {
    widget->setProperty(kGrowsWithTabControl, true);
}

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
    for (int i = 0; i < count(); ++i) {
        for (QWidget* child : widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QVariant wanted = child->property(kTabControlRect);
            if (!wanted.isValid())
                continue;
            QRect place = wanted.toRect().translated(-origin);
            if (child->property(kGrowsWithTabControl).toBool())
                place.setSize(grownPictureSize(place.size(), growth_));
            child->setGeometry(place);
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
