#include "preview_box.h"

#include "window_text.h"
#include <QMouseEvent>
#include <QPainter>

namespace pictavo {

PreviewBox::PreviewBox(QWidget* parent)
    : QWidget(parent), emptyText_(QT_TRANSLATE_NOOP("Window", "生成图片后在此预览")) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PreviewBox::setEmptyText(const char* source) {
    emptyText_ = source;
    update();
}

void PreviewBox::setPicture(const QImage& picture) {
    picture_ = picture;
    scaled_ = QImage();
    update();
}

void PreviewBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (picture_.isNull()) {
        painter.fillRect(area, palette().color(QPalette::Base));
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        if (emptyText_) {
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(area, Qt::AlignCenter, ui::text(emptyText_));
        }
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize target = (QSizeF(area.size()) * ratio).toSize();
    if (scaled_.size() != target) {
        scaled_ = picture_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(area.topLeft(), scaled_);
}

void PreviewBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}

void PreviewBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace pictavo
