#pragma once

#include "app_context.h"
#include "canvas.h"
#include "field_binding.h"
#include "page_history.h"
#include "page_state.h"
#include "preview_box.h"
#include "screen.h"

#include <QDateTime>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QVBoxLayout;

namespace pictavo {

class AvatarBox;
class ListEditor;
class SizeFields;
enum class DefaultRestore;

/// One screen's controls: its fields (a subclass's), its generate and save buttons, and the
/// preview it shows its pictures in (its own, or one shared with another page).
class ScreenPage : public QWidget {
    Q_OBJECT
public:
    ScreenPage(const QString& screenId, AppContext& context, QWidget* parent = nullptr);
    ~ScreenPage() override;

    const ScreenDef& screen() const { return *screen_; }
    /// The canvas, made from the template on first use.
    Canvas& canvas();

    /// The fields as they stand, for the composer: the page's own and the status bar's.
    Composition readInput() const;
    /// The pictures picked into the page's picture fields.
    const FieldPictures& pictures() const { return fields_.pictures(); }
    FieldPictures& pictures() { return fields_.pictures(); }

    /// Validate, draw, and show the picture in the preview.
    void generate();
    /// Save the last generated picture to a file the user picks, at the size the user picks.
    void save();
    /// Whether the shown picture may leave the window (saved, copied): drawn from fields that
    /// pass their checks. Otherwise the status line says why not.
    bool readyToExport();
    /// The last generated picture at `scale`: the shown one at 1, drawn again larger otherwise.
    QImage pictureAt(int scale) const;
    /// Fields, picked pictures and preview back to how the window started.
    void reset();

    /// Every field text, tab setting and picture of the tab.
    Composition state() const;
    /// The tab as `state` has it, from its start-up state: fields, settings, picture fields and
    /// avatar boxes, so that generate draws what it drew when the state was taken. The preview
    /// is emptied. Fields that no control of the tab shows (list entries beyond its boxes) are
    /// kept with the tab: drawn as the command line draws them, and saved again.
    void setState(const Composition& state);

    /// Sets every bound field to the screen's start-up value and watches every field, box and
    /// picker of the page from then on, so that edits reach the live preview. Called once the
    /// page's controls are all made and bound.
    void watchEdits();
    /// Whether edits redraw the preview by themselves.
    void setLivePreview(bool on);
    bool livePreview() const { return live_; }
    /// Why the preview is drawn: an edit of the user's, or on the program's own account (start-up,
    /// a restored or opened tab). A quiet draw neither counts as generated, for saving, nor puts
    /// a failed check's prompt on the status line.
    enum class Draw { Edit, Quiet };
    /// Draws the fields as they stand into the preview now: a failed check leaves the last good
    /// picture, marked out of date, and shows the prompt while the page is in front.
    void refreshPreview(Draw why = Draw::Edit);
    /// Draws the page's last picture again from the fields it was drawn from, after a change
    /// that every picture carries (the mark); the preview shows it where it showed the old one.
    void redrawShown();
    /// Puts the page's last drawing, or nothing, into its preview; for a preview that pages share
    /// when this one comes to the front.
    void showInPreview();
    /// Whether the preview shows this page's first look: its fields with stand-ins for the
    /// pictures not picked yet, dimmed and marked, which nothing saves or copies.
    bool showsDraft() const;
    /// While it does, the status line says what is missing.
    void announceDraft();
    /// The status line stops showing this page's prompt, if it still does.
    void withdrawPrompt();
    /// Whether the user sees the page: its tab, and inner tab, are the ones in front.
    bool inFront() const;

    /// Steps back and forth through the tab's changes; see PageHistory.
    void undo();
    void redo();
    PageHistory* history() const { return history_; }
    /// Whether 撤销 would take something back: a step in the history, or typing not yet one.
    bool canUndo() const;
    /// Whether 重做 would bring a step back (typing since an undo ends that).
    bool canRedo() const;
    /// Takes the tab as it stands as where its history begins, with no step to undo.
    void forgetHistory();

    /// The composition file the tab was last opened from or saved to; empty: none yet.
    const QString& compositionFile() const { return compositionFile_; }
    /// The tab as it stands is what `path` holds now: it has no unsaved changes until the next.
    void markSavedAs(const QString& path);
    /// Whether the tab changed since it was opened, saved, or (without a file) since the start.
    bool hasUnsavedChanges() const;
    /// The tab came back from the last session, which it had been kept in with `path` as its
    /// file and, if `unsaved`, changes not saved there.
    void restoreDocument(const QString& path, bool unsaved);

