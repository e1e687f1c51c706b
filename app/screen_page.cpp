#include "screen_page.h"

#include "artwork.h"
#include "avatar_box.h"
#include "draft_preview.h"
#include "file_drop.h"
#include "list_editor.h"
#include "numbers.h"
#include "page_form.h"
#include "page_layout.h"
#include "picking.h"
#include "saving.h"
#include "window_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace pictavo {

namespace {

/// Room right of the form on a page of an inner tab control.
constexpr int kInnerPageRight = 10;

/// Where a page's own preview sits, from the tab control's top-left corner.
const QRect kPreviewTwips(6720, 480, 4575, 8160);

/// Where a save dialog opens when this run has not saved yet: the folder of the last save, else
/// the user's Pictures folder, else the home folder.
QString firstSaveFolder(const Settings& settings) {
    const QString remembered = settings.read(setting::saveFolder).toString();
    if (!remembered.isEmpty() && QDir(remembered).exists())
        return remembered;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}

} // namespace

QStringList saveDialogEntries() {
    // The three types at the usual size first, as they always were; then the larger sizes.
    QStringList entries =
        ui::text(QT_TRANSLATE_NOOP("Window",
                                   "JPG图片文件 (*.jpg);;PNG图片文件 (*.png);;BMP图片文件 (*.bmp)"))
            .split(QStringLiteral(";;"));
    const qsizetype typeCount = entries.size();
    for (int scale = 2; scale <= kMaxScale; ++scale) {
        const QSize size = canvasSizePx(scale);
        for (qsizetype i = 0; i < typeCount; ++i) {
            const QString suffix = saveTypeSuffix(entries[i]);
            entries << ui::text(QT_TRANSLATE_NOOP("Window", "%1图片文件，%2 倍 %3×%4 (*.%5)"))
                           .arg(suffix.toUpper())
                           .arg(scale)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(suffix);
        }
    }
    return entries;
}

QString saveDialogFilters() {
    return saveDialogEntries().join(QStringLiteral(";;"));
}

// Returns lower-case "jpg", "png" or "bmp", and an empty string for any other filter, including
// one whose pattern is not at the end. Callers take the empty string to mean that the type is
// unknown.
QString saveTypeSuffix(const QString& filter) {
    // The entries are told apart by their pattern, which no translation changes.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(filter);
    if (!match.hasMatch())
        return {};
    const QString suffix = match.captured(1).toLower();
    return suffix == u"jpg" || suffix == u"png" || suffix == u"bmp" ? suffix : QString();
}

// Matches the whole entry text, so the filter must be one of the current entries; anything else
// counts as scale 1. The PNG entry at double size has index 4, and 4 / 3 + 1 = 2.
int saveTypeScale(const QString& filter) {
    const QStringList entries = saveDialogEntries();
    const qsizetype index = entries.indexOf(filter);
    // Three types at each scale, in order.
    return index < 0 ? 1 : static_cast<int>(index / 3) + 1;
}

// The reverse of saveTypeSuffix and saveTypeScale together. An empty or unknown suffix, or a scale
// not listed, falls back to the first entry, JPG at the usual size.
QString saveTypeFilter(const QString& suffix, int scale) {
    const QStringList entries = saveDialogEntries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!suffix.isEmpty() && saveTypeSuffix(entries[i]) == suffix && i / 3 + 1 == scale)
            return entries[i];
    return entries.first();
}

// Adds the type's suffix only to a name that has none: "photo" saved as PNG becomes "photo.png",
// while "photo.bmp" keeps its own suffix whatever the filter says.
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
    // Single shot with no delay: the slot runs once control is back in the event loop, so the many
    // signals of one paste, drag step or restore lead to one settle.
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(0);
    connect(&settleTimer_, &QTimer::timeout, this, &ScreenPage::settle);
}

ScreenPage::~ScreenPage() {
    // The history empties itself as it goes, which is no change the window should hear of.
    if (history_)
        disconnect(&history_->stack(), nullptr, this, nullptr);
}

Canvas& ScreenPage::canvas() {
    return context_.renders.canvas(*screen_);
}

PreviewBox* ScreenPage::makePreview(const QString& objectName) {
    auto* box = new PreviewBox(this);
    box->setObjectName(objectName);
    usePreview(box);
    return box;
}

