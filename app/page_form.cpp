/*
 * Makes the controls that the tabs share and arranges them in rows, frames and columns. The small
 * factories give each control its font, name and size policy; row() then reads that policy to
 * decide which controls widen with the window, and FrameRows stacks the finished rows in a frame's
 * grid. attachmentRow() and coordinateFrame() are larger blocks made from the same parts. Widgets
 * get their parent when they are made, while layouts are mostly made without one and belong to
 * whichever layout they are added to.
 */
#include "page_form.h"

#include "app_context.h"
#include "avatar_box.h"
#include "window_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pictavo {

namespace form {

// QT_TRANSLATE_NOOP only marks the text for the translation tools and yields the Chinese literal,
// so callers receive the source text, which stays valid for the whole run.
const char* infoCaption() {
    return QT_TRANSLATE_NOOP("Window", "信息设置");
}

const char* coordinateCaption() {
    return QT_TRANSLATE_NOOP("Window", "坐标调整 ( 请在原有基础上进行微调 )");
}

QGroupBox* frame(QWidget* parent, const QString& name, const char* caption) {
    auto* box = new QGroupBox(parent);
    ui::setText(box, caption);
    box->setObjectName(name);
    box->setFont(formFont());
    return box;
}

void setFrameMargins(QGroupBox* frame, QLayout* layout, QMargins fromEdges) {
    // The frame keeps its title and border clear of the layout. Where the title is taller than
    // the room asked for above the rows, the rows start under it and the frame's foot gives
    // back the difference, so that the frame keeps its height.
    frame->ensurePolished();
    // Read after the polish, since a style sheet can change the frame's margins and earlier values
    // could be out of date.
    const QMargins own = frame->contentsMargins();
    // With 24 asked for above and 14 below, and own margins of 30 and 1, pushedDown is 6: the
    // layout gets 0 above and 14 - 1 - 6 = 7 below, and 30 + 0 + 7 + 1 is still 24 + 14. Once the
    // foot has no more to give it stops at 0 and the frame grows taller.
    const int pushedDown = std::max(0, own.top() - fromEdges.top());
    layout->setContentsMargins(std::max(0, fromEdges.left() - own.left()),
                               std::max(0, fromEdges.top() - own.top()),
                               std::max(0, fromEdges.right() - own.right()),
                               std::max(0, fromEdges.bottom() - own.bottom() - pushedDown));
}

// As high as a text box, so that its text, centred by default, stands level with the box beside
// it. Callers may fix another height afterwards.
QLabel* label(QWidget* parent, const char* text) {
    auto* item = new QLabel(parent);
    ui::setText(item, text);
    item->setFont(formFont());
    item->setFixedHeight(kEditHeight);
    return item;
}

QLabel* hint(QWidget* parent, const char* text) {
    auto* item = new QLabel(parent);
    ui::setText(item, text);
    item->setFont(formFont(9));
    item->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

namespace {

/// Text boxes share the width a row gains; the least they get is what they were given.
void growAcross(QWidget* box, int minimumWidth) {
    // Ignored makes the layout disregard the box's own size hint; the minimum width still holds.
    box->setMinimumWidth(minimumWidth);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// The Ignored policy doubles as the mark of a growing control, which is how row() recognises the
// boxes growAcross() has set up. Another control given this policy would be stretched as well.
bool growsAcross(const QWidget* widget) {
    return widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
}

} // namespace

QLineEdit* edit(QWidget* parent, const QString& name, int minimumWidth) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(formFont());
    box->setFixedHeight(kEditHeight);
    growAcross(box, minimumWidth);
    return box;
}

QLineEdit* numberBox(QWidget* parent, const QString& name, int width) {
    QLineEdit* box = edit(parent, name, width);
    box->setFixedWidth(width);
    // setFixedWidth() leaves the policy from edit() in place. Without this line row() would still
    // count the box as growing and give it a stretch it cannot fill.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QPlainTextEdit* multiLineEdit(QWidget* parent, const QString& name, QSize minimum) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setFont(formFont());
    // Tab moves on to the next control, as in the one-line boxes, instead of typing a tab into the
    // text.
    box->setTabChangesFocus(true);
    box->setFixedHeight(minimum.height());
    growAcross(box, minimum.width());
    return box;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const char* text) {
    auto* box = new QCheckBox(parent);
    ui::setText(box, text);
    box->setObjectName(name);
    box->setFont(formFont());
    box->setCursor(Qt::PointingHandCursor);
    box->setFixedHeight(kEditHeight);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const char* text, QSize minimum) {
    auto* item = new QPushButton(parent);
    ui::setText(item, text);
    item->setObjectName(name);
    item->setFont(buttonFont());
    item->setMinimumSize(minimum);
    // The width may grow past `minimum` for a long translated caption, the height may not:
    // QSize(150, 27) means at least 150 wide and exactly 27 high.
    item->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    item->setFixedHeight(minimum.height());
    return item;
}

AvatarBox* avatarBox(QWidget* parent, const QString& name, int side) {
    auto* box = new AvatarBox(parent);
    box->setObjectName(name);
    box->setFixedSize(side, side);
    return box;
}

// The grid becomes the frame's own layout, so a frame takes one FrameRows. Spacing is 0 because
// the distance between rows comes from the row heights. Column 0 holds the labels, and column 1
// takes the width the frame gains.
FrameRows::FrameRows(QGroupBox* frame, int top, int left, int right, int bottom)
    : frame_(frame), grid_(new QGridLayout(frame)) {
    setFrameMargins(frame, grid_, QMargins(left, top, right, bottom));
    grid_->setSpacing(0);
    grid_->setColumnMinimumWidth(0, kLabelWidth);
    grid_->setColumnStretch(1, 1);
}

// `height` is the least distance to the next row, and taller controls push it further.
// `contentHeight` is the label's height, which centres its text on the first line of the controls.
// Without a label text column 0 stays empty and the result is null.
QLabel* FrameRows::add(const char* labelText, QLayout* controls, int height, int contentHeight) {
    const int row = rows_++;
    grid_->setRowMinimumHeight(row, height);
    QLabel* rowLabel = nullptr;
    if (labelText) {
        rowLabel = label(frame_, labelText);
        rowLabel->setFixedHeight(contentHeight);
        // A little room after a label whose text fills its column (a long translation).
        rowLabel->setContentsMargins(0, 0, 4, 0);
        grid_->addWidget(rowLabel, row, 0, Qt::AlignTop);
    }
    grid_->addLayout(controls, row, 1, Qt::AlignTop);
    return rowLabel;
}

// Spans the label column too, for rows that bring their own labels or need the full width.
void FrameRows::addWide(QLayout* controls, int height) {
    const int row = rows_++;
    grid_->setRowMinimumHeight(row, height);
    grid_->addLayout(controls, row, 0, 1, 2, Qt::AlignTop);
}

QLineEdit* FrameRows::addEdit(const char* labelText, const QString& name, int width, int spare,
                              int height) {
    QLineEdit* box = edit(frame_, name, width);
    add(labelText, row({box, Spare{spare}}), height);
    return box;
}

// Lays the items out from left to right: a number is a fixed gap, a Spare is room that may shrink,
// and widgets and layouts are placed as they are. Growing boxes share the extra width equally. A
// nested layout is not searched for them, so a row made of layouts alone ends with a stretch.
QHBoxLayout* row(std::initializer_list<RowItem> items) {
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->setContentsMargins(0, 0, 0, 0);
    bool grows = false;
    for (const RowItem& item : items) {
        if (QWidget* const* widget = std::get_if<QWidget*>(&item)) {
            const bool growing = growsAcross(*widget);
            grows = grows || growing;
            line->addWidget(*widget, growing ? 1 : 0);
        } else if (const int* gap = std::get_if<int>(&item)) {
            line->addSpacing(*gap);
        } else if (const Spare* spare = std::get_if<Spare>(&item)) {
            // Preferred lets the spacer shrink to nothing, so it counts in the row's preferred
            // width but not in its least width. A width of zero or below, which a computed spare
            // can come to, adds no spacer.
            if (spare->width > 0)
                line->addSpacerItem(
                    new QSpacerItem(spare->width, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
        } else {
            line->addLayout(std::get<QLayout*>(item));
        }
    }
    // Nothing that grows: the controls keep their widths at the row's start.
    if (!grows)
        line->addStretch(1);
    return line;
}

// The stretch beside the buttons takes extra width and the one at the foot extra height, so only
// the info frame widens with the page.
QVBoxLayout* pageColumn(QGroupBox* info, QGroupBox* coordinates, QLayout* column, int gap) {
    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    // The coordinate boxes hold a few digits: the frame keeps its width, the buttons their place.
    lower->addWidget(coordinates, 0, Qt::AlignTop);
    lower->addSpacing(gap);
    lower->addLayout(column);
    lower->addStretch(1);
    auto* page = new QVBoxLayout;
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(info);
    page->addSpacing(8);
    page->addLayout(lower);
    page->addStretch(1);
    return page;
}

const char* avatarHint() {
    return QT_TRANSLATE_NOOP("Window", "请上传您的头像，并保证头像比例为：1：1。即：正方形");
}

// The returned grid has no parent yet: the caller adds it to a row, and binds the boxes and the
// button through the struct.
AttachmentRow attachmentRow(QWidget* parent, const AttachmentNames& names, const char* hintText) {
    AttachmentRow row{};
    row.pick = button(parent, QString::fromLatin1(names.pick),
                      QT_TRANSLATE_NOOP("Window", "选择图片附件"), QSize(100, kEditHeight + 4));
    QLabel* widthLabel = label(parent, QT_TRANSLATE_NOOP("Window", "宽度："));
    row.width = numberBox(parent, QString::fromLatin1(names.width), 52);
    QLabel* heightLabel = label(parent, QT_TRANSLATE_NOOP("Window", "高度："));
    row.height = numberBox(parent, QString::fromLatin1(names.height), 52);
    row.lock =
        checkBox(parent, QString::fromLatin1(names.lock), QT_TRANSLATE_NOOP("Window", "锁定比例"));
    row.hint = hint(parent, hintText);
    row.hint->setFixedHeight(kEditHeight);
    // Room after a label whose text fills it, as "Height:" does.
    for (QLabel* item : {widthLabel, heightLabel})
        item->setContentsMargins(0, 0, 2, 0);

    // Two lines: the controls, and under them the hint, below the height's label; the start of
    // the second line is the caller's.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(5);
    // One entry per grid column, a null widget being a gap. The height label lands in column 5 and
    // the lock box in 8, and `column` leaves the loop as 9 for the spacer. kAttachmentHintColumn
    // has to agree with this order, so a column added before the height label moves the hint's
    // place too.
    const struct {
        QWidget* widget;
        int minimumWidth;
    } line[] = {{row.pick, 0},     {nullptr, 8},    {widthLabel, 44}, {row.width, 0}, {nullptr, 8},
                {heightLabel, 44}, {row.height, 0}, {nullptr, 8},     {row.lock, 0}};
    int column = 0;
    for (const auto& [widget, minimumWidth] : line) {
        grid->setColumnMinimumWidth(column, minimumWidth);
        if (widget)
            grid->addWidget(widget, 0, column, Qt::AlignVCenter);
        ++column;
    }
    // What a larger window adds goes after the lock box.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, column);
    grid->setColumnStretch(column, 1);
    // A span of -1 reaches to the last column, so a long hint can use all the width to its right.
    grid->addWidget(row.hint, 1, kAttachmentHintColumn, 1, -1);
    row.grid = grid;
    return row;
}

} // namespace form

namespace {

constexpr int kCoordinateHeaderTop = 22;
constexpr int kCoordinateHeaderPitch = 20;
constexpr int kCoordinateBoxWidth = 76;
constexpr int kCoordinateGap = 8;

QLineEdit* coordinateBox(QWidget* frame, const QString& name) {
    return form::numberBox(frame, name, kCoordinateBoxWidth);
}

} // namespace

// Makes a header line and one line per entry of `rows`, each with an x and a y box, and binds
// every box to its field in `binding`. The caller only places the frame.
QGroupBox* coordinateFrame(QWidget* parent, const QString& name, int width,
                           const QList<CoordinateRow>& rows, FieldBinding& binding) {
    QGroupBox* box = form::frame(parent, name, form::coordinateCaption());
    form::FrameRows lines(box, kCoordinateHeaderTop);
    // What `width` leaves after two side margins of 16, the label column, both boxes and their
    // gap. For 280 that is 280 - 32 - 152 - 8 = 88, less kLabelWidth.
    const int spare = width - 2 * 16 - form::kLabelWidth - 2 * kCoordinateBoxWidth - kCoordinateGap;
    QLabel* headers[2];
    // Each caption is paired with the address of its slot, so the loop fills both headers before
    // the row below uses them.
    for (const auto& [caption, header] :
         {std::pair{QT_TRANSLATE_NOOP("Window", "横坐标"), &headers[0]},
          std::pair{QT_TRANSLATE_NOOP("Window", "纵坐标"), &headers[1]}}) {
        *header = form::label(box, caption);
        (*header)->setFixedSize(kCoordinateBoxWidth, 18);
        (*header)->setAlignment(Qt::AlignCenter);
    }
    // There is no label, but column 0 keeps its least width, and the same box widths and gap as
    // below put each header over its boxes.
    lines.add(nullptr, form::row({headers[0], kCoordinateGap, headers[1], form::Spare{spare}}),
              kCoordinateHeaderPitch);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CoordinateRow& row = rows[i];
        QLineEdit* x = coordinateBox(box, row.xName);
        QLineEdit* y = coordinateBox(box, row.yName);
        binding.bind(row.xField, x);
        binding.bind(row.yField, y);
        // The last row needs no distance to a next one, so it takes only the height of its boxes.
        const bool last = i + 1 == rows.size();
        lines.add(row.label, form::row({x, kCoordinateGap, y, form::Spare{spare}}),
                  last ? form::kEditHeight : form::kRowPitch);
    }
    box->setMinimumWidth(width);
    return box;
}

} // namespace pictavo