    /// Whether a control of the page shows `field`.
    bool showsField(const QString& field) const { return fields_.has(field); }
    /// The text box of a field bound to the page, or null.
    QLineEdit* fieldEdit(const QString& field) const;
    /// Moves an item of the preview's layout by whole twips from where it stood when the move
    /// began, writing its coordinate fields; false when it has none that read as numbers.
    bool beginMove(const QString& item);
    void moveBy(QPoint offsetTwips);
    void endMove();

    /// Whether this screen's picture has been generated (and not reset since).
    bool hasGenerated() const { return generated_; }
    PreviewBox* preview() const { return preview_; }
    /// The buttons as the user presses them; the keyboard's generate and save go through them.
    QPushButton* generateButton() const { return generateButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    /// How the window names this screen, as window texts read in turn (a tab, then an inner
    /// tab); it starts the names that the save dialog suggests, in the language shown then.
    void setCaption(QList<const char*> sources) { captionSources_ = std::move(sources); }
    QString caption() const;

signals:
    /// The composition file or whether the tab has unsaved changes changed.
    void documentChanged();
    /// A field, box or picture of the tab changed, by the user or the program.
    void changed();
    /// canUndo() or canRedo() may answer otherwise now.
    void undoableChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    struct Buttons {
        QPushButton* generate;
        QPushButton* save;
    };
    /// Makes the generate and save buttons, at least `generateSize` and `saveSize`.
    Buttons makeButtons(const QString& generateName, QSize generateSize, const QString& saveName,
                        QSize saveSize);
    void usePreview(PreviewBox* preview);
    /// A preview of the page's own, beside the form at the usual place.
    PreviewBox* makePreview(const QString& objectName);
    /// The "状态栏" group: the phone's clock, unless the page has its own field for it, and its
    /// battery level and signal; labelled boxes one under the other, or side by side with their
    /// names as tips. Call it once the page's own fields are bound.
    enum class StatusBarRows { Two, One };
    QGroupBox* makeStatusBar(StatusBarRows rows = StatusBarRows::Two);
    /// The check box "自动排版" of the placement field, in `row` of the status bar's grid.
    void addPlacementBox(QGroupBox* group, QGridLayout* grid, int row, int columns);
    /// The generate and save buttons one under the other, `indent` from the column's left
    /// edge, and `statusBar` `statusGap` under them.
    QVBoxLayout* buttonColumn(QGroupBox* statusBar, int indent = 0, int statusGap = 14) const;
    /// Lays the page out: `form` from `topLeft` of the page, `width` wide at the window's form
    /// size and wider in a larger window, and the page's own preview, if any, beside it.
    void layOutPage(QLayout* form, QPoint topLeft, int width);
    /// The same with the form's corner and width in twips from the tab control's corner.
    void layOutPageInTwips(QLayout* form, QPoint twips, int widthTwips);
    /// A rule of the page changed what the user just typed: that change is an undo step of its
    /// own, so that undoing it brings back the text before the keystroke.
    void typingRewritten() { pending_.rewritten = true; }

    /// An avatar box that shows picture field `field`: a click or a dropped file picks it.
    void bindAvatar(const QString& field, AvatarBox* box, DefaultRestore restore);
    /// An avatar box whose own picture is the field: a click picks it, and so does a dropped
    /// file unless the page gives `drop` its own rule.
    void bindBoxAvatar(const QString& field, AvatarBox* box, DefaultRestore restore,
                       std::function<void(const QStringList& paths)> drop = {});
    /// List field `list` of the screen in `editor`: its entries, their pictures picked with the
    /// avatar dialog or dropped, and each change of its entries a step of the history.
    /// Files dropped on a picture of an entry go to `drop` when it is given, else the first one
    /// into that picture, or a new entry each when dropped beside them.
    /// A click on a picture of an entry picks it through `pick` when it is given, else through
    /// the avatar dialog.
    void bindList(const QString& list, ListEditor* editor,
                  std::function<void(AvatarBox* box, const QStringList& paths)> drop = {},
                  std::function<void(AvatarBox* box, const QString& field)> pick = {});
    /// The attachment in picture field `field`, picked through `pick` (or dropped on it), with
    /// the lock and the reference of its `size` fields.
    void bindAttachment(const QString& field, QPushButton* pick, SizeFields* size);

    AppContext& context_;
    /// Which control shows which field of the screen.
    FieldBinding fields_;

private:
    /// Edits of `control` reach the live preview and the history from now on.
    void watch(QObject* control);
    void edited();
    void settle();
    /// Draws the fields as they stand, keeping the picture as the page's drawing when it passes
    /// its checks (and showing it in the preview if `intoPreview`), the refusal when not.
    Rendering draw(bool intoPreview);
    /// The settled edits as one step of the history.
    void recordChange();
    /// The tab as a step of its history has it; the preview stays until the edits redraw it.
    void applyHistoryState(const Composition& state);
    void connectPreview();
    bool ownsPreview() const;
    /// The text box of the field behind a text item of the preview, or null.
    QWidget* textFieldEdit(const QString& item) const;
    /// Selects the list entry that one of `fields` belongs to, if any.
    void selectEntryOf(const QStringList& fields);
    /// Text typed over an item on the preview, into its field.
    void typeIntoField(const QString& item, const QString& text);
    /// Whether a picture drawn now goes into the preview: always into the page's own; into a
    /// shared one while it shows this page or this page's inner tab is in front.
    bool takesPreview() const;
    /// Draws the first look, when the checks want nothing but pictures (and what follows from
    /// them), and shows it, or nothing, if `intoPreview`.
    void drawDraft(bool intoPreview);

    const ScreenDef* screen_;
    /// The editors of the screen's lists, by list name.
    QHash<QString, ListEditor*> listEditors_;
    PreviewBox* preview_ = nullptr;
    QPushButton* generateButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QList<const char*> captionSources_;
    /// The fields the shown picture was drawn from, for drawing it larger.
    Composition generatedInput_;
    bool generated_ = false;
    /// The canvas holds a good drawing, with this layout; stale once the fields failed a check.
    bool drawn_ = false;
    QList<LayoutItem> drawnLayout_;
    /// The fields as they stand failed a check, with this prompt.
    bool stale_ = false;
    QString refusal_;
    /// The first look while nothing good was drawn; null: none.
    QImage draft_;
    QList<LayoutItem> draftLayout_;
    bool sharesPreview_ = false;

    bool live_ = false;
    /// Edits of one event are drawn once, right after it.
    QTimer settleTimer_;
    /// A move asks for a picture even with the live preview off.
    bool renderRequested_ = false;
    /// The prompt a failed live run put on the status line; empty: none.
    QString prompt_;
    /// The next settled edits come from setState, not from the user.
    bool quietDraw_ = false;

    struct Move {
        QLineEdit* x = nullptr;
        QLineEdit* y = nullptr;
        std::optional<double> startX;
        std::optional<double> startY;
    };
    std::optional<Move> move_;
    /// Counts moves, so that the steps of one drag merge and those of two don't.
    int moveNumber_ = 0;

    PageHistory* history_ = nullptr;
    QString compositionFile_;
    /// What changed since the last step.
    struct PendingChange {
        int changes = 0;
        QObject* control = nullptr;
        bool mixed = false; ///< more than one control changed
        int move = 0;
        /// What the user last typed into a line edit: a text that a rule rewrote afterwards
        /// was not all typing.
        std::optional<QString> typed;
        bool rewritten = false;
        bool onPicture = false; ///< typed on the preview: a step of its own
    };
    PendingChange pending_;
};

/// The save dialog's entries: JPG, PNG and BMP at the usual size, then the same at 2x and 3x.
QStringList saveDialogEntries();
QString saveDialogFilters();
/// The picture scale of a save dialog entry; 1 for any other text.
int saveTypeScale(const QString& filter);
/// The file name extension of a save dialog entry ("jpg" for the JPG one); empty when `filter`
/// is none of them.
QString saveTypeSuffix(const QString& filter);
/// The save dialog entry of a file name extension at a scale; the first entry for an unknown
/// extension.
QString saveTypeFilter(const QString& suffix, int scale = 1);
/// `fileName` as it is saved: a name without an extension gets the chosen type's.
QString withSaveTypeSuffix(const QString& fileName, const QString& filter);
/// The name a first save suggests: the screen's caption and the time, in `folder`.
QString suggestedSaveName(const QString& folder, const QString& caption, const QDateTime& when,
                          const QString& suffix);

} // namespace pictavo