void ScreenPage::layOutPage(QLayout* form, QPoint topLeft, int width) {
    if (!preview_ || sharesPreview_) {
        // An inner tab's page: the form fills it; the preview is the outer tab's.
        auto* page = new QVBoxLayout(this);
        page->setContentsMargins(topLeft.x(), topLeft.y(), kInnerPageRight, 0);
        page->addLayout(form);
        return;
    }
    auto* page = new PageLayout(this);
    page->setForm(form, topLeft, width);
    page->setPicture(preview_, kPreviewTwips);
}

void ScreenPage::layOutPageInTwips(QLayout* form, QPoint twips, int widthTwips) {
    auto* page = new PageLayout(this);
    page->setFormInTwips(form, twips, widthTwips);
    page->setPicture(preview_, kPreviewTwips);
}

void ScreenPage::usePreview(PreviewBox* preview) {
    preview_ = preview;
    sharesPreview_ = preview->parentWidget() != this;
    preview_->setZoomable(true);
    connectPreview();
}

void ScreenPage::connectPreview() {
    connect(preview_, &PreviewBox::dragStarted, this, [this](const QString& item) {
        if (ownsPreview())
            beginMove(item);
    });
    connect(preview_, &PreviewBox::dragMoved, this, [this](const QString&, QPoint offset) {
        if (ownsPreview())
            moveBy(offset);
    });
    connect(preview_, &PreviewBox::dragFinished, this, [this] {
        if (ownsPreview())
            endMove();
    });
    connect(preview_, &PreviewBox::nudged, this, [this](const QString& item, QPoint offset) {
        if (ownsPreview() && beginMove(item)) {
            moveBy(offset);
            endMove();
        }
    });
    connect(preview_, &PreviewBox::textEditRequested, this, [this](const QString& item) {
        if (!ownsPreview())
            return;
        if (QWidget* edit = textFieldEdit(item)) {
            if (const auto* line = qobject_cast<QLineEdit*>(edit))
                preview_->editText(item, line->text());
            else
                preview_->editText(item, static_cast<QPlainTextEdit*>(edit)->toPlainText(),
                                   PreviewBox::Lines::Many);
        }
    });
    // A press on an item of a list entry (a bubble, a comment) selects its row.
    connect(preview_, &PreviewBox::itemPressed, this, [this](const QStringList& fields) {
        if (ownsPreview())
            selectEntryOf(fields);
    });
    connect(preview_, &PreviewBox::textCommitted, this,
            [this](const QString& item, const QString& text) {
                if (ownsPreview())
                    typeIntoField(item, text);
            });
}

void ScreenPage::selectEntryOf(const QStringList& fields) {
    for (const QString& field : fields)
        if (const std::optional<EntryAddress> entry = entryAddress(*screen_, field))
            if (ListEditor* editor = listEditors_.value(entry->list->name)) {
                editor->setCurrent(entry->index);
                return;
            }
}

QWidget* ScreenPage::textFieldEdit(const QString& item) const {
    for (const LayoutItem& drawn : preview_->layout()) {
        if (drawn.name != item || drawn.kind != LayoutItem::Kind::Text)
            continue;
        for (const QString& field : drawn.fields) {
            if (QLineEdit* edit = fieldEdit(field))
                return edit;
            for (QPlainTextEdit* edit : findChildren<QPlainTextEdit*>())
                if (edit->property(kFieldProperty).toString() == field)
                    return edit;
        }
    }
    return nullptr;
}

void ScreenPage::typeIntoField(const QString& item, const QString& text) {
    QWidget* edit = textFieldEdit(item);
    auto* line = qobject_cast<QLineEdit*>(edit);
    auto* lines = qobject_cast<QPlainTextEdit*>(edit);
    if ((!line && !lines) || (line ? line->text() : lines->toPlainText()) == text)
        return;
    // What was typed on the picture is one step of its own, apart from any typing before it.
    recordChange();
    if (line)
        line->setText(text);
    else
        lines->setPlainText(text);
    pending_.onPicture = true;
    renderRequested_ = true;
    settleTimer_.start();
}

