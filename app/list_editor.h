#pragma once

#include "composition_fields.h"
#include "screen.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace pictavo {

class AvatarBox;

/// Edits the entries of a list field in place: one row per entry (or one tile, for a list of
/// pictures alone) with a control for each field of the entry's group. Entries are added,
/// duplicated, deleted, and reordered by dragging their grip or with Ctrl+Up/Down; each such
/// change is reported once through entriesChanged(), so that it is one step of the tab's history.
///
/// The editor does not pick pictures itself: it asks through pictureClicked() and
/// picturesDropped(), and the page answers with its pickers.
class ListEditor : public QWidget {
    Q_OBJECT
public:
    /// One value of a choice box: what the field holds, and what the box shows (a window
    /// text's source, or a text of the user's such as a member's name).
    struct Choice {
        QString value;
        const char* label = nullptr;
        QString shown = {};
    };
    enum class Arrangement {
        Rows,  ///< entries one under the other, the buttons under them
        Strip, ///< entries side by side, the buttons beside them
    };
    struct Look {
        /// The editor's object name; its buttons' names start with it ("CommentsAdd").
        QString name;
        Arrangement arrangement = Arrangement::Rows;
        /// Object names of entry %1's controls by the group's field names ("plname%1"); a field
        /// without one is named by the name its entry's field is kept under ("comment2_name").
        QHash<QString, QString> controlNames;
        /// Least widths of the text boxes by field name.
        QHash<QString, int> editWidths;
        int pictureSide = 33;
        /// Rows (or tiles) shown without scrolling; a half row tells that there are more.
        double visibleEntries = 4;

        /// The values a field takes, as a choice box: by field name, or as "kind/field" for
        /// the entries of one kind.
        QHash<QString, QList<Choice>> choices;
        /// The field that tells an entry's kind (a message's "kind"); empty: entries have none.
        /// The add button then asks for the kind, and each row shows the fields of its kind.
        QString kindField;
        /// The fields shown for each kind, besides the kind itself; a kind not listed shows all.
        QHash<QString, QStringList> kindFields;
        /// What a new entry of each kind starts with, over the group's start-up values.
        QHash<QString, QMap<QString, QString>> kindStart;
        /// What the empty list says in its place (a window text's source); null: nothing.
        const char* emptyHint = nullptr;
        /// Only the add and delete buttons, where the room is short: copies and moves go through
        /// the entries' menu, their keys and dragging.
        bool fewButtons = false;
        /// Whether an entry keeps its empty texts and unticked boxes: false keeps only what was
        /// given, as a list written by hand has it.
        bool keepEmpty = true;
    };

    ListEditor(const FieldDef& list, Look look, QWidget* parent = nullptr);
    ~ListEditor() override;

    const FieldDef& list() const { return list_; }
    int count() const { return static_cast<int>(rows_.size()); }
    /// The selected entry; -1 for none.
    int current() const { return current_; }
    void setCurrent(int index);

    /// Why the entries are read: to draw them (the pictures as the boxes show them), or to keep
    /// them (the pictures' files and bytes, for undo, the session and composition files).
    enum class Purpose { Draw, Keep };
    QList<ListEntry> entries(Purpose purpose) const;
    /// Replaces every entry, quietly: no entriesChanged().
    void setEntries(const QList<ListEntry>& entries);

    /// A new entry at the end with the group's start-up values (and those of `kind`),
    /// selected. When the entry is its picture (a group of pictures alone, a kind that shows a
    /// picture) the picture is asked for at once, and the entry goes again when none was given.
    void addEntry(const QString& kind = {});
    /// A new entry at the end with the start-up values and no pictures, selected; its index.
    int appendEntry(const QString& kind = {});
    /// The values that choice field `field` takes from now on, in every entry; an entry that
    /// holds another keeps it.
    void setChoices(const QString& field, const QList<Choice>& choices);
    void removeEntry(int index);
    /// A copy of entry `index` right after it, selected.
    void duplicateEntry(int index);
    /// Entry `from` to index `to`, the others closing up, selected.
    void moveEntry(int from, int to);

    /// The control of field `field` (a group field's name) of entry `index`, or null.
    QWidget* control(int index, const QString& field) const;
    /// The entry whose row holds `widget`; -1 for none.
    int entryOf(const QWidget* widget) const;
    /// The place a drag dropped at `pos` (in the editor's coordinates) puts an entry: 0 before
    /// the first, count() after the last.
    int dropPlace(QPoint pos) const;

    QPushButton* addButton() const { return add_; }

signals:
    /// An entry was added, duplicated, deleted or moved.
    void entriesChanged();
    void currentChanged(int index);
    /// A control of an entry was made: the page watches it from now on.
    void controlMade(QWidget* control);
    /// The user clicked a picture box of an entry, or dropped files on it (`box` null: on the
    /// entries' area beside the boxes).
    void pictureClicked(AvatarBox* box, const QString& field);
    void picturesDropped(AvatarBox* box, const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row;
    Row* makeRow();
    void insertRow(int index, Row* row);
    void renumber();
    void showCurrent();
    void updateButtons();
    void fill(Row& row, const ListEntry& entry);
    /// Shows the fields of the row's kind, with that kind's choices.
    void applyKind(Row& row);
    QString kindOf(const Row& row) const;
    QList<Choice> choicesFor(const QString& kind, const QString& field) const;
    bool shown(const Row& row, const QString& field) const;
    ListEntry entryOfRow(const Row& row, Purpose purpose) const;
    void startDrag(int index);
    /// A drag of an entry of this editor over `event`'s widget; false for any other drag.
    bool handleEntryDrag(QObject* watched, QEvent* event);
    bool picturesOnly() const;

    FieldDef list_;
    Look look_;
    QList<Row*> rows_;
    int current_ = -1;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QBoxLayout* entriesLayout_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* duplicate_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    /// Where a drag of an entry would drop it, for the mark between the rows; -1: no drag.
    int dropMark_ = -1;
    QPoint pressAt_;
    int pressed_ = -1;
};

/// The MIME type of an entry being dragged within its editor.
inline constexpr char kListEntryMime[] = "application/x-pictavo-list-entry";

} // namespace pictavo
