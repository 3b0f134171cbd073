#pragma once
// The scheduler's entries listed by what they belong to (a node, an action), each list in
// the order its entries were made, so one node's entries are found without walking
// everyone's. Lists is a struct of such lists (a node's updates, timers and actions under
// one key) with empty(). The index only points: the scheduler owns the entries, adds each
// one once and removes it before it frees it.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace velmora {

template <class Lists>
class EntryIndex {
public:
    template <class E>
    using List = std::vector<E*> Lists::*;

    template <class E>
    void add(const void* key, List<E> which, E* entry) {
        (lists_[key].*which).push_back(entry);
    }

    // The others keep their order. A key left with nothing is forgotten, so the addresses
    // of nodes long gone do not pile up (and a new node at one of them starts empty).
    template <class E>
    void remove(const void* key, List<E> which, const E* entry) {
        const auto it = lists_.find(key);
        if (it == lists_.end()) return;
        std::vector<E*>& list = it->second.*which;
        const auto at = std::find(list.begin(), list.end(), entry);
        if (at != list.end()) list.erase(at);
        if (it->second.empty()) lists_.erase(it);
    }

    // Empty when the key has none. Valid until the next add or remove.
    template <class E>
    const std::vector<E*>& of(const void* key, List<E> which) const {
        static const std::vector<E*> none;
        const auto it = lists_.find(key);
        return it != lists_.end() ? it->second.*which : none;
    }

    size_t keyCount() const { return lists_.size(); }

private:
    std::unordered_map<const void*, Lists> lists_;
};

}  // namespace velmora