bool ScreenPage::ownsPreview() const {
    return preview_ && preview_->source() == this;
}

bool ScreenPage::takesPreview() const {
    // The preview's holder is the tab that both pages sit on; the page in front there is the
    // inner tab the user has chosen, whichever tab the window shows.
    return preview_ && (!sharesPreview_ || ownsPreview() || isVisibleTo(preview_->parentWidget()));
}

bool ScreenPage::inFront() const {
    return isVisibleTo(window());
}

void ScreenPage::watch(QObject* control) {
    // Controls of list entries come and go; each is watched once.
    if (control->property("pictavoWatched").toBool())
        return;
    control->setProperty("pictavoWatched", true);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        connect(edit, &QLineEdit::textChanged, this, &ScreenPage::edited);
        connect(edit, &QLineEdit::textEdited, this,
                [this](const QString& text) { pending_.typed = text; });
        // The tab's undo, not the field's own, answers the undo keys.
        edit->installEventFilter(this);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) {
        connect(lines, &QPlainTextEdit::textChanged, this, &ScreenPage::edited);
        lines->setUndoRedoEnabled(false);
        lines->installEventFilter(this);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        connect(check, &QCheckBox::toggled, this, &ScreenPage::edited);
    } else if (auto* choice = qobject_cast<QComboBox*>(control)) {
        connect(choice, &QComboBox::currentIndexChanged, this, &ScreenPage::edited);
    } else if (auto* box = qobject_cast<AvatarBox*>(control)) {
        connect(box, &AvatarBox::pictureChanged, this, &ScreenPage::edited);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        // A pick can change no more than a path (a second cover while the box is unticked).
        if (button != generateButton_ && button != saveButton_)
            connect(button, &QPushButton::clicked, this, &ScreenPage::edited);
    }
}

void ScreenPage::bindList(const QString& list, ListEditor* editor,
                          std::function<void(AvatarBox*, const QStringList&)> drop,
                          std::function<void(AvatarBox*, const QString&)> pick) {
    const auto listField = std::find_if(screen_->fields.cbegin(), screen_->fields.cend(),
                                        [&](const FieldDef& def) { return def.name == list; });
    Q_ASSERT(listField != screen_->fields.cend());
    fields_.bindList(*screen_, *listField, editor);
    connect(editor, &ListEditor::controlMade, this, [this](QWidget* control) { watch(control); });
    connect(editor, &ListEditor::entriesChanged, this, &ScreenPage::edited);
    listEditors_.insert(list, editor);
    if (!pick)
        pick = [this](AvatarBox* box, const QString&) {
            pickAvatar(context_, *box, {}, DefaultRestore::Before);
        };
    connect(editor, &ListEditor::pictureClicked, this, std::move(pick));
    if (!drop)
        drop = [this, editor](AvatarBox* box, const QStringList& paths) {
            if (box) {
                useAvatarFile(context_, *box, {}, DefaultRestore::Before, paths.first());
                return;
            }
            // Beside the boxes: a new entry for each file, in its first picture.
            const auto picture = std::find_if(
                editor->list().group.cbegin(), editor->list().group.cend(),
                [](const FieldDef& field) { return field.kind == FieldKind::Picture; });
            for (const QString& path : paths) {
                const int index = editor->appendEntry();
                if (auto* made = qobject_cast<AvatarBox*>(editor->control(index, picture->name)))
                    useAvatarFile(context_, *made, {}, DefaultRestore::Before, path);
            }
        };
    connect(editor, &ListEditor::picturesDropped, this, std::move(drop));
}

void ScreenPage::watchEdits() {
    fields_.resetTo(*screen_);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        watch(edit);
    for (QPlainTextEdit* edit : findChildren<QPlainTextEdit*>())
        watch(edit);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        watch(box);
    for (AvatarBox* box : findChildren<AvatarBox*>())
        watch(box);
    for (QPushButton* button : findChildren<QPushButton*>())
        watch(button);
    history_ =
        new PageHistory([this] { return state(); },
                        [this](const Composition& state) { applyHistoryState(state); }, this);
    // The history's clean mark is the state last opened or saved: undoing back to it is clean.
    connect(&history_->stack(), &QUndoStack::cleanChanged, this, &ScreenPage::documentChanged);
    connect(&history_->stack(), &QUndoStack::indexChanged, this, &ScreenPage::undoableChanged);
    connect(&history_->stack(), &QUndoStack::canUndoChanged, this, &ScreenPage::undoableChanged);
    connect(&history_->stack(), &QUndoStack::canRedoChanged, this, &ScreenPage::undoableChanged);
}

