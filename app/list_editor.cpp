/*
 * Shows a list of entries as rows or as a strip of tiles, and reads them back as ListEntry values.
 * Each entry is a Row built by makeRow from the list's field group, placed by insertRow and filled
 * by fill; entryOfRow goes the other way. rows_ and entriesLayout_ hold the same entries in the
 * same order, so a method that changes one changes the other, then calls renumber to refresh
 * names, tab order and buttons. current_ is the selected index, or -1. One event filter on the
 * body, frames, grips and controls handles selection, dragging, the context menu and the drop
 * mark.
 */
#include "list_editor.h"

#include "avatar_box.h"
#include "field_binding.h"
#include "file_drop.h"
#include "page_form.h"
#include "window_text.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace pictavo {

namespace {

constexpr int kEditHeight = 23;
// Counted on both sides of an entry in the constructor's height sum, and used by makeRow as the
// row's contents margins, so the two stay in step.
constexpr int kRowMargin = 1;
// Serves both as the gap between entries and as the margin around them; the constructor's sizes
// and the drop mark's position are computed from it.
constexpr int kEntrySpacing = 2;
constexpr char kEntryProperty[] = "listEntry";
// Flipped by showCurrent. A style rule that depends on it takes effect only after repolish, since
// Qt does not restyle a widget when a dynamic property changes.
constexpr char kCurrentProperty[] = "current";

/// Six dots that show where a row is taken to drag it.
QPixmap gripPixmap(const QColor& color) {
    // The pixmap is allocated in device pixels and then told its ratio, so that the drawing below
    // works in logical units. At a ratio of 2 it holds 16 by 28 pixels but still lays out as 8 by
    // 14.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(8, 14) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Centres fall at x = 2 and 6 and at y = 3, 7 and 11, which keeps dots of radius 1.2 inside
    // the 8 by 14 area.
    for (int column = 0; column < 2; ++column)
        for (int line = 0; line < 3; ++line)
            painter.drawEllipse(QPointF(2 + column * 4, 3 + line * 4), 1.2, 1.2);
    return pixmap;
}

void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

/// What an avatar box shows, into another box, so that the copy is kept and drawn the same.
void copyPicture(const AvatarBox& from, AvatarBox& to) {
    if (from.isEmpty())
        return;
    // Only a source that is not a default avatar is handed on as picked. In the other cases the
    // target gets the bare picture.
    const std::optional<PictureSource> source = from.source();
    if (source && !source->defaultAvatar)
        to.showPicked(*source, from.picture());
    else
        to.setPicture(from.picture());
}

/// Fills `box` with `choices`, keeping the value it holds; a value of none of them stays as an
/// item of its own.
void setItems(QComboBox& box, const QList<ListEditor::Choice>& choices) {
    const QString value = box.currentData().toString();
    // Clearing and refilling would emit currentIndexChanged for passing states, and on the kind
    // box that would run applyKind against a half-filled list. The blocker covers the final
    // setCurrentIndex too, so callers hear nothing from a refill.
    const QSignalBlocker quiet(&box);
    box.clear();
    for (const ListEditor::Choice& choice : choices)
        box.addItem(choice.label ? ui::text(choice.label) : choice.shown, choice.value);
    // With choices a and b and a held value x, the box ends as a, b, x with x selected. An empty
    // value gets no item of its own and falls back to the first item, unless a choice has empty
    // data.
    if (box.findData(value) < 0 && !value.isEmpty())
        box.addItem(value, value);
    box.setCurrentIndex(std::max(0, box.findData(value)));
}

// Unlike setItems, this adds an item even for an empty value and lets signals through, so setting
// the kind box to another kind runs applyKind at once.
void setChoice(QComboBox& box, const QString& value) {
    if (box.findData(value) < 0)
        box.addItem(value, value);
    box.setCurrentIndex(box.findData(value));
}

} // namespace

struct ListEditor::Row {
    // A child of body_, which holds the row's controls as its own children. Deleting the frame
    // deletes them, but deleting the Row does not delete the frame.
    QFrame* frame = nullptr;
    // Stays null in a strip, where a tile is dragged by its picture instead.
    QLabel* grip = nullptr;
    /// The controls by the group's field names, in the group's order.
    QHash<QString, QWidget*> controls;
    // The same widgets as in controls, with the kind field moved to the front when there is one.
    // Tab order and the choice of the first control to focus follow this list.
    QList<QWidget*> ordered;
};

