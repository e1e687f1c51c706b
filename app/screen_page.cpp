#include "screen_page.h"

#include "artwork.h"
#include "avatar_box.h"
#include "page_form.h"
#include "saving.h"
#include "tab_control.h"
#include "window_text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pictavo {

QRect twipsRect(int x, int y, int width, int height) {
    return QRect(x / 15, y / 15, width / 15, height / 15);
}

namespace {

// What the save dialog remembers between runs.
const QString kSaveFolderKey = QStringLiteral("save/folder");
const QString kSaveTypeKey = QStringLiteral("save/type");

/// Where a save dialog opens when this run has not saved yet: the folder of the last save, else
/// the user's Pictures folder, else the home folder.
QString firstSaveFolder(const Settings& settings) {
    const QString remembered = settings.value(kSaveFolderKey).toString();
    if (!remembered.isEmpty() && QDir(remembered).exists())
        return remembered;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}

} // namespace

QString saveDialogFilters() {
    return ui::text(QT_TRANSLATE_NOOP(
        "Window", "JPG图片文件 (*.jpg);;PNG图片文件 (*.png);;BMP图片文件 (*.bmp)"));
}

QString saveTypeSuffix(const QString& filter) {
    // The entries are told apart by their pattern, which no translation changes.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(filter);
    if (!match.hasMatch())
        return {};
    const QString suffix = match.captured(1).toLower();
    return saveDialogFilters().contains(QStringLiteral("(*.%1)").arg(suffix)) ? suffix : QString();
}

QString saveTypeFilter(const QString& suffix) {
    const QStringList entries = saveDialogFilters().split(QStringLiteral(";;"));
    for (const QString& entry : entries)
        if (!suffix.isEmpty() && saveTypeSuffix(entry) == suffix)
            return entry;
    return entries.first();
}

QString withSaveTypeSuffix(const QString& fileName, const QString& filter) {
    const QString suffix = saveTypeSuffix(filter);
    if (suffix.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + u'.' + suffix;
}

QString suggestedSaveName(const QString& folder, const QString& caption, const QDateTime& when,
                          const QString& suffix) {
    // Dots rather than colons in the time: a colon is not allowed in names on every disk.
    const QString name =
        QStringLiteral("%1 %2.%3")
            .arg(caption, when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")), suffix);
    return QDir(folder).filePath(name);
}

QString ScreenPage::caption() const {
    QStringList parts;
    for (const char* source : captionSources_)
        parts << ui::text(source);
    return parts.join(u' ');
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
    growWithTabControl(box);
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
    generateButton_ = generateButton;
    saveButton_ = saveButton;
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
    Settings& settings = *context_.settings;
    QString type = saveTypeFilter(settings.value(kSaveTypeKey).toString());
    const QString startName =
        !context_.lastSaveName.isEmpty()
            ? context_.lastSaveName
            : suggestedSaveName(firstSaveFolder(settings), caption(), QDateTime::currentDateTime(),
                                saveTypeSuffix(type));
    const QString chosen = context_.dialogs->saveFile(
        window(), ui::text(QT_TRANSLATE_NOOP("Window", "请选择要保存的路径")), startName,
        saveDialogFilters(), &type);
    if (chosen.isEmpty())
        return;
    const QString fileName = withSaveTypeSuffix(chosen, type);
    context_.lastSaveName = fileName;
    settings.setValue(kSaveFolderKey, QFileInfo(fileName).absolutePath());
    if (const QString suffix = saveTypeSuffix(type); !suffix.isEmpty())
        settings.setValue(kSaveTypeKey, suffix);
    const SaveOutcome outcome = savePicture(canvas().Image(), fileName);
    if (outcome.ok) {
        context_.setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "图片已保存到：%1"))
                               .arg(QDir::toNativeSeparators(fileName)));
        context_.dialogs->information(window(), context_.messageTitle(),
                                      ui::text(QT_TRANSLATE_NOOP("Window", "图片保存成功")));
    } else {
        context_.dialogs->error(window(), context_.messageTitle(),
                                ui::text(QT_TRANSLATE_NOOP("Window", "图片保存失败：%1\n%2"))
                                    .arg(fileName, outcome.error));
    }
}

PageState ScreenPage::state() const {
    PageState state;
    state.screenId = screen_->id;
    saveState(state);
    return state;
}

void ScreenPage::setState(const PageState& state) {
    reset();
    restoreState(state);
}

void ScreenPage::saveSlot(PageState& state, const QString& field, int slotNumber) const {
    if (const std::optional<PictureSource> source = context_.pictures.source(slotNumber))
        state.pictures.insert(field, *source);
}

void ScreenPage::restoreSlot(const PageState& state, const QString& field, int slotNumber,
                             AvatarBox* box) {
    const auto it = state.pictures.constFind(field);
    if (it == state.pictures.constEnd())
        return;
    context_.pictures.restore(slotNumber, *it);
    if (box)
        restoreBox(state, field, *box);
}

void ScreenPage::saveBox(PageState& state, const QString& field, const AvatarBox& box) {
    if (const std::optional<PictureSource> source = box.source())
        state.pictures.insert(field, *source);
}

void ScreenPage::restoreBox(const PageState& state, const QString& field, AvatarBox& box) {
    const auto it = state.pictures.constFind(field);
    if (it == state.pictures.constEnd())
        return;
    const QImage picture = sourcePicture(*it);
    if (it->defaultAvatar || picture.isNull())
        box.setPicture(defaultAvatar());
    else
        box.showPicked(*it, picture);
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