void ScreenPage::setLivePreview(bool on) {
    live_ = on;
}

void ScreenPage::edited() {
    QObject* control = sender();
    if (pending_.control && pending_.control != control)
        pending_.mixed = true;
    pending_.control = control;
    ++pending_.changes;
    if (move_)
        pending_.move = moveNumber_;
    settleTimer_.start();
    emit changed();
    emit undoableChanged();
}

void ScreenPage::recordChange() {
    const PendingChange change = std::exchange(pending_, {});
    if (!history_ || change.changes == 0)
        return;
    // Typing into one field merges into one step. A field that a rule rewrote after the
    // keystroke (the wallet's filter emptying it) makes a step of its own, so that undoing it
    // brings back the text before that keystroke; so does any other change.
    QString mergeKey;
    const auto* line = qobject_cast<QLineEdit*>(change.control);
    const bool typing =
        !change.mixed && !change.rewritten && !change.onPicture &&
        ((line && change.typed == line->text()) || qobject_cast<QPlainTextEdit*>(change.control));
    if (change.move)
        mergeKey = QStringLiteral("move %1").arg(change.move);
    else if (typing)
        mergeKey = QStringLiteral("type %1").arg(change.control->objectName());
    history_->record(mergeKey);
    // A change that came back to where it began records nothing, and the stack says nothing.
    emit undoableChanged();
}

