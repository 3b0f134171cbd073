#pragma once
// The scheduler's entries listed by what they belong to (a node, an action), each list in
// the order its entries were made, so one node's entries are found without walking
// everyone's. The index only points: the scheduler owns the entries, adds each one once
// and removes it before it frees it.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace velmora {

template <class E>
class EntryIndex {
public:
    using List = std::vector<E*>;

    void add(const void* key, E* entry) { lists_[key].push_back(entry); }

    // The others keep their order. A key left with nothing is forgotten, so the addresses
    // of nodes long gone do not pile up (and a new node at one of them starts empty).
    void remove(const void* key, const E* entry) {
        const auto it = lists_.find(key);
        if (it == lists_.end()) return;
        List& list = it->second;
        const auto at = std::find(list.begin(), list.end(), entry);
        if (at != list.end()) list.erase(at);
        if (list.empty()) lists_.erase(it);
    }

    // Empty when the key has none. Valid until the next add or remove.
    const List& of(const void* key) const {
        const auto it = lists_.find(key);
        return it != lists_.end() ? it->second : none();
    }

    size_t keyCount() const { return lists_.size(); }
    void clear() { lists_.clear(); }

private:
    static const List& none() {
        static const List empty;
        return empty;
    }

    std::unordered_map<const void*, List> lists_;
};

}  // namespace velmora
