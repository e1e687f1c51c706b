#pragma once

#include "canvas.h"
#include "fitted_picture.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <optional>

class QPainter;
class QScrollBar;

namespace pictavo {

/// Shows a picture stretched to the box's size; empty until a picture is set.
///
/// A box given the picture's layout also lets the user move what coordinate fields place: a
/// hover outline and a move cursor over such an item, dragging it, a click to select it and the
/// arrow keys to nudge it. The box only reports those moves in twips; what they change is up to
/// whoever listens. A zoomable box shows the picture fitted (the default), at 100 % or 200 %,
/// with scroll bars when it is larger than the box.
///
/// A dragged item snaps to the edges and centres of the other items and of the picture when one
/// of its own comes within a few screen pixels of them, with a guide line drawn there; Alt held
/// lets it go where the pointer is.
///
/// A double click on a named text asks for its text to be edited in place; whoever listens
/// answers with editText(), and hears the text typed there once Return or a click elsewhere
/// takes it. Escape drops it.
class PreviewBox : public QWidget {
    Q_OBJECT
public:
    enum class Zoom { Fit, Actual, Double };

    explicit PreviewBox(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    /// A picture together with where its items landed.
    void setPicture(const QImage& picture, const QList<LayoutItem>& layout);
    /// What the box says while it holds no picture (a window text's source); nullptr: just the
    /// dashed frame.
    void setEmptyText(const char* source);
    void clear() { setPicture({}); }
    const QImage& picture() const { return picture_; }
    bool isEmpty() const { return picture_.isNull(); }
    const QList<LayoutItem>& layout() const { return layout_; }

    /// The picture no longer matches the fields: shown dimmed with a note.
    void setOutOfDate(bool outOfDate);
    bool isOutOfDate() const { return outOfDate_; }

    /// Who last put a picture here, when pages share the box.
    QObject* source() const { return source_; }
    /// A text being typed in goes to the one who asked for it before another takes the box.
    void setSource(QObject* source);

    void setZoomable(bool zoomable) { zoomable_ = zoomable; }
    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom zoom);
    void zoomIn();
    void zoomOut();

    /// The selected item's name; empty when none is.
    const QString& selectedItem() const { return selected_; }
    void selectItem(const QString& name);

    /// Widget position to picture pixels, and back.
    QPointF toPicture(QPointF widgetPoint) const;
    QPointF fromPicture(QPointF picturePoint) const;
    /// The movable item under a widget position, topmost first; -1 when none.
    int movableItemAt(QPointF widgetPoint) const;
    /// The named text under a widget position, topmost first; -1 when none.
    int textItemAt(QPointF widgetPoint) const;

    /// Where the dragged item snapped, in twips: a line across at `x`, one down at `y`.
    struct Guides {
        std::optional<double> x;
        std::optional<double> y;
        bool operator==(const Guides&) const = default;
    };
    const Guides& guides() const { return guides_; }
    /// How near an edge must come to snap, in screen pixels.
    static constexpr double kSnapPixels = 6;

    /// Opens an editor over text item `item` holding `text`, in the item's face, size and
    /// colour at the zoom shown; false when the picture has no such item. A text of many lines
    /// gets a box where Shift+Return starts a new one.
    enum class Lines { One, Many };
    bool editText(const QString& item, const QString& text, Lines lines = Lines::One);
    /// The open editor, or null, and what it holds.
    QWidget* textEditor() const { return editor_; }
    QString editedText() const;
    const QString& editedItem() const { return editedItem_; }
    /// Closes the editor, reporting its text as typed (commit) or not (cancel).
    void commitTextEdit();
    void cancelTextEdit();

signals:
    void clicked();
    void pictureChanged();
    /// A drag of a movable item began, moved (total offset from where it began, whole twips)
    /// or ended.
    void dragStarted(const QString& item);
    void dragMoved(const QString& item, QPoint offsetTwips);
    void dragFinished(const QString& item);
    /// The selected item is to move by `offsetTwips`.
    void nudged(const QString& item, QPoint offsetTwips);
    /// The user asks to type the text of `item` on the picture.
    void textEditRequested(const QString& item);
    /// The text typed over `item`, taken by Return or a click elsewhere.
    void textCommitted(const QString& item, const QString& text);
    /// A press on the picture: the fields of the topmost item under it that has any.
    void itemPressed(const QStringList& fields);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Widget pixels per picture pixel, across and down.
    QPointF scale() const;
    /// The picture's size on screen at the current zoom, in widget pixels.
    QSizeF shownSize() const;
    void updateScrollBars();
    QPoint scrollOffset() const;
    void setHovered(int index);
    int itemIndex(const QString& name) const;
    QRectF widgetBox(const LayoutItem& item) const;
    const QImage& shownPicture();
    /// The keyboard's mark, drawn here rather than by the style: some styles draw none at all.
    void paintFocusMark(QPainter& painter) const;
    /// What a drag of `item` snaps to: the other items' boxes and the picture's, in twips, all
    /// but those that move with it.
    void collectSnapTargets(const LayoutItem& item);
    /// `offset` (twips) moved so that an edge or the centre of the dragged box meets one of a
    /// target's, where one is near enough; the guides say where.
    QPointF snapped(QPointF offset);

    /// Puts the editor over its item again after the picture, zoom or scrolling changed.
    void placeEditor();
    void closeEditor(bool commit);

    const char* emptyText_; ///< a window text's source; none for nullptr
    QImage picture_;
    QImage shown_;         ///< the picture as painted, made once per picture, size and zoom
    FittedPicture fitted_; ///< the picture shrunk to fit, where that class handles it
    QList<LayoutItem> layout_;
    bool outOfDate_ = false;
    QObject* source_ = nullptr;

    bool zoomable_ = false;
    Zoom zoom_ = Zoom::Fit;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;

    int hovered_ = -1;
    QString selected_;
    QString dragged_; ///< the item being dragged, once the pointer moved far enough
    QString pressed_; ///< the movable item the button went down on
    QPointF pressAt_; ///< where, in picture pixels
    bool moved_ = false;
    QRectF dragStart_; ///< the dragged item's box when the drag began, twips
    QList<QRectF> snapTargets_;
    Guides guides_;

    QWidget* editor_ = nullptr;
    QString editedItem_;
};

} // namespace pictavo