bool ScreenPage::eventFilter(QObject* watched, QEvent* event) {
    // A text box claims the undo keys for its own undo; left unclaimed, they reach the window's
    // entries and so the tab's history.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination combination = key->keyCombination();
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            combination == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
            combination == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An edit may still be waiting for the timer; it is recorded first, so that undo takes back that
// edit and not the one before it.
void ScreenPage::undo() {
    recordChange();
    if (history_)
        history_->undo();
}

void ScreenPage::redo() {
    recordChange();
    if (history_)
        history_->redo();
}

bool ScreenPage::canUndo() const {
    return history_ && (pending_.changes > 0 || history_->stack().canUndo());
}

bool ScreenPage::canRedo() const {
    return history_ && pending_.changes == 0 && history_->stack().canRedo();
}

void ScreenPage::forgetHistory() {
    pending_ = {};
    if (history_)
        history_->restart();
    emit undoableChanged();
}

void ScreenPage::markSavedAs(const QString& path) {
    // Edits not recorded yet belong to what was saved.
    if (settleTimer_.isActive()) {
        settleTimer_.stop();
        settle();
    }
    compositionFile_ = path;
    if (history_)
        history_->stack().setClean();
    emit documentChanged();
}

void ScreenPage::restoreDocument(const QString& path, bool unsaved) {
    compositionFile_ = path;
    // Nothing to undo back to the file: the changes stay unsaved until the next save.
    if (history_ && unsaved)
        history_->stack().resetClean();
    emit documentChanged();
}

bool ScreenPage::hasUnsavedChanges() const {
    return history_ && !history_->stack().isClean();
}

void ScreenPage::applyHistoryState(const Composition& state) {
    // The lists are set whole by the restore: their rows stay where they can, and the one being
    // typed into keeps the keyboard.
    fields_.resetTo(*screen_, false);
    // The tab took the state itself: a list it holds nothing of was empty.
    fields_.restoreFrom(state, FieldBinding::MissingList::Empty);
    // Undoing back to the fields the preview shows still deserves a picture.
    settleTimer_.start();
}

void ScreenPage::settle() {
    recordChange();
    // A drag or nudge asks for a redraw even when live preview is off. Both flags are used up
    // here, drawn or not, so that a quiet change cannot silence the answer to the user's next
    // edit.
    const bool wanted = live_ || renderRequested_;
    renderRequested_ = false;
    const Draw why = std::exchange(quietDraw_, false) ? Draw::Quiet : Draw::Edit;
    if (wanted)
        refreshPreview(why);
}

Rendering ScreenPage::draw(bool intoPreview) {
    Composition input = readInput();
    Rendering rendering = context_.renders.render(*screen_, input);
    const ComposeResult& result = rendering.result;
    if (!result.ok()) {
        stale_ = true;
        refusal_ = result.prompt;
        return rendering;
    }
    // The canvas holds this picture now, whichever way it was drawn.
    generatedInput_ = std::move(input);
    drawn_ = true;
    stale_ = false;
    draft_ = {};
    drawnLayout_ = result.layout;
    if (intoPreview) {
        preview_->setSource(this);
        preview_->setPicture(*rendering.picture, result.layout);
    }
    return rendering;
}

void ScreenPage::refreshPreview(Draw why) {
    const ComposeResult result = draw(takesPreview()).result;
    if (!result.ok()) {
        if (ownsPreview())
            preview_->setOutOfDate(drawn_);
        if (!drawn_)
            drawDraft(takesPreview());
        // Only the user's own edits on the page in front get an answer.
        if (why == Draw::Edit && inFront()) {
            context_.setStatus(result.prompt);
            prompt_ = result.prompt;
        }
        return;
    }
    if (why == Draw::Edit)
        generated_ = true;
    withdrawPrompt();
}

void ScreenPage::redrawShown() {
    if (!drawn_) {
        // The mark changed: the first look carries it too.
        if (!draft_.isNull())
            drawDraft(preview_ && preview_->source() == this);
        return;
    }
    // The same fields passed their checks when they were drawn.
    const Rendering rendering = context_.renders.render(*screen_, generatedInput_);
    if (!rendering.ok())
        return;
    drawnLayout_ = rendering.result.layout;
    if (preview_ && preview_->source() == this) {
        preview_->setPicture(*rendering.picture, drawnLayout_);
        preview_->setOutOfDate(stale_);
    }
}

void ScreenPage::showInPreview() {
    if (!preview_)
        return;
    preview_->setSource(this);
    if (drawn_) {
        preview_->setPicture(canvas().Image(), drawnLayout_);
        preview_->setOutOfDate(stale_);
    } else if (!draft_.isNull()) {
        preview_->setPicture(draft_, draftLayout_);
    } else {
        preview_->clear();
    }
}

void ScreenPage::drawDraft(bool intoPreview) {
    draft_ = {};
    draftLayout_.clear();
    const std::optional<Composition> draft =
        DraftPreview::fill(*screen_, readInput(), [this](const Composition& trial) {
            return context_.renders.render(*screen_, trial).result.prompt;
        });
    if (draft) {
        const Rendering rendering = context_.renders.render(*screen_, *draft);
        if (rendering.ok()) {
            draft_ = DraftPreview::marked(*rendering.picture);
            draftLayout_ = rendering.result.layout;
        }
    }
    if (!intoPreview || !preview_)
        return;
    preview_->setSource(this);
    if (draft_.isNull())
        preview_->clear();
    else
        preview_->setPicture(draft_, draftLayout_);
}

bool ScreenPage::showsDraft() const {
    return !drawn_ && !draft_.isNull() && preview_ && preview_->source() == this &&
           preview_->picture().cacheKey() == draft_.cacheKey();
}

void ScreenPage::announceDraft() {
    if (!showsDraft())
        return;
    context_.setStatus(refusal_);
    prompt_ = refusal_;
}

void ScreenPage::withdrawPrompt() {
    // Another message may have taken the status line since; that one stays.
    if (!prompt_.isEmpty() && context_.statusText && context_.statusText() == prompt_)
        context_.setStatus(QString());
    prompt_.clear();
}

QLineEdit* ScreenPage::fieldEdit(const QString& field) const {
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (edit->property(kFieldProperty).toString() == field)
            return edit;
    return nullptr;
}

// Starts a move only if the item is in the layout shown and at least one of its coordinate fields
// holds a number. Any earlier move is dropped first, so after a false return moveBy does nothing.
bool ScreenPage::beginMove(const QString& item) {
    move_.reset();
    ++moveNumber_;
    if (!preview_)
        return false;
    for (const LayoutItem& drawn : preview_->layout()) {
        if (drawn.name != item)
            continue;
        Move move;
        move.x = drawn.xField.isEmpty() ? nullptr : fieldEdit(drawn.xField);
        move.y = drawn.yField.isEmpty() ? nullptr : fieldEdit(drawn.yField);
        if (move.x)
            move.startX = parseLocaleNumber(move.x->text());
        if (move.y)
            move.startY = parseLocaleNumber(move.y->text());
        if (!move.startX && !move.startY)
            return false;
        move_ = move;
        return true;
    }
    return false;
}

// The offset counts from the start of the move, not from the last call: a field that began at 1200
// goes to 1245 for an offset of 45 and to 1260 for a following 60. A coordinate without a readable
// start is left alone.
void ScreenPage::moveBy(QPoint offsetTwips) {
    if (!move_)
        return;
    renderRequested_ = true;
    // Whole twips, as a user would type them.
    const auto place = [](QLineEdit* edit, std::optional<double> start, int offset) {
        if (edit && start)
            edit->setText(QString::number(std::llround(*start + offset)));
    };
    place(move_->x, move_->startX, offsetTwips.x());
    place(move_->y, move_->startY, offsetTwips.y());
    settleTimer_.start();
}

void ScreenPage::endMove() {
    move_.reset();
}

ScreenPage::Buttons ScreenPage::makeButtons(const QString& generateName, QSize generateSize,
                                            const QString& saveName, QSize saveSize) {
    QPushButton* generateButton =
        form::button(this, generateName, QT_TRANSLATE_NOOP("Window", "生成图片"), generateSize);
    connect(generateButton, &QPushButton::clicked, this, &ScreenPage::generate);
    QPushButton* saveButton =
        form::button(this, saveName, QT_TRANSLATE_NOOP("Window", "保存图片"), saveSize);
    connect(saveButton, &QPushButton::clicked, this, &ScreenPage::save);
    generateButton_ = generateButton;
    saveButton_ = saveButton;
    return {generateButton, saveButton};
}

void ScreenPage::generate() {
    const ComposeResult result = draw(preview_ != nullptr).result;
    if (!result.ok()) {
        if (!drawn_)
            drawDraft(preview_ != nullptr);
        context_.setStatus(result.prompt);
        return;
    }
    generated_ = true;
    prompt_.clear();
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

QImage ScreenPage::pictureAt(int scale) const {
    const Canvas* shown = context_.renders.existingCanvas(*screen_);
    if (scale == 1 || !shown)
        return shown ? shown->Image() : QImage();
    // Drawn again from the fields the shown picture was drawn from, at the larger size; the
    // larger canvas is not kept, a save at that size is rare.
    const Rendering rendering = context_.renders.render(*screen_, generatedInput_, scale);
    QImage picture = rendering.ok() ? *rendering.picture : QImage();
    context_.renders.release(*screen_, scale);
    return picture;
}

bool ScreenPage::readyToExport() {
    // Edits not drawn yet are drawn first, so that the verdict is on the fields as they stand.
    if (settleTimer_.isActive()) {
        settleTimer_.stop();
        settle();
    }
    // Fields that the checks refuse get the refusal, even while the preview still shows an
    // older picture: a saved picture is one its own checks pass.
    if (stale_) {
        context_.setStatus(refusal_);
        return false;
    }
    // Any good drawing counts, a quiet one at start-up too: what the preview shows is saved.
    if (!drawn_) {
        context_.setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "请先生成图片")));
        return false;
    }
    return true;
}

