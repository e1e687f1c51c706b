#pragma once

#include <QByteArray>
#include <QHash>
#include <utility>

namespace pictavo {

/// What one canvas drew in its last run and is drawing in this one, by key.
///
/// A redraw keeps what it draws again and forgets the rest, so the store holds at most two
/// runs' entries whatever a long session or a batch draws.
template <typename Entry> class TwoRunStore {
public:
    /// The entry kept under `key` in the last run or this one, or null. One from the last run is
    /// kept for this run too. The pointer holds until the store next changes.
    Entry* find(const QByteArray& key) {
        if (const auto it = thisRun_.find(key); it != thisRun_.end())
            return &*it;
        const auto last = lastRun_.constFind(key);
        if (last == lastRun_.constEnd())
            return nullptr;
        return &*thisRun_.insert(key, *last);
    }
    void keep(const QByteArray& key, Entry entry) { thisRun_.insert(key, std::move(entry)); }
    void forget(const QByteArray& key) { thisRun_.remove(key); }
    /// A new run begins: what the last one drew and this one did not is forgotten.
    void beginRun() {
        lastRun_ = std::move(thisRun_);
        thisRun_.clear();
    }

private:
    QHash<QByteArray, Entry> lastRun_;
    QHash<QByteArray, Entry> thisRun_;
};

} // namespace pictavo
