#include "preview_box.h"

#include "picture_loader.h"
#include "window_text.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace pictavo {

namespace {

const QColor kHoverColor(0, 120, 215);
const QColor kSelectedColor(255, 140, 0);
const QColor kGuideColor(230, 0, 140);

QPoint wholeTwips(QPointF twips) {
    return {static_cast<int>(std::lround(twips.x())), static_cast<int>(std::lround(twips.y()))};
}

/// The shift that brings the nearest of `edges` onto one of `targets`, with where it lands;
/// none when none comes within `reach`.
std::optional<std::pair<double, double>> nearestSnap(const std::array<double, 3>& edges,
                                                     const QList<std::array<double, 3>>& targets,
                                                     double reach) {
    std::optional<std::pair<double, double>> best;
    for (const auto& target : targets)
        for (double to : target)
            for (double edge : edges)
                if (const double shift = to - edge;
                    std::abs(shift) <= reach && (!best || std::abs(shift) < std::abs(best->first)))
                    best = std::pair(shift, to);
    return best;
}

/// A text box that ends its own editing: Return takes the text (Shift+Return starts a new line
/// where the text has lines), Escape drops it, and losing the focus to anything but its own menu
/// takes it too.
template <class Edit> class InPlaceEditor : public Edit {
public:
    InPlaceEditor(QWidget* parent, std::function<void(bool commit)> done)
        : Edit(parent), done_(std::move(done)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        constexpr bool hasLines = std::is_base_of_v<QPlainTextEdit, Edit>;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if constexpr (hasLines) {
                if (event->modifiers() & Qt::ShiftModifier) {
                    this->insertPlainText(QStringLiteral("\n"));
                    return;
                }
            }
            done_(true);
            return;
        case Qt::Key_Escape:
            done_(false);
            return;
        default:
            Edit::keyPressEvent(event);
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        Edit::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason &&
            event->reason() != Qt::ActiveWindowFocusReason)
            done_(true);
    }

private:
    std::function<void(bool commit)> done_;
};

} // namespace

QString PreviewBox::editedText() const {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor_))
        return line->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(editor_))
        return lines->toPlainText();
    return {};
}