void ScreenPage::save() {
    if (!readyToExport())
        return;
    Settings& settings = *context_.settings;
    const int rememberedScale = settings.read(setting::exportScale).toInt();
    QString type = saveTypeFilter(settings.read(setting::saveType).toString(),
                                  isValidScale(rememberedScale) ? rememberedScale : 1);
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
    settings.write(setting::saveFolder, QFileInfo(fileName).absolutePath());
    const int scale = saveTypeScale(type);
    if (const QString suffix = saveTypeSuffix(type); !suffix.isEmpty()) {
        settings.write(setting::saveType, suffix);
        settings.write(setting::exportScale, scale);
    }
    const QImage picture = pictureAt(scale);
    const SaveOutcome outcome =
        savePicture(picture, fileName, Durability::Synced, nullptr, {screen_->id, screen_->title});
    if (outcome.ok) {
        context_.setStatus(ui::text(QT_TRANSLATE_NOOP("Window", "图片已保存到：%1（%2×%3 像素）"))
                               .arg(QDir::toNativeSeparators(fileName))
                               .arg(picture.width())
                               .arg(picture.height()));
        // The status line already names the file; the box is for those who want it.
        if (settings.read(setting::confirmSaves).toBool() &&
            context_.dialogs->informationWithOptOut(
                window(), context_.messageTitle(),
                ui::text(QT_TRANSLATE_NOOP("Window", "图片保存成功")),
                ui::text(QT_TRANSLATE_NOOP("Window", "不再提示"))))
            settings.write(setting::confirmSaves, false);
    } else {
        context_.dialogs->error(window(), context_.messageTitle(),
                                ui::text(QT_TRANSLATE_NOOP("Window", "图片保存失败：%1\n%2"))
                                    .arg(fileName, outcome.error));
    }
}

