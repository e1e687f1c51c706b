#include "page_form.h"

#include "app_context.h"
#include "avatar_box.h"
#include "window_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pictavo {

namespace form {

const char* infoCaption() {
    return QT_TRANSLATE_NOOP("Window", "信息设置");
}

const char* coordinateCaption() {
    return QT_TRANSLATE_NOOP("Window", "坐标调整 ( 请在原有基础上进行微调 )");
}

QGroupBox* frame(QWidget* parent, const QString& name, const char* caption, QRect rect) {
    auto* box = new QGroupBox(parent);
    ui::setText(box, caption);
    box->setObjectName(name);
    box->setFont(formFont());
    box->setGeometry(rect);
    return box;
}

QLabel* label(QWidget* parent, const char* text, QRect rect) {
    auto* item = new QLabel(parent);
    ui::setText(item, text);
    item->setFont(formFont());
    item->setGeometry(rect);
    return item;
}

QLabel* hint(QWidget* parent, const char* text, QRect rect) {
    auto* item = new QLabel(parent);
    ui::setText(item, text);
    item->setFont(formFont(9));
    item->setWordWrap(true);
    item->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setGeometry(rect);
    return item;
}

QLineEdit* edit(QWidget* parent, const QString& name, QRect rect) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(formFont());
    box->setGeometry(rect);
    return box;
}

QLineEdit* labelledEdit(QWidget* parent, const char* labelText, const QString& name, int x, int y,
                        int editWidth, int labelWidth) {
    label(parent, labelText, QRect(x, y, labelWidth, kEditHeight));
    return edit(parent, name, QRect(x + labelWidth, y, editWidth, kEditHeight));
}

QPlainTextEdit* multiLineEdit(QWidget* parent, const QString& name, QRect rect) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setFont(formFont());
    box->setTabChangesFocus(true);
    box->setGeometry(rect);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const char* text, QRect rect) {
    auto* box = new QCheckBox(parent);
    ui::setText(box, text);
    box->setObjectName(name);
    box->setFont(formFont());
    box->setCursor(Qt::PointingHandCursor);
    box->setGeometry(rect);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const char* text, QRect rect) {
    auto* item = new QPushButton(parent);
    ui::setText(item, text);
    item->setObjectName(name);
    item->setFont(buttonFont());
    item->setGeometry(rect);
    return item;
}

AvatarBox* avatarBox(QWidget* parent, const QString& name, QRect rect) {
    auto* box = new AvatarBox(parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    return box;
}

const char* avatarHint() {
    return QT_TRANSLATE_NOOP("Window", "请上传您的头像，并保证头像比例为：1：1。即：正方形");
}

AttachmentRow attachmentRow(QWidget* parent, int y, const AttachmentNames& names,
                            const char* hintText) {
    AttachmentRow row{};
    row.pick =
        button(parent, QString::fromLatin1(names.pick), QT_TRANSLATE_NOOP("Window", "选择图片附件"),
               QRect(16, y - 2, 100, kEditHeight + 4));
    label(parent, QT_TRANSLATE_NOOP("Window", "宽度："), QRect(124, y, 44, kEditHeight));
    row.width = edit(parent, QString::fromLatin1(names.width), QRect(168, y, 52, kEditHeight));
    label(parent, QT_TRANSLATE_NOOP("Window", "高度："), QRect(228, y, 44, kEditHeight));
    row.height = edit(parent, QString::fromLatin1(names.height), QRect(272, y, 52, kEditHeight));
    row.lock = checkBox(parent, QString::fromLatin1(names.lock),
                        QT_TRANSLATE_NOOP("Window", "锁定比例"), QRect(332, y, 76, kEditHeight));
    row.hint = hint(parent, hintText, QRect(228, y + kRowPitch, 110, kEditHeight));
    return row;
}

} // namespace form

namespace {

constexpr int kCoordinateHeaderY = 22;
constexpr int kCoordinateFirstRowY = 42;
constexpr int kCoordinateBoxWidth = 76;
constexpr int kCoordinateGap = 8;

} // namespace

int coordinateFrameHeight(int rowCount) {
    return kCoordinateFirstRowY + (rowCount - 1) * form::kRowPitch + form::kEditHeight + 12;
}

QGroupBox* coordinateFrame(QWidget* parent, const QString& name, QRect rect,
                           const QList<CoordinateRow>& rows, FieldBinding& binding) {
    QGroupBox* box = form::frame(parent, name, form::coordinateCaption(), rect);
    const int xColumn = 16 + form::kLabelWidth;
    const int yColumn = xColumn + kCoordinateBoxWidth + kCoordinateGap;
    for (const auto& [caption, column] :
         {std::pair{QT_TRANSLATE_NOOP("Window", "横坐标"), xColumn},
          std::pair{QT_TRANSLATE_NOOP("Window", "纵坐标"), yColumn}}) {
        QLabel* header =
            form::label(box, caption, QRect(column, kCoordinateHeaderY, kCoordinateBoxWidth, 18));
        header->setAlignment(Qt::AlignCenter);
    }
    int y = kCoordinateFirstRowY;
    for (const CoordinateRow& row : rows) {
        form::label(box, row.label, QRect(16, y, form::kLabelWidth, form::kEditHeight));
        binding.bind(
            row.xField,
            form::edit(box, row.xName, QRect(xColumn, y, kCoordinateBoxWidth, form::kEditHeight)));
        binding.bind(
            row.yField,
            form::edit(box, row.yName, QRect(yColumn, y, kCoordinateBoxWidth, form::kEditHeight)));
        y += form::kRowPitch;
    }
    return box;
}

} // namespace pictavo
