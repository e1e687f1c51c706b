#pragma once

#include "field_binding.h"

#include <QList>
#include <QRect>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace pictavo {

class AvatarBox;

// Building blocks of the screen pages' forms. Positions are pixels of the parent widget.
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

QGroupBox* frame(QWidget* parent, const QString& name, const char* caption, QRect rect);
QLabel* label(QWidget* parent, const char* text, QRect rect);
/// A smaller, wrapping label that tells the user what a control expects.
QLabel* hint(QWidget* parent, const char* text, QRect rect);
QLineEdit* edit(QWidget* parent, const QString& name, QRect rect);
/// A label of `labelWidth` at (x, y) and a text box of `editWidth` after it.
QLineEdit* labelledEdit(QWidget* parent, const char* labelText, const QString& name, int x, int y,
                        int editWidth, int labelWidth = kLabelWidth);
QPlainTextEdit* multiLineEdit(QWidget* parent, const QString& name, QRect rect);
QCheckBox* checkBox(QWidget* parent, const QString& name, const char* text, QRect rect);
QPushButton* button(QWidget* parent, const QString& name, const char* text, QRect rect);
AvatarBox* avatarBox(QWidget* parent, const QString& name, QRect rect);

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
};
struct AttachmentNames {
    const char* pick;
    const char* width;
    const char* height;
    const char* lock;
};
AttachmentRow attachmentRow(QWidget* parent, int y, const AttachmentNames& names,
                            const char* hintText);

} // namespace form

/// One row of a coordinate frame: its label and the x and y boxes with their field names.
struct CoordinateRow {
    const char* label;
    QString xName;
    QString xField;
    QString yName;
    QString yField;
};

/// The frame "坐标调整 ( 请在原有基础上进行微调 )": the column labels "横坐标" and "纵坐标" over
/// one row per coordinate pair. Its boxes are bound in `binding`. Height: coordinateFrameHeight.
QGroupBox* coordinateFrame(QWidget* parent, const QString& name, QRect rect,
                           const QList<CoordinateRow>& rows, FieldBinding& binding);
int coordinateFrameHeight(int rowCount);

} // namespace pictavo