Composition ScreenPage::readInput() const {
    Composition input;
    fields_.readInto(input);
    return input;
}

void ScreenPage::bindAvatar(const QString& field, AvatarBox* box, DefaultRestore restore) {
    fields_.bindPicture(field, box);
    box->setCursor(Qt::PointingHandCursor);
    connect(box, &AvatarBox::clicked, this, [this, field, box, restore] {
        pickAvatar(context_, *box, fields_.pictureField(field), restore);
    });
    FileDrop::accept(box, [this, field, box, restore](const QStringList& paths) {
        useAvatarFile(context_, *box, fields_.pictureField(field), restore, paths.first());
    });
}

void ScreenPage::bindBoxAvatar(const QString& field, AvatarBox* box, DefaultRestore restore,
                               std::function<void(const QStringList&)> drop) {
    fields_.bindBoxPicture(field, box);
    box->setCursor(Qt::PointingHandCursor);
    connect(box, &AvatarBox::clicked, this,
            [this, box, restore] { pickAvatar(context_, *box, {}, restore); });
    if (!drop)
        drop = [this, box, restore](const QStringList& paths) {
            useAvatarFile(context_, *box, {}, restore, paths.first());
        };
    FileDrop::accept(box, std::move(drop));
}

void ScreenPage::bindAttachment(const QString& field, QPushButton* pick, SizeFields* size) {
    fields_.bindPicture(field);
    fields_.bind(QString::fromLatin1(kAttachmentLock), size->lockBox());
    fields_.bind(
        QString::fromLatin1(kAttachmentReferenceWidth), [size] { return size->referenceWidth(); },
        [size](const QString& width) { size->setReferenceWidth(width); });
    fields_.bind(
        QString::fromLatin1(kAttachmentReferenceHeight), [size] { return size->referenceHeight(); },
        [size](const QString& height) { size->setReferenceHeight(height); });
    connect(pick, &QPushButton::clicked, this, [this, field, size] {
        pickAttachment(context_, window(), fields_.pictureField(field), *size);
    });
    FileDrop::accept(pick, [this, field, size](const QStringList& paths) {
        useAttachmentFile(context_, window(), fields_.pictureField(field), *size, paths.first());
    });
}

