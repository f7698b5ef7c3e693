#pragma once

#include <functional>
#include <queue>
#include <vector>

// Keys waiting for a time, earliest first, so a periodic check touches only the keys whose time
// has come instead of walking every key. Entries are never removed early: the owner keeps each
// key's current time itself and ignores an entry that no longer matches it (lazy invalidation),
// and schedules again when a key's time moves earlier.
template <typename Key>
class DeadlineQueue {
public:
    void schedule(double at, const Key& key) { _heap.push(Entry{at, key}); }

    // Takes every entry due strictly before `limit`, earliest first, and hands each to `fn`
    // (time, key). Entries `fn` schedules meanwhile wait for the next call if already due.
    void take_due(double limit, const std::function<void(double at, const Key& key)>& fn) {
        std::vector<Entry> due;
        while (!_heap.empty() && _heap.top().at < limit) {
            due.push_back(_heap.top());
            _heap.pop();
        }
        for (const Entry& entry : due)
            fn(entry.at, entry.key);
    }

    bool empty() const { return _heap.empty(); }
    size_t size() const { return _heap.size(); }
    void clear() { _heap = {}; }

private:
    struct Entry {
        double at;
        Key key;
        bool operator>(const Entry& other) const { return at > other.at; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> _heap;
};