PreviewBox::PreviewBox(QWidget* parent)
    : QWidget(parent), emptyText_(QT_TRANSLATE_NOOP("Window", "生成图片后在此预览")) {
    // Every paint covers the whole box, so what lies behind it need not be painted first: a
    // redraw of the preview repaints neither the group box around it nor its style's frame.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// Only the pointer is kept, so the text must outlive the box, as a string literal does.
void PreviewBox::setEmptyText(const char* source) {
    emptyText_ = source;
    update();
}

void PreviewBox::setPicture(const QImage& picture) {
    setPicture(picture, {});
}

void PreviewBox::setPicture(const QImage& picture, const QList<LayoutItem>& layout) {
    // Shown fitted to the box, so scaled: a palette picture in full colour.
    picture_ = scalablePicture(picture);
    layout_ = picture.isNull() ? QList<LayoutItem>() : layout;
    shown_ = QImage();
    outOfDate_ = false;
    if (hovered_ >= layout_.size() || (hovered_ >= 0 && !layout_[hovered_].movable()))
        setHovered(-1);
    if (!selected_.isEmpty() && itemIndex(selected_) < 0)
        selected_.clear();
    if (editor_ && itemIndex(editedItem_) < 0)
        closeEditor(false);
    const bool editable = !layout_.isEmpty();
    setMouseTracking(editable);
    if (editable)
        setFocusPolicy(Qt::ClickFocus);
    updateScrollBars();
    placeEditor();
    update();
    emit pictureChanged();
}

void PreviewBox::setSource(QObject* source) {
    if (source != source_ && editor_)
        closeEditor(true);
    source_ = source;
}

void PreviewBox::setOutOfDate(bool outOfDate) {
    if (outOfDate_ == outOfDate)
        return;
    outOfDate_ = outOfDate;
    update();
}

void PreviewBox::setZoom(Zoom zoom) {
    if (!zoomable_ || zoom_ == zoom)
        return;
    // Keep the picture point at the middle of the box where it is.
    const QPointF middle = toPicture(QPointF(width() / 2.0, height() / 2.0));
    zoom_ = zoom;
    shown_ = QImage();
    updateScrollBars();
    if (horizontal_ && zoom_ != Zoom::Fit) {
        const QPointF at = fromPicture(middle) - QPointF(width() / 2.0, height() / 2.0);
        horizontal_->setValue(horizontal_->value() + static_cast<int>(std::lround(at.x())));
        vertical_->setValue(vertical_->value() + static_cast<int>(std::lround(at.y())));
    }
    placeEditor();
    update();
}

void PreviewBox::zoomIn() {
    setZoom(zoom_ == Zoom::Fit ? Zoom::Actual : Zoom::Double);
}

void PreviewBox::zoomOut() {
    setZoom(zoom_ == Zoom::Double ? Zoom::Actual : Zoom::Fit);
}

// The name is not checked against the layout: one that no item has draws no outline, and the next
// setPicture() drops it.
void PreviewBox::selectItem(const QString& name) {
    if (selected_ == name)
        return;
    selected_ = name;
    update();
}

QPointF PreviewBox::scale() const {
    if (picture_.isNull())
        return {1, 1};
    const qreal ratio = devicePixelRatioF();
    switch (zoom_) {
    case Zoom::Actual:
        return {1 / ratio, 1 / ratio};
    case Zoom::Double:
        return {2 / ratio, 2 / ratio};
    case Zoom::Fit:
        break;
    }
    // A page longer than a screen keeps its proportion, its whole height in the box.
    if (qint64(picture_.height()) * kCanvasWidthPx > qint64(picture_.width()) * kCanvasHeightPx) {
        const qreal s = qreal(height()) / picture_.height();
        return {s, s};
    }
    return {qreal(width()) / picture_.width(), qreal(height()) / picture_.height()};
}

QSizeF PreviewBox::shownSize() const {
    const QPointF s = scale();
    return {picture_.width() * s.x(), picture_.height() * s.y()};
}

QPoint PreviewBox::scrollOffset() const {
    if (!horizontal_ || zoom_ == Zoom::Fit)
        return {};
    return {horizontal_->value(), vertical_->value()};
}

// A picture shown 300 wide in a box of 400 starts at 50; a larger one starts at 0, less the scroll
// offset.
QPointF PreviewBox::fromPicture(QPointF picturePoint) const {
    const QPointF s = scale();
    const QSizeF shown = shownSize();
    // A picture smaller than the box sits in its middle.
    const QPointF origin(std::max(0.0, (width() - shown.width()) / 2),
                         std::max(0.0, (height() - shown.height()) / 2));
    return origin - QPointF(scrollOffset()) +
           QPointF(picturePoint.x() * s.x(), picturePoint.y() * s.y());
}

// Takes the origin from fromPicture(), which already holds centring and scrolling, so the two stay
// exact opposites.
QPointF PreviewBox::toPicture(QPointF widgetPoint) const {
    const QPointF s = scale();
    const QPointF origin = fromPicture({0, 0});
    return {(widgetPoint.x() - origin.x()) / s.x(), (widgetPoint.y() - origin.y()) / s.y()};
}

QRectF PreviewBox::widgetBox(const LayoutItem& item) const {
    const QRectF box = item.pixelBox();
    return QRectF(fromPicture(box.topLeft()), fromPicture(box.bottomRight()));
}

int PreviewBox::itemIndex(const QString& name) const {
    // No name is no item: unnamed pieces (a page's backdrop, a panel's corners) are never chosen.
    if (name.isEmpty())
        return -1;
    for (qsizetype i = 0; i < layout_.size(); ++i)
        if (layout_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Unnamed items are passed over because an empty name stands for "no item" in the press and drag
// state.
int PreviewBox::movableItemAt(QPointF widgetPoint) const {
    const QPointF at = toPicture(widgetPoint);
    // Later items are drawn over earlier ones.
    for (qsizetype i = layout_.size() - 1; i >= 0; --i)
        if (layout_[i].movable() && !layout_[i].name.isEmpty() &&
            layout_[i].pixelBox().contains(at))
            return static_cast<int>(i);
    return -1;
}

int PreviewBox::textItemAt(QPointF widgetPoint) const {
    const QPointF at = toPicture(widgetPoint);
    for (qsizetype i = layout_.size() - 1; i >= 0; --i)
        if (layout_[i].kind == LayoutItem::Kind::Text && !layout_[i].name.isEmpty() &&
            layout_[i].pixelBox().contains(at))
            return static_cast<int>(i);
    return -1;
}

bool PreviewBox::editText(const QString& item, const QString& text, Lines lines) {
    const int index = itemIndex(item);
    if (index < 0 || layout_[index].kind != LayoutItem::Kind::Text)
        return false;
    if (editor_)
        closeEditor(true);
    editedItem_ = item;
    const auto done = [this](bool commit) { closeEditor(commit); };
    if (lines == Lines::Many) {
        auto* editor = new InPlaceEditor<QPlainTextEdit>(this, done);
        editor->setFrameShape(QFrame::NoFrame);
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->document()->setDocumentMargin(0);
        editor->setPlainText(text);
        editor->selectAll();
        connect(editor, &QPlainTextEdit::textChanged, this, [this] { placeEditor(); });
        editor_ = editor;
    } else {
        auto* editor = new InPlaceEditor<QLineEdit>(this, done);
        editor->setFrame(false);
        editor->setTextMargins(0, 0, 0, 0);
        editor->setText(text);
        editor->selectAll();
        connect(editor, &QLineEdit::textChanged, this, [this] { placeEditor(); });
        editor_ = editor;
    }
    QWidget* editor = editor_;
    editor->setObjectName(QStringLiteral("inPlaceEditor"));
    placeEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    update();
    return true;
}

void PreviewBox::placeEditor() {
    if (!editor_)
        return;
    const int index = itemIndex(editedItem_);
    if (index < 0)
        return;
    const LayoutItem& item = layout_[index];
    const QPointF s = scale();
    // The item's font as the picture is shown: its canvas pixels times the zoom.
    QFont font = item.font.family().isEmpty() ? this->font() : item.font;
    if (item.font.pointSizeF() > 0)
        font.setPointSizeF(item.font.pointSizeF() * 96.0 / logicalDpiY() * s.y());
    editor_->setFont(font);
    QPalette colours = editor_->palette();
    const QColor ink = item.color.isValid() ? item.color : palette().color(QPalette::Text);
    colours.setColor(QPalette::Text, ink);
    // The picture's own colour just left of the text, so the editor sits in the picture.
    const QRectF box = item.pixelBox();
    const QPoint behind(std::clamp(int(box.left()) - 2, 0, std::max(0, picture_.width() - 1)),
                        std::clamp(int(box.center().y()), 0, std::max(0, picture_.height() - 1)));
    if (!picture_.isNull())
        colours.setColor(QPalette::Base, picture_.pixelColor(behind));
    editor_->setPalette(colours);
    // A skin's rules for text boxes would win over the palette: the editor has rules of its own.
    editor_->setStyleSheet(
        QStringLiteral("QLineEdit, QPlainTextEdit { color: %1; background: %2;"
                       " border: 1px solid %3; border-radius: 0; padding: 0 1px; }")
            .arg(ink.name(QColor::HexArgb), colours.color(QPalette::Base).name(QColor::HexArgb),
                 kSelectedColor.name()));

    const QRectF shown = widgetBox(item);
    const QFontMetrics metrics(font);
    const bool single = qobject_cast<QLineEdit*>(editor_) != nullptr;
    // The frame and the padding, and the couple of pixels a line edit keeps before its text:
    // the text starts where the item's does.
    const int innerMargin = single ? 4 : 2;
    const QStringList typed = editedText().split(u'\n');
    int widest = 0;
    for (const QString& line : typed)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int textHeight =
        single ? metrics.height() + 2 : int(typed.size()) * metrics.lineSpacing() + 2 * innerMargin;
    const int height = std::max(int(std::ceil(shown.height())), textHeight);
    const int width = std::max(int(std::ceil(shown.width())), widest) +
                      metrics.averageCharWidth() * 2 + 2 * innerMargin;
    // One line sits on the item's middle; lines start at its top.
    const int top = single ? int(std::lround(shown.center().y() - height / 2.0))
                           : int(std::floor(shown.top())) - innerMargin;
    editor_->setGeometry(int(std::floor(shown.left())) - innerMargin, top, width, height);
}

void PreviewBox::commitTextEdit() {
    closeEditor(true);
}

void PreviewBox::cancelTextEdit() {
    closeEditor(false);
}

void PreviewBox::closeEditor(bool commit) {
    if (!editor_)
        return;
    // Hiding it takes its focus, which would close it again.
    const QString text = editedText();
    QWidget* editor = std::exchange(editor_, nullptr);
    const QString item = std::exchange(editedItem_, {});
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    update();
    if (commit)
        emit textCommitted(item, text);
}

void PreviewBox::updateScrollBars() {
    if (!zoomable_)
        return;
    if (!horizontal_) {
        horizontal_ = new QScrollBar(Qt::Horizontal, this);
        vertical_ = new QScrollBar(Qt::Vertical, this);
        for (QScrollBar* bar : {horizontal_, vertical_})
            connect(bar, &QScrollBar::valueChanged, this, [this] {
                placeEditor();
                update();
            });
    }
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSizeF shown = picture_.isNull() ? QSizeF() : shownSize();
    const bool zoomed = zoom_ != Zoom::Fit && !picture_.isNull();
    const int overX = zoomed ? static_cast<int>(std::ceil(shown.width())) - width() + extent : 0;
    const int overY = zoomed ? static_cast<int>(std::ceil(shown.height())) - height() + extent : 0;
    horizontal_->setRange(0, std::max(0, overX));
    horizontal_->setPageStep(width());
    horizontal_->setSingleStep(20);
    vertical_->setRange(0, std::max(0, overY));
    vertical_->setPageStep(height());
    vertical_->setSingleStep(20);
    horizontal_->setGeometry(0, height() - extent, width() - extent, extent);
    vertical_->setGeometry(width() - extent, 0, extent, height() - extent);
    horizontal_->setVisible(overX > 0);
    vertical_->setVisible(overY > 0);
}

void PreviewBox::resizeEvent(QResizeEvent* event) {
    updateScrollBars();
    placeEditor();
    QWidget::resizeEvent(event);
}

const QImage& PreviewBox::shownPicture() {
    const qreal ratio = devicePixelRatioF();
    QSize target;
    switch (zoom_) {
    case Zoom::Fit:
        target = (shownSize() * ratio).toSize();
        break;
    case Zoom::Actual:
        target = picture_.size();
        break;
    case Zoom::Double:
        target = picture_.size() * 2;
        break;
    }
    // A fitted picture is shrunk again only where the picture changed.
    if (zoom_ == Zoom::Fit && target != picture_.size())
        if (const QImage& fitted = fitted_.fitted(picture_, target, ratio); !fitted.isNull())
            return fitted;
    if (shown_.size() != target || !qFuzzyCompare(shown_.devicePixelRatio(), ratio)) {
        // Fitted pictures are smoothed; zoomed ones keep every pixel sharp.
        if (target == picture_.size())
            shown_ = picture_;
        else
            shown_ = picture_.scaled(target, Qt::IgnoreAspectRatio,
                                     zoom_ == Zoom::Fit ? Qt::SmoothTransformation
                                                        : Qt::FastTransformation);
        shown_.setDevicePixelRatio(ratio);
    }
    return shown_;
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
        paintFocusMark(painter);
        return;
    }
    const QImage& shown = shownPicture();
    const QPointF origin = fromPicture({0, 0});
    // A fitted picture covers the box but for a rounded-off device pixel at some scales.
    if (zoom_ != Zoom::Fit || !QRectF(origin, shown.deviceIndependentSize()).contains(area))
        painter.fillRect(area, palette().color(QPalette::Dark));
    painter.drawImage(origin, shown);

    if (outOfDate_) {
        painter.fillRect(area, QColor(255, 255, 255, 150));
        const QString note = ui::text(QT_TRANSLATE_NOOP("Window", "预览未更新"));
        const QRect noteBox(area.left() + 8, area.top() + 8, area.width() - 16,
                            painter.fontMetrics().height() + 8);
        painter.fillRect(noteBox, QColor(200, 60, 40, 220));
        painter.setPen(Qt::white);
        painter.drawText(noteBox, Qt::AlignCenter, note);
    }

    if (const int selected = itemIndex(selected_); selected >= 0) {
        painter.setPen(QPen(kSelectedColor, 2));
        painter.drawRect(widgetBox(layout_[selected]));
    }
    if (hovered_ >= 0 && hovered_ < layout_.size() && layout_[hovered_].name != selected_) {
        painter.setPen(QPen(kHoverColor, 1, Qt::DashLine));
        painter.drawRect(widgetBox(layout_[hovered_]));
    }
    painter.setPen(QPen(kGuideColor, 1));
    const QPointF far = fromPicture(QPointF(picture_.width(), picture_.height()));
    if (guides_.x) {
        const double x = fromPicture({*guides_.x / kTwipsPerPixel, 0}).x();
        painter.drawLine(QPointF(x, origin.y()), QPointF(x, far.y()));
    }
    if (guides_.y) {
        const double y = fromPicture({0, *guides_.y / kTwipsPerPixel}).y();
        painter.drawLine(QPointF(origin.x(), y), QPointF(far.x(), y));
    }
    paintFocusMark(painter);
}

void PreviewBox::paintFocusMark(QPainter& painter) const {
    if (!hasFocus())
        return;
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void PreviewBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PreviewBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Runs on every mouse move over an editable picture, so an unchanged index must return without a
// repaint.
void PreviewBox::setHovered(int index) {
    if (hovered_ == index)
        return;
    hovered_ = index;
    if (index >= 0)
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
    update();
}

void PreviewBox::mousePressEvent(QMouseEvent* event) {
    // A click beside the editor takes what was typed, as leaving it would.
    if (editor_)
        commitTextEdit();
    if (event->button() == Qt::LeftButton && !layout_.isEmpty()) {
        const int index = movableItemAt(event->position());
        pressed_ = index >= 0 ? layout_[index].name : QString();
        pressAt_ = toPicture(event->position());
        moved_ = false;
        selectItem(pressed_);
        setFocus(Qt::MouseFocusReason);
        const QPointF at = toPicture(event->position());
        for (qsizetype i = layout_.size() - 1; i >= 0; --i)
            if (!layout_[i].fields.isEmpty() && layout_[i].pixelBox().contains(at)) {
                emit itemPressed(layout_[i].fields);
                break;
            }
    }
    QWidget::mousePressEvent(event);
}

void PreviewBox::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && !pressed_.isEmpty()) {
        const QPointF offset = (toPicture(event->position()) - pressAt_) * kTwipsPerPixel;
        if (!moved_) {
            const QPointF widgetOffset = event->position() - fromPicture(pressAt_);
            if (widgetOffset.manhattanLength() < QApplication::startDragDistance())
                return;
            moved_ = true;
            dragged_ = pressed_;
            if (const int index = itemIndex(dragged_); index >= 0)
                collectSnapTargets(layout_[index]);
            emit dragStarted(dragged_);
        }
        const Guides before = guides_;
        QPointF to = offset;
        if (event->modifiers() & Qt::AltModifier)
            guides_ = {};
        else
            to = snapped(offset);
        if (guides_ != before)
            update();
        emit dragMoved(dragged_, wholeTwips(to));
        return;
    }
    if (!layout_.isEmpty())
        setHovered(movableItemAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void PreviewBox::collectSnapTargets(const LayoutItem& dragged) {
    dragStart_ = dragged.twips;
    const QRectF picture(0, 0, picture_.width() * kTwipsPerPixel,
                         picture_.height() * kTwipsPerPixel);
    snapTargets_ = {picture};
    for (const LayoutItem& item : layout_) {
        // Items placed by the same fields move along with it; so, most likely, does a fixed one
        // drawn against it (a unit after its amount).
        const bool follows =
            (!dragged.xField.isEmpty() && item.xField == dragged.xField) ||
            (!dragged.yField.isEmpty() && item.yField == dragged.yField) ||
            (!item.movable() && item.twips.adjusted(-1, -1, 1, 1).intersects(dragged.twips));
        if (!follows && !item.twips.isEmpty() && item.twips.intersects(picture))
            snapTargets_.append(item.twips);
    }
}

QPointF PreviewBox::snapped(QPointF offset) {
    const QRectF box = dragStart_.translated(offset);
    QList<std::array<double, 3>> across, down;
    for (const QRectF& target : snapTargets_) {
        across.append({target.left(), target.center().x(), target.right()});
        down.append({target.top(), target.center().y(), target.bottom()});
    }
    // The reach is screen pixels at the zoom shown, so it feels the same at every zoom.
    const QPointF s = scale();
    const auto x = nearestSnap({box.left(), box.center().x(), box.right()}, across,
                               kSnapPixels / s.x() * kTwipsPerPixel);
    const auto y = nearestSnap({box.top(), box.center().y(), box.bottom()}, down,
                               kSnapPixels / s.y() * kTwipsPerPixel);
    guides_ = {};
    if (x) {
        offset.rx() += x->first;
        guides_.x = x->second;
    }
    if (y) {
        offset.ry() += y->first;
        guides_.y = y->second;
    }
    return offset;
}

void PreviewBox::changeEvent(QEvent* event) {
    // Texts are translated while painting, so a repaint is enough to switch language.
    if (event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}

void PreviewBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !dragged_.isEmpty()) {
        const QString item = dragged_;
        dragged_.clear();
        pressed_.clear();
        snapTargets_.clear();
        guides_ = {};
        update();
        emit dragFinished(item);
        return;
    }
    pressed_.clear();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void PreviewBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !layout_.isEmpty()) {
        if (const int index = textItemAt(event->position()); index >= 0) {
            pressed_.clear();
            emit textEditRequested(layout_[index].name);
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PreviewBox::keyPressEvent(QKeyEvent* event) {
    // Steps are in twips, ten times larger with Shift.
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 150 : 15;
    QPoint offset;
    switch (event->key()) {
    case Qt::Key_Left:
        offset = {-step, 0};
        break;
    case Qt::Key_Right:
        offset = {step, 0};
        break;
    case Qt::Key_Up:
        offset = {0, -step};
        break;
    case Qt::Key_Down:
        offset = {0, step};
        break;
    case Qt::Key_Escape:
        selectItem({});
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // With nothing selected the arrow keys go to the base class, which leaves them for the parent
    // widget.
    if (selected_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit nudged(selected_, offset);
}

void PreviewBox::wheelEvent(QWheelEvent* event) {
    if (!zoomable_ || picture_.isNull()) {
        QWidget::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        if (delta > 0)
            zoomIn();
        else if (delta < 0)
            zoomOut();
        event->accept();
        return;
    }
    if (zoom_ != Zoom::Fit && horizontal_) {
        QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? horizontal_ : vertical_;
        // Turning the wheel up gives a positive delta and must lower the bar's value; a usual
        // notch of 120 scrolls 60 pixels.
        bar->setValue(bar->value() - delta / 2);
        event->accept();
        return;
    }
    // A fitted picture has nothing to scroll, so the wheel is left for a surrounding scroll area.
    QWidget::wheelEvent(event);
}

void PreviewBox::leaveEvent(QEvent* event) {
    // No more moves arrive once the pointer is outside, so the outline would otherwise stay.
    setHovered(-1);
    QWidget::leaveEvent(event);
}

} // namespace pictavo