QGroupBox* ScreenPage::makeStatusBar(StatusBarRows rows) {
    const Composition defaults = screen_->withDefaults({});
    const bool sideBySide = rows == StatusBarRows::One;
    const struct {
        const QString& field;
        const char* label;
        const char* objectName;
    } entries[] = {{kClockField,
                    sideBySide ? QT_TRANSLATE_NOOP("Window", "手机状态栏的时间")
                               : QT_TRANSLATE_NOOP("Window", "时间："),
                    "StatusClock"},
                   {kBatteryField,
                    sideBySide ? QT_TRANSLATE_NOOP("Window", "电量，0 到 100")
                               : QT_TRANSLATE_NOOP("Window", "电量："),
                    "StatusBattery"},
                   {kSignalField,
                    sideBySide ? QT_TRANSLATE_NOOP("Window", "信号，0 到 4")
                               : QT_TRANSLATE_NOOP("Window", "信号："),
                    "StatusSignal"}};
    QGroupBox* group =
        form::frame(this, QStringLiteral("StatusBarFrame"), QT_TRANSLATE_NOOP("Window", "状态栏"));
    // Labels as wide as the widest text in the language shown; the boxes take the rest. Side by
    // side each box is as wide as its start-up text needs, and they share the rest.
    auto* grid = new QGridLayout(group);
    form::setFrameMargins(group, grid, QMargins(6, 20, 6, 4));
    grid->setHorizontalSpacing(sideBySide ? 4 : 0);
    grid->setVerticalSpacing(6);
    int index = 0;
    for (const auto& entry : entries) {
        // A screen whose clock is one of its own fields shows it with them.
        if (!defaults.has(entry.field) || fields_.has(entry.field))
            continue;
        QLineEdit* box = form::edit(group, QString::fromLatin1(entry.objectName), 0);
        fields_.bind(entry.field, box);
        // The chat screens' clock shows their message time until it is typed.
        if (entry.field == kClockField && defaults.text(kClockField).isEmpty())
            ui::setPlaceholder(box, QT_TRANSLATE_NOOP("Window", "同消息时间"));
        if (sideBySide) {
            ui::setToolTip(box, entry.label);
            box->setMinimumWidth(box->fontMetrics().horizontalAdvance(defaults.text(entry.field)) +
                                 14);
            grid->addWidget(box, 0, index);
            grid->setColumnStretch(index, 1);
        } else {
            QLabel* label = form::label(group, entry.label);
            label->setContentsMargins(0, 0, 2, 0);
            grid->addWidget(label, index, 0);
            grid->addWidget(box, index, 1);
            grid->setColumnStretch(1, 1);
        }
        ++index;
    }
    addPlacementBox(group, grid, sideBySide ? 1 : index, sideBySide ? index : 2);
    return group;
}

void ScreenPage::addPlacementBox(QGroupBox* group, QGridLayout* grid, int row, int columns) {
    QCheckBox* box = form::checkBox(group, QStringLiteral("PlacementCheck"),
                                    QT_TRANSLATE_NOOP("Window", "自动排版"));
    ui::setToolTip(box, QT_TRANSLATE_NOOP("Window", "按内容排版：文字自动换行、过长时省略，"
                                                    "拖动的位置是相对自动位置的偏移"));
    fields_.bind(
        kPlacementField, [box] { return box->isChecked() ? kFlowPlacement : kFixedPlacement; },
        [box](const QString& placement) { box->setChecked(placement != kFixedPlacement); });
    // The coordinates mean another thing in the other placement: the items go back to their
    // places there, in the same undo step as the switch.
    connect(box, &QCheckBox::clicked, this, [this](bool flows) {
        for (const FieldDef& field : screen_->fields) {
            if (field.flowDefault.isNull())
                continue;
            if (QLineEdit* edit = fieldEdit(field.name))
                edit->setText(flows ? field.flowDefault : field.defaultValue);
        }
    });
    grid->addWidget(box, row, 0, 1, columns);
}

QVBoxLayout* ScreenPage::buttonColumn(QGroupBox* statusBar, int indent, int statusGap) const {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(6);
    column->addLayout(form::row({indent, generateButton_}));
    column->addSpacing(8);
    column->addLayout(form::row({indent, saveButton_}));
    column->addSpacing(statusGap);
    column->addWidget(statusBar);
    column->addStretch(1);
    return column;
}

Composition ScreenPage::state() const {
    Composition state;
    state.screenId = screen_->id;
    fields_.saveTo(state);
    return state;
}

void ScreenPage::setState(const Composition& state) {
    // The program, not the user, changes the fields here.
    quietDraw_ = true;
    reset();
    fields_.restoreFrom(state);
    // Settled even when nothing changed, so that the user's next edit is not taken as quiet.
    settleTimer_.start();
}

void ScreenPage::reset() {
    fields_.resetTo(*screen_);
    generated_ = false;
    drawn_ = false;
    stale_ = false;
    drawnLayout_.clear();
    draft_ = {};
    draftLayout_.clear();
    if (context_.renders.existingCanvas(*screen_))
        canvas().Cls();
    if (preview_)
        preview_->clear();
}

} // namespace pictavo
