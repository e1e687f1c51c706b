#pragma once

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <list>
#include <optional>
#include <utility>

namespace pictavo {

/// Values kept by key within a byte budget; the least recently used go first beyond it.
/// Safe to use from several threads.
template <typename Key, typename Value> class LruCache {
public:
    explicit LruCache(qint64 budgetBytes) : budget_(budgetBytes) {}

    /// The kept value, now the most recently used; nothing when none is kept.
    std::optional<Value> find(const Key& key) {
        QMutexLocker lock(&mutex_);
        const auto it = index_.constFind(key);
        if (it == index_.constEnd())
            return std::nullopt;
        entries_.splice(entries_.end(), entries_, *it);
        return (*it)->value;
    }

    /// Keeps `value` of `bytes` under `key`, in place of what was kept there. A value larger
    /// than the whole budget is not kept.
    void keep(const Key& key, Value value, qint64 bytes) {
        if (bytes > budget_)
            return;
        QMutexLocker lock(&mutex_);
        if (const auto it = index_.constFind(key); it != index_.constEnd())
            dropLocked(*it);
        while (bytes_ + bytes > budget_ && !entries_.empty())
            dropLocked(entries_.begin());
        entries_.push_back({key, std::move(value), bytes});
        index_.insert(key, std::prev(entries_.end()));
        bytes_ += bytes;
    }

    void remove(const Key& key) {
        QMutexLocker lock(&mutex_);
        if (const auto it = index_.constFind(key); it != index_.constEnd())
            dropLocked(*it);
    }

    void clear() {
        QMutexLocker lock(&mutex_);
        entries_.clear();
        index_.clear();
        bytes_ = 0;
    }

    /// How many values are kept, and their bytes.
    std::pair<int, qint64> usage() {
        QMutexLocker lock(&mutex_);
        return {static_cast<int>(entries_.size()), bytes_};
    }

private:
    struct Entry {
        Key key;
        Value value;
        qint64 bytes = 0;
    };

    void dropLocked(typename std::list<Entry>::iterator it) {
        bytes_ -= it->bytes;
        index_.remove(it->key);
        entries_.erase(it);
    }

    const qint64 budget_;
    QMutex mutex_;
    std::list<Entry> entries_; ///< least recently used first
    QHash<Key, typename std::list<Entry>::iterator> index_;
    qint64 bytes_ = 0;
};

} // namespace pictavo