ListEditor::ListEditor(const FieldDef& list, Look look, QWidget* parent)
    : QWidget(parent), list_(list), look_(std::move(look)) {
    const bool strip = look_.arrangement == Arrangement::Strip;
    setObjectName(look_.name);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(look_.name + QStringLiteral("Entries"));
    scroll_->setWidgetResizable(true);
    // The keyboard goes to the entries' controls, not to the area around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::StyledPanel);
    scroll_->setHorizontalScrollBarPolicy(strip ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(strip ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    body_ = new QWidget;
    // Without this the gaps between entries would receive no drag events, so an entry could not be
    // dropped there.
    body_->setAcceptDrops(true);
    // Installed a second time further down: Qt runs the filter installed last first, and
    // installing one again moves it to the front.
    body_->installEventFilter(this);
    entriesLayout_ = new QBoxLayout(strip ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    entriesLayout_->setContentsMargins(kEntrySpacing, kEntrySpacing, kEntrySpacing, kEntrySpacing);
    entriesLayout_->setSpacing(kEntrySpacing);
    auto* bodyLayout =
        new QBoxLayout(strip ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addLayout(entriesLayout_);
    if (look_.emptyHint) {
        emptyHint_ = new QLabel(body_);
        emptyHint_->setObjectName(look_.name + QStringLiteral("Hint"));
        ui::setText(emptyHint_, look_.emptyHint);
        emptyHint_->setWordWrap(true);
        emptyHint_->setContentsMargins(6, 2, 6, 2);
        emptyHint_->setForegroundRole(QPalette::PlaceholderText);
        bodyLayout->addWidget(emptyHint_);
    }
    bodyLayout->addStretch(1);
    scroll_->setWidget(body_);
    // Files dropped beside the entries are taken only when the group has a picture field. The null
    // box in the signal tells the receiver that no particular picture was hit.
    if (std::any_of(list_.group.cbegin(), list_.group.cend(),
                    [](const FieldDef& field) { return field.kind == FieldKind::Picture; }))
        FileDrop::accept(
            body_, [this](const QStringList& paths) { emit picturesDropped(nullptr, paths); });
    // Ahead of the files' filter, which would refuse a dragged entry.
    body_->installEventFilter(this);

    // Room for the visible entries and the frame, and in a strip for its scroll bar.
    const bool hasPicture =
        std::any_of(list_.group.cbegin(), list_.group.cend(),
                    [](const FieldDef& f) { return f.kind == FieldKind::Picture; });
    // Without pictures an entry is 23 + 2 * 1 = 25 high. At three visible entries, a column then
    // asks for 3 * (25 + 2) + 2 = 83 plus the frame.
    const int entryHeight = (hasPicture ? look_.pictureSide : kEditHeight) + 2 * kRowMargin;
    const int frame = 2 * scroll_->frameWidth();
    if (strip) {
        scroll_->setFixedHeight(entryHeight + 2 * kEntrySpacing + frame +
                                style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        // The entry's height stands in for its width here, which fits square picture tiles.
        scroll_->setMinimumWidth(
            static_cast<int>(look_.visibleEntries * (entryHeight + kEntrySpacing)) + frame);
    } else {
        scroll_->setMinimumHeight(
            static_cast<int>(look_.visibleEntries * (entryHeight + kEntrySpacing)) + kEntrySpacing +
            frame);
    }

    const auto button = [this](const char* objectSuffix, const char* text, const char* tip) {
        QPushButton* made = form::button(this, objectName() + QString::fromLatin1(objectSuffix),
                                         text, QSize(0, kEditHeight - 1));
        ui::setToolTip(made, tip);
        // Otherwise pressing Enter in a text box of a dialog could click one of these buttons.
        made->setAutoDefault(false);
        return made;
    };
    add_ = button("Add", QT_TRANSLATE_NOOP("Window", "添加"),
                  QT_TRANSLATE_NOOP("Window", "在末尾添加一项"));
    duplicate_ = button("Duplicate", QT_TRANSLATE_NOOP("Window", "复制"),
                        QT_TRANSLATE_NOOP("Window", "在选中项后面添加一份副本"));
    remove_ = button("Remove", QT_TRANSLATE_NOOP("Window", "删除"),
                     QT_TRANSLATE_NOOP("Window", "删除选中项"));
    // Arrows: the two share one line beside the others.
    up_ = button("Up", QT_TRANSLATE_NOOP("Window", "↑"),
                 QT_TRANSLATE_NOOP("Window", "选中项前移一位 (Ctrl+↑)"));
    down_ = button("Down", QT_TRANSLATE_NOOP("Window", "↓"),
                   QT_TRANSLATE_NOOP("Window", "选中项后移一位 (Ctrl+↓)"));
    // Without a kind field the button adds an entry directly. With one, the button opens a menu
    // instead and the chosen kind's value travels to addEntry.
    if (look_.kindField.isEmpty()) {
        connect(add_, &QPushButton::clicked, this, [this] { addEntry(); });
    } else {
        // A new entry of the kind chosen in the button's menu.
        auto* kinds = new QMenu(add_);
        for (const Choice& kind : look_.choices.value(look_.kindField)) {
            QAction* action = kinds->addAction(ui::text(kind.label));
            action->setObjectName(objectName() + QStringLiteral("Add_") + kind.value);
            ui::setText(action, kind.label);
            connect(action, &QAction::triggered, this,
                    [this, value = kind.value] { addEntry(value); });
        }
        add_->setMenu(kinds);
    }
    // The lambdas read current_ at the time of the click. With no selection it is -1, which the
    // called methods reject by their range checks, as they reject a move past either end.
    connect(duplicate_, &QPushButton::clicked, this, [this] { duplicateEntry(current_); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeEntry(current_); });
    connect(up_, &QPushButton::clicked, this, [this] { moveEntry(current_, current_ - 1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveEntry(current_, current_ + 1); });

    // The buttons stand in a column beside the entries, where a row of them would cost the
    // tab a line's height.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    outer->addWidget(scroll_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    for (QPushButton* made : {add_, duplicate_, remove_})
        buttons->addWidget(made);
    auto* moves = new QHBoxLayout;
    moves->setSpacing(1);
    moves->addWidget(up_);
    moves->addWidget(down_);
    buttons->addLayout(moves);
    // The buttons are hidden but still exist, so updateButtons and renumber can go on treating
    // them like the others.
    if (strip || look_.fewButtons) {
        // A strip keeps to one line: copies and moves go through the tiles' menu and keys.
        duplicate_->hide();
        up_->hide();
        down_->hide();
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The entries' area shows the box it sits in through it.
    scroll_->viewport()->setAutoFillBackground(false);
    body_->setAutoFillBackground(false);

    const auto shortcut = [this](QKeyCombination keys, int step) {
        auto* made = new QShortcut(QKeySequence(keys), this);
        // Limits the keys to the editor that holds the keyboard focus, so several editors in one
        // window do not compete for the same combination.
        made->setContext(Qt::WidgetWithChildrenShortcut);
        connect(made, &QShortcut::activated, this, [this, step] {
            if (current_ >= 0)
                moveEntry(current_, current_ + step);
        });
    };
    shortcut(Qt::CTRL | Qt::Key_Up, -1);
    shortcut(Qt::CTRL | Qt::Key_Down, 1);
    if (strip) {
        shortcut(Qt::CTRL | Qt::Key_Left, -1);
        shortcut(Qt::CTRL | Qt::Key_Right, 1);
    }
    updateButtons();
}

ListEditor::~ListEditor() {
    // Deletes the Row structs alone. The frames and controls are child widgets and go with the
    // widget tree when the base destructor runs.
    qDeleteAll(rows_);
}

// Takes any index and turns one out of range into -1. When the index is unchanged nothing is
// emitted, so removeEntry and moveEntry first set current_ to -2 to have the signal sent even if
// the same number now means another entry.
void ListEditor::setCurrent(int index) {
    if (index < -1 || index >= count())
        index = -1;
    if (index == current_)
        return;
    current_ = index;
    showCurrent();
    updateButtons();
    if (current_ >= 0) {
        // Once the layout has placed a row just made.
        QPointer<QFrame> frame = rows_[current_]->frame;
        // The row may be deleted before the timer fires, so the lambda holds the frame through a
        // QPointer and checks it rather than going through rows_ by index.
        QTimer::singleShot(0, this, [this, frame] {
            if (frame)
                scroll_->ensureWidgetVisible(frame, 4, 4);
        });
    }
    emit currentChanged(current_);
}

// Also true for an empty group, as all_of is for an empty range.
bool ListEditor::picturesOnly() const {
    return std::all_of(list_.group.cbegin(), list_.group.cend(),
                       [](const FieldDef& field) { return field.kind == FieldKind::Picture; });
}

// Builds a row that is not yet part of the list: the caller has to pass it to insertRow and then
// call renumber, which gives the controls their names. Controls are chosen by field: a field with
// choices gets a combo box whatever its kind, then pictures and booleans get their own widgets,
// and the rest become text boxes.
ListEditor::Row* ListEditor::makeRow() {
    auto* row = new Row;
    const bool strip = look_.arrangement == Arrangement::Strip;
    row->frame = new QFrame(body_);
    row->frame->setProperty(kEntryProperty, true);
    row->frame->setProperty(kCurrentProperty, false);
    row->frame->setContextMenuPolicy(Qt::DefaultContextMenu);
    row->frame->installEventFilter(this);
    auto* layout = new QHBoxLayout(row->frame);
    layout->setContentsMargins(kRowMargin, kRowMargin, kRowMargin, kRowMargin);
    layout->setSpacing(4);
    if (!strip) {
        row->grip = new QLabel(row->frame);
        row->grip->setPixmap(gripPixmap(palette().color(QPalette::Mid)));
        row->grip->setCursor(Qt::OpenHandCursor);
        ui::setToolTip(row->grip, QT_TRANSLATE_NOOP("Window", "拖动可调整顺序"));
        row->grip->installEventFilter(this);
        layout->addWidget(row->grip);
    }
    // The kind leads its row: the fields after it change with it.
    std::vector<const FieldDef*> order;
    for (const FieldDef& field : list_.group)
        if (field.name == look_.kindField)
            order.insert(order.begin(), &field);
        else
            order.push_back(&field);
    for (const FieldDef* each : order) {
        const FieldDef& field = *each;
        QWidget* control = nullptr;
        if (look_.choices.contains(field.name)) {
            auto* box = new QComboBox(row->frame);
            box->setFixedHeight(kEditHeight);
            // As wide as a short choice: the row's texts get the room.
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(4);
            box->setMinimumWidth(look_.editWidths.value(field.name, 40));
            setItems(*box, look_.choices.value(field.name));
            // The lambda keeps the Row pointer, so a Row must not be deleted while its box can
            // still change. The code that removes rows therefore deletes the frame first.
            if (field.name == look_.kindField)
                connect(box, &QComboBox::currentIndexChanged, this,
                        [this, row] { applyKind(*row); });
            control = box;
        } else
            switch (field.kind) {
            case FieldKind::Picture: {
                auto* box = new AvatarBox(row->frame);
                box->setFixedSize(look_.pictureSide, look_.pictureSide);
                box->setCursor(Qt::PointingHandCursor);
                connect(box, &AvatarBox::clicked, this,
                        [this, box, name = field.name] { emit pictureClicked(box, name); });
                // Files dropped on a picture name that box in the signal, while those dropped on
                // the body name none.
                FileDrop::accept(box, [this, box](const QStringList& paths) {
                    emit picturesDropped(box, paths);
                });
                control = box;
                break;
            }
            case FieldKind::Bool: {
                auto* check = new QCheckBox(row->frame);
                if (field.label)
                    ui::setText(check, field.label);
                control = check;
                break;
            }
            default: {
                auto* edit = new QLineEdit(row->frame);
                edit->setMinimumWidth(look_.editWidths.value(field.name, 60));
                edit->setFixedHeight(kEditHeight);
                if (field.label)
                    ui::setPlaceholder(edit, field.label);
                control = edit;
                break;
            }
            }
        // The filter selects the entry, and takes a dragged entry over the control, which
        // would refuse it.
        control->installEventFilter(this);
        row->controls.insert(field.name, control);
        row->ordered << control;
        // Text boxes share the row's width; pictures and check boxes keep theirs.
        layout->addWidget(control, qobject_cast<QLineEdit*>(control) ? 1 : 0);
    }
    // Takes up the width left over when the current kind hides the text boxes, so the remaining
    // controls stay together at the start of the row.
    if (!look_.kindField.isEmpty())
        layout->addStretch(0);
    // The kind box already has its first item selected without having signalled it, so the visible
    // fields are matched to it here.
    applyKind(*row);
    return row;
}

// Keeps rows_ and the layout at the same index. The frame is shown explicitly because a child
// added to a parent that is already visible stays hidden otherwise. controlMade goes out before
// the row is filled and before renumber sets object names and field properties, so a receiver
// cannot rely on those yet.
void ListEditor::insertRow(int index, Row* row) {
    rows_.insert(index, row);
    entriesLayout_->insertWidget(index, row->frame);
    row->frame->show();
    for (QWidget* control : row->ordered)
        emit controlMade(control);
}

// Has to follow each change to the order or number of rows, because names and field properties
// contain the index. After entry 0 is removed, the former entry 1 has to answer to the names of
// entry 0. It also brings the tab order, the empty hint, the highlight and the buttons up to date.
void ListEditor::renumber() {
    for (int index = 0; index < count(); ++index) {
        Row& row = *rows_[index];
        row.frame->setObjectName(objectName() + QStringLiteral("Entry%1").arg(index));
        for (const FieldDef& field : list_.group) {
            QWidget* control = row.controls.value(field.name);
            // The property always carries the plain field name for this index, even where the look
            // gives the control another object name through a pattern.
            const QString kept = entryFieldName(field, index);
            const QString pattern = look_.controlNames.value(field.name);
            control->setObjectName(pattern.isEmpty() ? kept : pattern.arg(index));
            control->setProperty(kFieldProperty, kept);
        }
    }
    // The keyboard goes through the entries in their order, then to the buttons. The chain
    // starts at the entries' area, which takes no focus itself and so only for the ordering.
    body_->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = body_;
    for (const Row* row : std::as_const(rows_))
        for (QWidget* control : row->ordered) {
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    for (QPushButton* button : {add_, duplicate_, remove_, up_, down_}) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    body_->setFocusPolicy(Qt::NoFocus);
    if (emptyHint_)
        emptyHint_->setVisible(rows_.isEmpty());
    showCurrent();
    updateButtons();
}

void ListEditor::showCurrent() {
    for (int index = 0; index < count(); ++index) {
        QFrame* frame = rows_[index]->frame;
        const bool isCurrent = index == current_;
        // Restyling is done only for frames whose state changes, typically the old and the new
        // selection, not for the whole list.
        if (frame->property(kCurrentProperty).toBool() != isCurrent) {
            frame->setProperty(kCurrentProperty, isCurrent);
            repolish(frame);
        }
    }
}

void ListEditor::updateButtons() {
    const bool selected = current_ >= 0 && current_ < count();
    // A list the composer refuses beyond a length takes no more.
    const bool room = list_.maxEntries <= 0 || count() < list_.maxEntries;
    add_->setEnabled(room);
    duplicate_->setEnabled(selected && room);
    remove_->setEnabled(selected);
    up_->setEnabled(selected && current_ > 0);
    down_->setEnabled(selected && current_ + 1 < count());
}

// Overwrites a row's controls with the entry's values; a field the entry lacks is treated as an
// empty text. Rows are reused by setEntries, so nothing from the previous entry may be left
// behind.
void ListEditor::fill(Row& row, const ListEntry& entry) {
    for (const FieldDef& field : list_.group) {
        QWidget* control = row.controls.value(field.name);
        if (auto* box = qobject_cast<AvatarBox*>(control)) {
            // Cleared first because the entry may have no picture for this field, and the box may
            // still show that of the entry it held before.
            box->clear();
            if (const auto it = entry.pictures.constFind(field.name); it != entry.pictures.cend())
                showPictureSource(*box, *it);
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            check->setChecked(isTrueText(entry.fields.value(field.name)));
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(entry.fields.value(field.name));
            // A text longer than its box shows its start.
            edit->setCursorPosition(0);
        } else if (auto* choice = qobject_cast<QComboBox*>(control)) {
            setChoice(*choice, entry.fields.value(field.name));
        }
    }
    // Needed even though a changed kind box has already triggered it: the kind may not have
    // changed, and a dependent field may have been set after it. A value that setChoice added as a
    // raw item is kept here, and gets its label if the kind's own choices contain it.
    applyKind(row);
}

QString ListEditor::kindOf(const Row& row) const {
    // Without a kind field the lookup finds no control, the cast of null stays null, and the kind
    // is empty.
    const auto* box = qobject_cast<const QComboBox*>(row.controls.value(look_.kindField));
    return box ? box->currentData().toString() : QString();
}

QList<ListEditor::Choice> ListEditor::choicesFor(const QString& kind, const QString& field) const {
    // Choices written for one kind win over the field's general ones. For kind a and field b the
    // key a/b is tried first, then b.
    return look_.choices.value(kind + u'/' + field, look_.choices.value(field));
}

// The kind field itself is always shown, since it is the way back to another kind. A kind with no
// entry in kindFields shows every field, so leaving one out of the table hides nothing.
bool ListEditor::shown(const Row& row, const QString& field) const {
    if (look_.kindField.isEmpty() || field == look_.kindField)
        return true;
    const auto fields = look_.kindFields.constFind(kindOf(row));
    return fields == look_.kindFields.cend() || fields->contains(field);
}

// Matches visibility and kind-dependent choices to the row's current kind. The kind box is left
// out of the refill, and setItems blocks signals, so this does not call itself again.
void ListEditor::applyKind(Row& row) {
    if (look_.kindField.isEmpty())
        return;
    const QString kind = kindOf(row);
    for (auto it = row.controls.cbegin(); it != row.controls.cend(); ++it) {
        // A hidden control keeps what it holds, for a change of mind about the kind.
        it.value()->setVisible(shown(row, it.key()));
        if (auto* box = qobject_cast<QComboBox*>(it.value());
            box && it.key() != look_.kindField && look_.choices.contains(kind + u'/' + it.key()))
            setItems(*box, choicesFor(kind, it.key()));
    }
}

// Replaces the field's general choices for present and future rows. Rows whose kind has its own
// list for the field still show that list, because the refill goes through choicesFor.
void ListEditor::setChoices(const QString& field, const QList<Choice>& choices) {
    look_.choices.insert(field, choices);
    for (Row* row : std::as_const(rows_))
        if (auto* box = qobject_cast<QComboBox*>(row->controls.value(field)))
            setItems(*box, choicesFor(kindOf(*row), field));
}

// The refill keeps the selected value and changes only the label shown for it, so switching
// language leaves the entries' data as it was.
void ListEditor::changeEvent(QEvent* event) {
    // The choice boxes show window texts in the language now shown.
    if (event->type() == QEvent::LanguageChange)
        for (Row* row : std::as_const(rows_))
            for (auto it = row->controls.cbegin(); it != row->controls.cend(); ++it)
                if (auto* box = qobject_cast<QComboBox*>(it.value()))
                    setItems(*box, choicesFor(kindOf(*row), it.key()));
    QWidget::changeEvent(event);
}

// Leaves out fields hidden by the kind, although their controls may still hold values. For
// Purpose::Keep a picture is stored by its source, and one without a source is omitted; otherwise
// the picture itself goes into the entry.
ListEntry ListEditor::entryOfRow(const Row& row, Purpose purpose) const {
    ListEntry entry;
    // Texts as given: an empty one or an unticked box is not written where entries keep only
    // what was given.
    const auto text = [&](const QString& name, const QString& value, bool given) {
        if (given || look_.keepEmpty)
            entry.fields.insert(name, value);
    };
    for (const FieldDef& field : list_.group) {
        const QWidget* control = row.controls.value(field.name);
        if (!shown(row, field.name))
            continue;
        if (const auto* choice = qobject_cast<const QComboBox*>(control)) {
            // The item's data is read, not its text, so the result does not depend on the language
            // of the labels.
            const QString value = choice->currentData().toString();
            text(field.name, value, !value.isEmpty());
        } else if (const auto* box = qobject_cast<const AvatarBox*>(control)) {
            if (box->isEmpty())
                continue;
            if (purpose == Purpose::Keep) {
                if (const std::optional<PictureSource> source = box->source())
                    entry.pictures.insert(field.name, *source);
            } else {
                // The composer draws the box's picture as it is.
                PictureSource shown;
                shown.image = box->picture();
                entry.pictures.insert(field.name, shown);
            }
        } else if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
            // An unticked box counts as not given: it is written only when keepEmpty is set.
            text(field.name, boolText(check->isChecked()), check->isChecked());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            text(field.name, edit->text(), !edit->text().isEmpty());
        }
    }
    return entry;
}

QList<ListEntry> ListEditor::entries(Purpose purpose) const {
    QList<ListEntry> all;
    all.reserve(count());
    for (const Row* row : rows_)
        all << entryOfRow(*row, purpose);
    return all;
}

// Makes the editor show exactly these entries, trimming or adding rows at the end and refilling
// the rest in place. It does not emit entriesChanged or currentChanged itself, as it assigns
// current_ directly.
void ListEditor::setEntries(const QList<ListEntry>& entries) {
    // Rows are kept where they can be, so that a box being typed into keeps the keyboard.
    while (count() > entries.size()) {
        Row* row = rows_.takeLast();
        entriesLayout_->removeWidget(row->frame);
        delete row->frame;
        delete row;
    }
    while (count() < entries.size())
        insertRow(count(), makeRow());
    for (int index = 0; index < count(); ++index)
        fill(*rows_[index], entries[index]);
    // An entry is always selected while there is one, so that the buttons act on it.
    if (current_ >= count() || (current_ < 0 && count() > 0))
        current_ = current_ < 0 ? 0 : count() - 1;
    // Also shows the selection set just above. If five rows with index 4 selected shrink to three,
    // the selection becomes 2; with no rows left it becomes -1; and a list that had none selected
    // starts at 0.
    renumber();
}

// Appends an entry and then gets it ready for input: by asking for a picture where the entry
// centres on one, otherwise by focusing its first control.
void ListEditor::addEntry(const QString& kind) {
    const int index = appendEntry(kind);
    Row* row = rows_[index];
    // An entry that is its picture gets it now.
    AvatarBox* picture = nullptr;
    QString pictureField;
    for (const FieldDef& field : list_.group)
        if (field.kind == FieldKind::Picture && shown(*row, field.name) &&
            (picturesOnly() || !look_.kindField.isEmpty())) {
            picture = qobject_cast<AvatarBox*>(row->controls.value(field.name));
            pictureField = field.name;
        }
    if (picture) {
        // The box is examined as soon as the signal returns, so the receiver has to fill it before
        // returning. If it is still empty, for instance after a cancelled choice, the new entry is
        // taken out again, and entriesChanged has then been sent twice.
        emit pictureClicked(picture, pictureField);
        if (picture->isEmpty()) {
            removeEntry(index);
            return;
        }
    }
    // isHidden is true only for controls hidden on purpose, so the search also works while the
    // window itself is not visible.
    QWidget* first = nullptr;
    for (QWidget* control : row->ordered)
        if (!first && !control->isHidden())
            first = control;
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

// Starting values are layered and later ones win: the fields' defaults, then the chosen kind, then
// that kind's own starting values. The signals come last, when the row is filled, named and
// selected. Returns the new entry's index.
int ListEditor::appendEntry(const QString& kind) {
    Row* row = makeRow();
    const int index = count();
    insertRow(index, row);
    ListEntry start;
    for (const FieldDef& field : list_.group)
        if (field.kind != FieldKind::Picture)
            start.fields.insert(field.name, field.defaultValue);
    if (!look_.kindField.isEmpty() && !kind.isEmpty()) {
        start.fields.insert(look_.kindField, kind);
        start.fields.insert(look_.kindStart.value(kind));
    }
    fill(*row, start);
    renumber();
    setCurrent(index);
    emit entriesChanged();
    return index;
}

void ListEditor::removeEntry(int index) {
    if (index < 0 || index >= count())
        return;
    Row* row = rows_.takeAt(index);
    entriesLayout_->removeWidget(row->frame);
    // Has to be asked before the frame is deleted, as the focused control goes with it.
    const bool hadFocus = row->frame->isAncestorOf(QApplication::focusWidget());
    delete row->frame;
    delete row;
    // The selection stays at the same place, where the following entry has moved up, or goes to
    // the new last one. Of three entries, removing index 0 selects 0, and removing index 2 selects
    // 1.
    const int next = count() == 0 ? -1 : std::min(index, count() - 1);
    current_ = -2; // whatever it was, it is told again
    setCurrent(next);
    renumber();
    if (hadFocus && next >= 0 && !rows_[next]->ordered.isEmpty())
        rows_[next]->ordered.first()->setFocus(Qt::OtherFocusReason);
    emit entriesChanged();
}

void ListEditor::duplicateEntry(int index) {
    if (index < 0 || index >= count())
        return;
    // This reference survives the insertion below, because rows_ stores pointers and only those
    // shift.
    const Row& from = *rows_[index];
    Row* copy = makeRow();
    insertRow(index + 1, copy);
    // Both rows are built from the same group, so a field has the same type of control in each.
    // That is why the casts of the target are not checked.
    for (const FieldDef& field : list_.group) {
        QWidget* source = from.controls.value(field.name);
        QWidget* target = copy->controls.value(field.name);
        if (auto* box = qobject_cast<AvatarBox*>(source))
            copyPicture(*box, *qobject_cast<AvatarBox*>(target));
        else if (auto* check = qobject_cast<QCheckBox*>(source))
            qobject_cast<QCheckBox*>(target)->setChecked(check->isChecked());
        else if (auto* edit = qobject_cast<QLineEdit*>(source))
            qobject_cast<QLineEdit*>(target)->setText(edit->text());
    }
    renumber();
    setCurrent(index + 1);
    emit entriesChanged();
}

// The target index is the entry's place after the move, since the row is taken out before it is
// put back. With A B C D, moving 0 to 2 gives B C A D. The moved entry becomes the selected one.
void ListEditor::moveEntry(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    Row* row = rows_.takeAt(from);
    rows_.insert(to, row);
    // The row's widgets move as they are: the one with the keyboard keeps it.
    entriesLayout_->removeWidget(row->frame);
    entriesLayout_->insertWidget(to, row->frame);
    current_ = -2;
    setCurrent(to);
    renumber();
    emit entriesChanged();
}

// Returns null for an index out of range and for a field name the row does not have.
QWidget* ListEditor::control(int index, const QString& field) const {
    if (index < 0 || index >= count())
        return nullptr;
    return rows_[index]->controls.value(field);
}

// Finds the entry whose frame is the widget or contains it. The body and a null widget belong to
// none and give -1.
int ListEditor::entryOf(const QWidget* widget) const {
    for (int index = 0; index < count(); ++index)
        if (widget && (widget == rows_[index]->frame || rows_[index]->frame->isAncestorOf(widget)))
            return index;
    return -1;
}

// Takes a position in the editor's coordinates and returns a gap number from 0 to count(), by
// counting the rows whose middle lies before it. With middles at 14, 41 and 68, a position of 45
// gives 2, the gap before the third row.
int ListEditor::dropPlace(QPoint pos) const {
    const QPoint inBody = body_->mapFrom(this, pos);
    const bool strip = look_.arrangement == Arrangement::Strip;
    int place = 0;
    for (const Row* row : rows_) {
        const QRect area = row->frame->geometry();
        const int middle = strip ? area.center().x() : area.center().y();
        if ((strip ? inBody.x() : inBody.y()) > middle)
            ++place;
    }
    return place;
}

void ListEditor::startDrag(int index) {
    auto* payload = new QMimeData;
    // The editor's address tells its own drags from another editor's.
    payload->setData(QString::fromLatin1(kListEntryMime),
                     QByteArray::number(reinterpret_cast<quintptr>(this)) + ' ' +
                         QByteArray::number(index));
    auto* drag = new QDrag(this);
    drag->setMimeData(payload);
    drag->setPixmap(rows_[index]->frame->grab());
    drag->setHotSpot(rows_[index]->frame->mapFromGlobal(QCursor::pos()));
    // Blocks until the drag ends, and the drop may reorder rows_ meanwhile, so the index must not
    // be used after it. The mark is cleared below for a drag that was cancelled or dropped
    // elsewhere as well.
    drag->exec(Qt::MoveAction);
    dropMark_ = -1;
    body_->update();
}

// Returns true when the event is used up. Data that is no list entry gives false, so that dropped
// files can reach the filter meant for them. An entry from another editor is refused but still
// consumed.
bool ListEditor::handleEntryDrag(QObject* watched, QEvent* event) {
    // One cast serves all three event types, as QDragEnterEvent and QDragMoveEvent derive from
    // QDropEvent.
    auto* drag = static_cast<QDropEvent*>(event);
    const QMimeData* payload = drag->mimeData();
    if (!payload || !payload->hasFormat(QString::fromLatin1(kListEntryMime)))
        return false;
    const QList<QByteArray> parts = payload->data(QString::fromLatin1(kListEntryMime)).split(' ');
    bool ours = false;
    bool indexRead = false;
    const quintptr from = parts.value(0).toULongLong(&ours);
    const int index = parts.value(1).toInt(&indexRead);
    if (!ours || !indexRead || from != reinterpret_cast<quintptr>(this)) {
        drag->ignore();
        return true;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // The event's position is relative to the watched widget, which may be a control deep inside a
    // row, so it is mapped to the editor first.
    const QPoint pos = widget->mapTo(this, drag->position().toPoint());
    // A gap number counted with the dragged row still in the list, so a forward move is one less
    // as an index. Dragging row 0 to gap 2 moves it to index 1. The gaps right before and after
    // the row both lead to its own index, which moveEntry ignores.
    const int place = dropPlace(pos);
    if (event->type() == QEvent::Drop) {
        dropMark_ = -1;
        body_->update();
        // The entry goes to the place between the rows that the mark showed.
        moveEntry(index, place > index ? place - 1 : place);
        // Copy, not move: the editor has moved it already, nothing is to be taken away.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    dropMark_ = place;
    body_->update();
    const QPoint inBody = body_->mapFrom(this, pos);
    // Scrolls the list along as the pointer nears an edge, so an entry can be dragged to a place
    // that is out of view.
    scroll_->ensureVisible(inBody.x(), inBody.y(), 16, 16);
    drag->setDropAction(Qt::MoveAction);
    drag->accept();
    return true;
}

bool ListEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (handleEntryDrag(watched, event))
            return true;
        break;
    case QEvent::DragLeave:
        if (watched == body_) {
            dropMark_ = -1;
            body_->update();
        }
        break;
    // Selection follows the keyboard, whether a control was reached by Tab, by a click or from
    // code.
    case QEvent::FocusIn:
        if (const int index = entryOf(widget); index >= 0)
            setCurrent(index);
        break;
    // Notes where a drag might begin and lets the event go on, so the control under the pointer
    // still gets its click.
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = entryOf(widget);
        if (index >= 0 && mouse->button() == Qt::LeftButton) {
            setCurrent(index);
            pressed_ = index;
            pressAt_ = mouse->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A row is dragged by its grip; a tile of a strip by itself.
        const bool dragger =
            pressed_ >= 0 && pressed_ < count() &&
            (widget == rows_[pressed_]->grip ||
             (look_.arrangement == Arrangement::Strip && qobject_cast<AvatarBox*>(widget)));
        // The distance is the sum of both directions. With a start distance of 10, 6 across and 4
        // down is enough; anything shorter remains a click.
        if (dragger && (mouse->buttons() & Qt::LeftButton) && entryOf(widget) == pressed_ &&
            (mouse->globalPosition().toPoint() - pressAt_).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Reset before the drag because startDrag runs its own event loop, and the release
            // that would normally reset it may not arrive here.
            const int index = std::exchange(pressed_, -1);
            startDrag(index);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        pressed_ = -1;
        break;
    case QEvent::ContextMenu: {
        const int index = entryOf(widget);
        if (index < 0)
            break;
        setCurrent(index);
        // exec waits until the menu closes, so the local menu and the captured index hold while an
        // action runs. Returning true afterwards keeps a text box from opening its own menu.
        QMenu menu(this);
        const auto entry = [&](const char* text, auto act, bool enabled = true) {
            QAction* action = menu.addAction(ui::text(text));
            action->setEnabled(enabled);
            connect(action, &QAction::triggered, this, act);
        };
        entry(QT_TRANSLATE_NOOP("Window", "复制"), [this, index] { duplicateEntry(index); });
        entry(QT_TRANSLATE_NOOP("Window", "删除"), [this, index] { removeEntry(index); });
        const bool strip = look_.arrangement == Arrangement::Strip;
        entry(
            strip ? QT_TRANSLATE_NOOP("Window", "前移") : QT_TRANSLATE_NOOP("Window", "上移"),
            [this, index] { moveEntry(index, index - 1); }, index > 0);
        entry(
            strip ? QT_TRANSLATE_NOOP("Window", "后移") : QT_TRANSLATE_NOOP("Window", "下移"),
            [this, index] { moveEntry(index, index + 1); }, index + 1 < count());
        menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::Paint:
        // Drawing on body_ from outside its own class works here because its paint event is just
        // being delivered.
        if (watched == body_ && dropMark_ >= 0) {
            // The mark between the rows where a dragged entry would land.
            QPainter painter(body_);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            const bool strip = look_.arrangement == Arrangement::Strip;
            // Gap 0 lies in the leading margin, at 1. Later gaps are measured from the row before:
            // one ending at pixel 26 gives 26 + 1 + 1 = 28, inside the two-pixel space after it.
            // The added 1 is there because QRect's bottom and right are the last pixels within the
            // row.
            int at = kEntrySpacing / 2;
            if (dropMark_ > 0 && dropMark_ <= count()) {
                const QRect before = rows_[dropMark_ - 1]->frame->geometry();
                at = (strip ? before.right() : before.bottom()) + 1 + kEntrySpacing / 2;
            }
            if (strip)
                painter.drawLine(at, 0, at, body_->height());
            else
                painter.drawLine(0, at, body_->width(), at);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pictavo
