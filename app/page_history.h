#pragma once

#include "page_state.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>

namespace pictavo {

/// One tab's undo history, kept as the tab's state before and after each change.
///
/// The tab reports when its edits have settled (after the event that made them); the history
/// compares the tab's state with the one it recorded last and pushes the difference as one step.
/// Steps with the same merge key in a row become one, as the keystrokes into one field do in a
/// text editor, or the moves of one drag. A step undone or redone is never merged into again.
class PageHistory : public QObject {
    Q_OBJECT
public:
    /// `read` gives the tab's state as it stands; `apply` puts a state back.
    PageHistory(std::function<Composition()> read, std::function<void(const Composition&)> apply,
                QObject* parent = nullptr);

    QUndoStack& stack() { return stack_; }
    void undo() { stack_.undo(); }
    void redo() { stack_.redo(); }

    /// Forgets every step and takes the tab's present state as the one that changes start from.
    void restart();
    /// Records what changed since the last step; nothing when nothing did. An empty `mergeKey`
    /// makes a step that merges with nothing.
    void record(const QString& mergeKey = {});

private:
    friend class StateChange;
    void applyRecorded(const Composition& state);

    std::function<Composition()> read_;
    std::function<void(const Composition&)> apply_;
    QUndoStack stack_;
    Composition last_;
    /// Counts undos and redos, so that typing after one starts a step of its own.
    int generation_ = 0;
};

} // namespace pictavo
