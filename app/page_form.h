#pragma once

#include "field_binding.h"

#include <QHBoxLayout>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <initializer_list>
#include <variant>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace pictavo {

class AvatarBox;

// Building blocks of the screen pages' forms. The sizes are the least a control gets: text
// boxes and frames grow into the room a larger window gives, labels are as wide as their text.
namespace form {

inline constexpr int kEditHeight = 23; ///< a text box, 345 twips
inline constexpr int kRowPitch = 30;   ///< from one field row to the next
inline constexpr int kLabelWidth = 76; ///< room for "转账用户：" at 10.5 points
inline constexpr int kButtonWidth = 121;
inline constexpr int kButtonHeight = 41; ///< 615 twips, as on the wallet tab

// Captions, labels and hints are window texts: their Chinese source, marked with
// QT_TRANSLATE_NOOP("Window", ...), shown in the current language (see window_text.h).

/// The captions of the two kinds of frame on every page.
const char* infoCaption();
const char* coordinateCaption();

QGroupBox* frame(QWidget* parent, const QString& name, const char* caption);
/// Gives `layout`, the layout of `frame`, the margins `fromEdges` from the frame's outer edges,
/// its title and border counted in; a title taller than the top margin pushes the rows down
/// and the foot gives the difference back.
void setFrameMargins(QGroupBox* frame, QLayout* layout, QMargins fromEdges);
QLabel* label(QWidget* parent, const char* text);
/// A smaller label that tells the user what a control expects.
QLabel* hint(QWidget* parent, const char* text);
/// A text box at least `minimumWidth` wide that takes the width its row gives it.
QLineEdit* edit(QWidget* parent, const QString& name, int minimumWidth);
/// A text box for a few digits (a size, a coordinate): `width` wide in any window.
QLineEdit* numberBox(QWidget* parent, const QString& name, int width);
QPlainTextEdit* multiLineEdit(QWidget* parent, const QString& name, QSize minimum);
QCheckBox* checkBox(QWidget* parent, const QString& name, const char* text);
QPushButton* button(QWidget* parent, const QString& name, const char* text, QSize minimum);
AvatarBox* avatarBox(QWidget* parent, const QString& name, int side);

/// The rows of a frame, top to bottom: each row a label in the label column, at least
/// kLabelWidth wide and as wide as the widest label, and its controls after it.
class FrameRows {
public:
    /// Rows inside `frame`, the first `top` pixels below its top edge.
    explicit FrameRows(QGroupBox* frame, int top, int left = 16, int right = 16, int bottom = 12);
    /// The next row: `height` pixels from its top to the next row's top, `label` (if any) in
    /// the label column and `controls` after it, `contentHeight` high with the label's text in
    /// their middle. Returns the label.
    QLabel* add(const char* labelText, QLayout* controls, int height = kRowPitch,
                int contentHeight = kEditHeight);
    /// A row whose controls start at the frame's left edge, under the labels too.
    void addWide(QLayout* controls, int height);
    /// A row of one labelled text box, `width` wide at least, with `spare` pixels beside it.
    QLineEdit* addEdit(const char* labelText, const QString& name, int width, int spare,
                       int height = kRowPitch);

    QGridLayout* grid() const { return grid_; }
    int rowCount() const { return rows_; }

private:
    QWidget* frame_;
    QGridLayout* grid_;
    int rows_ = 0;
};

/// A row of controls, left to right. A number is that many pixels of space; spare(n) is room
/// that the controls' row gives up first when a longer translation needs it, and the text boxes
/// and multi-line boxes share what a larger window adds.
struct Spare {
    int width;
};
using RowItem = std::variant<QWidget*, int, Spare, QLayout*>;
QHBoxLayout* row(std::initializer_list<RowItem> items);

/// A page's form: the information frame, and under it the coordinate frame with `column` (the
/// buttons) `gap` after it. The information frame takes the width the window gives.
QVBoxLayout* pageColumn(QGroupBox* info, QGroupBox* coordinates, QLayout* column, int gap);

/// The hint beside or above an avatar box that the user picks.
const char* avatarHint();

/// The attachment line of a Moments page: the pick button, the width and height boxes, the
/// lock-ratio box, and under the height the hint with the suggested height.
struct AttachmentRow {
    QPushButton* pick;
    QLineEdit* width;
    QLineEdit* height;
    QCheckBox* lock;
    QLabel* hint;
    /// Row 0: the pick button to the lock box; row 1: the hint from kAttachmentHintColumn on,
    /// columns before it free for a field of the page's own.
    QGridLayout* grid;
};
inline constexpr int kAttachmentHintColumn = 5;
struct AttachmentNames {
    const char* pick;
    const char* width;
    const char* height;
    const char* lock;
};
AttachmentRow attachmentRow(QWidget* parent, const AttachmentNames& names, const char* hintText);

} // namespace form

/// One row of a coordinate frame: its label and the x and y boxes with their field names.
struct CoordinateRow {
    const char* label;
    QString xName;
    QString xField;
    QString yName;
    QString yField;
};

/// The frame "坐标调整 ( 请在原有基础上进行微调 )", at least `width` wide: the column labels
/// "横坐标" and "纵坐标" over one row per coordinate pair. Its boxes are bound in `binding`.
QGroupBox* coordinateFrame(QWidget* parent, const QString& name, int width,
                           const QList<CoordinateRow>& rows, FieldBinding& binding);

} // namespace pictavo
