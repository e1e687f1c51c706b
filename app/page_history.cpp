#include "page_history.h"

#include <QUndoCommand>
#include <utility>

namespace pictavo {

/// A change of the tab from one state to another.
class StateChange : public QUndoCommand {
public:
    StateChange(PageHistory& history, Composition before, Composition after, QString mergeKey)
        : history_(history), before_(std::move(before)), after_(std::move(after)),
          mergeKey_(std::move(mergeKey)) {}

    // The change has already happened when it is pushed; only a redo after an undo applies it.
    void redo() override {
        if (done_)
            history_.applyRecorded(after_);
        done_ = true;
    }
    void undo() override { history_.applyRecorded(before_); }

    int id() const override { return mergeKey_.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const StateChange*>(other);
        if (next->mergeKey_ != mergeKey_)
            return false;
        after_ = next->after_;
        return true;
    }

private:
    PageHistory& history_;
    Composition before_;
    Composition after_;
    QString mergeKey_;
    bool done_ = false;
};

PageHistory::PageHistory(std::function<Composition()> read,
                         std::function<void(const Composition&)> apply, QObject* parent)
    : QObject(parent), read_(std::move(read)), apply_(std::move(apply)) {
    last_ = read_();
}

void PageHistory::restart() {
    stack_.clear();
    last_ = read_();
}

void PageHistory::record(const QString& mergeKey) {
    Composition now = read_();
    if (now == last_)
        return;
    Composition before = std::exchange(last_, now);
    const QString key =
        mergeKey.isEmpty() ? QString() : mergeKey + u'#' + QString::number(generation_);
    stack_.push(new StateChange(*this, std::move(before), std::move(now), key));
}

void PageHistory::applyRecorded(const Composition& state) {
    ++generation_;
    apply_(state);
    last_ = read_();
}

} // namespace pictavo
