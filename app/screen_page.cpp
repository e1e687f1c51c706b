#include "screen_page.h"

#include "artwork.h"
#include "page_form.h"
#include "saving.h"
#include "tab_control.h"
#include "window_text.h"

#include <QFileInfo>

namespace pictavo {

QRect twipsRect(int x, int y, int width, int height) {
    return QRect(x / 15, y / 15, width / 15, height / 15);
}

QString saveDialogFilters() {
    return ui::text(QT_TRANSLATE_NOOP(
        "Window", "JPG图片文件 (*.jpg);;PNG图片文件 (*.png);;BMP图片文件 (*.bmp)"));
}

ScreenPage::ScreenPage(const QString& screenId, AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), screen_(findScreen(screenId)) {
    Q_ASSERT(screen_);
}

ScreenPage::~ScreenPage() = default;

Canvas& ScreenPage::canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<Canvas>(templatePicture(screen_->templateName));
    return *canvas_;
}

PreviewBox* ScreenPage::makePreview(const QString& objectName) {
    auto* box = new PreviewBox(this);
    box->setObjectName(objectName);
    placeOnTabControl(box, 6720, 480, 4575, 8160);
    preview_ = box;
    return box;
}

ScreenPage::Buttons ScreenPage::placeButtons(const QString& generateName, QRect generateRect,
                                             const QString& saveName, QRect saveRect) {
    QPushButton* generateButton =
        form::button(this, generateName, QT_TRANSLATE_NOOP("Window", "生成图片"), generateRect);
    connect(generateButton, &QPushButton::clicked, this, &ScreenPage::generate);
    QPushButton* saveButton =
        form::button(this, saveName, QT_TRANSLATE_NOOP("Window", "保存图片"), saveRect);
    connect(saveButton, &QPushButton::clicked, this, &ScreenPage::save);
    return {generateButton, saveButton};
}

void ScreenPage::generate() {
    const ComposeResult result = renderScreen(*screen_, readInput(), canvas());
    if (!result.ok()) {
        context_.setStatus(result.prompt);
        return;
    }
    generated_ = true;
    if (preview_)
        preview_->setPicture(canvas().Image());
    if (result.unreadableFiles.isEmpty()) {
        context_.setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "图片已成功生成..")));
    } else {
        QStringList names;
        for (const QString& path : result.unreadableFiles)
            names << QFileInfo(path).fileName();
        context_.setStatus(
            ui::text(QT_TRANSLATE_NOOP("Window", "图片已生成，但无法读取图片文件：%1"))
                .arg(names.join(ui::text(QT_TRANSLATE_NOOP("Window", "、")))));
    }
}

void ScreenPage::save() {
    if (!generated_) {
        context_.setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "请先生成图片")));
        return;
    }
    const QString fileName = context_.dialogs->saveFile(
        window(), ui::text(QT_TRANSLATE_NOOP("Window", "请选择要保存的路径")),
        context_.lastSaveName, saveDialogFilters());
    if (fileName.isEmpty())
        return;
    context_.lastSaveName = fileName;
    const SaveOutcome outcome = savePicture(canvas().Image(), fileName);
    if (outcome.ok) {
        context_.dialogs->information(window(), context_.messageTitle(),
                                      ui::text(QT_TRANSLATE_NOOP("Window", "图片保存成功")));
    } else {
        context_.dialogs->error(window(), context_.messageTitle(),
                                ui::text(QT_TRANSLATE_NOOP("Window", "图片保存失败：%1\n%2"))
                                    .arg(fileName, outcome.error));
    }
}

void ScreenPage::reset() {
    resetFields();
    generated_ = false;
    if (canvas_)
        canvas_->Cls();
    if (preview_)
        preview_->clear();
}

} // namespace pictavo
