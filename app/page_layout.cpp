#include "page_layout.h"

#include "tab_control.h"

#include <QWidget>
#include <algorithm>
#include <utility>

namespace pictavo {

namespace {

QRect fromTwips(const QRect& twips) {
    return QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
}

} // namespace

PageLayout::PageLayout(QWidget* page) : QLayout(page) {
    setContentsMargins(0, 0, 0, 0);
}

PageLayout::~PageLayout() {
    delete form_;
    delete picture_;
}

void PageLayout::setForm(QLayout* form, QPoint topLeft, int width) {
    addChildLayout(form);
    delete std::exchange(form_, form);
    formPlace_ = topLeft;
    formOnTabControl_ = false;
    formWidth_ = width;
    formHeight_ = 0;
    invalidate();
}

void PageLayout::setFormInTwips(QLayout* form, QPoint twips, int widthTwips) {
    setForm(form, twips / 15, widthTwips / 15);
    formOnTabControl_ = true;
}

void PageLayout::setForm(QWidget* form, QRect twips) {
    addChildWidget(form);
    delete std::exchange(form_, new QWidgetItem(form));
    const QRect place = fromTwips(twips);
    formPlace_ = place.topLeft();
    formOnTabControl_ = true;
    formWidth_ = place.width();
    formHeight_ = place.height();
    invalidate();
}

void PageLayout::setPicture(QWidget* picture, QRect twips) {
    addChildWidget(picture);
    delete std::exchange(picture_, new QWidgetItem(picture));
    pictureTwips_ = twips;
    invalidate();
}

void PageLayout::setFrame(QPoint pageOrigin, QSize growth) {
    if (pageOrigin == origin_ && growth == growth_)
        return;
    origin_ = pageOrigin;
    growth_ = growth;
    invalidate();
}

QRect PageLayout::pictureBase() const {
    return fromTwips(pictureTwips_).translated(-origin_);
}

QPoint PageLayout::formTopLeft() const {
    return formOnTabControl_ ? formPlace_ - origin_ : formPlace_;
}

QRect PageLayout::pictureRect(const QRect& page) const {
    const QRect base = pictureBase();
    const QSize grown = grownPictureSize(base.size(), growth_);
    // What the picture does not take of the width goes to the form, left of it.
    const int formRoom = std::max(0, growth_.width() - (grown.width() - base.width()));
    int left = base.left() + formRoom;
    // A form that needs more than its width (a long translation) pushes the picture along.
    if (form_) {
        const int gap = base.left() - (formTopLeft().x() + formWidth_);
        left = std::max(left, formTopLeft().x() + form_->minimumSize().width() + gap);
    }
    return QRect(page.topLeft() + QPoint(left, base.top()), grown);
}

QRect PageLayout::formRect(const QRect& page) const {
    const QPoint topLeft = page.topLeft() + formTopLeft();
    const int gap = pictureBase().left() - (formTopLeft().x() + formWidth_);
    const int right = picture_ ? pictureRect(page).left() - gap : topLeft.x() + formWidth_;
    const int bottom = formHeight_ > 0
                           ? topLeft.y() + formHeight_ + std::max(0, growth_.height()) - 1
                           : page.bottom();
    return QRect(topLeft, QPoint(right - 1, bottom));
}

void PageLayout::addItem(QLayoutItem* item) {
    // Items come through setForm and setPicture only.
    delete item;
}

QLayoutItem* PageLayout::itemAt(int index) const {
    QLayoutItem* items[] = {form_, picture_};
    int seen = 0;
    for (QLayoutItem* item : items)
        if (item && seen++ == index)
            return item;
    return nullptr;
}

QLayoutItem* PageLayout::takeAt(int index) {
    QLayoutItem* item = itemAt(index);
    if (item == form_)
        form_ = nullptr;
    else if (item == picture_)
        picture_ = nullptr;
    return item;
}

int PageLayout::count() const {
    return (form_ ? 1 : 0) + (picture_ ? 1 : 0);
}

QSize PageLayout::minimumSize() const {
    const QPoint form = formTopLeft();
    const QSize formMinimum = form_ ? form_->minimumSize() : QSize();
    QSize size(form.x() + std::max(formWidth_, formMinimum.width()),
               form.y() + formMinimum.height());
    // The picture at its form size: what the window gains on that is room, not need.
    if (picture_) {
        const QRect picture = pictureBase();
        const int gap = picture.left() - (form.x() + formWidth_);
        size = size.expandedTo(
            QSize(form.x() + std::max(formWidth_, formMinimum.width()) + gap + picture.width(),
                  picture.bottom() + 1));
    }
    return size;
}

QSize PageLayout::sizeHint() const {
    return minimumSize();
}

void PageLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (form_)
        form_->setGeometry(formRect(rect));
    if (picture_)
        picture_->setGeometry(pictureRect(rect));
}

} // namespace pictavo
