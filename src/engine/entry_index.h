#pragma once
// The scheduler's entries chained by what they belong to (a node, an action), each chain
// in the order its entries were made, so one node's entries are found without walking
// everyone's. Lists is a struct of chains kept under one key (a node's updates, timers and
// actions) with empty(); each entry carries its own links, so adding and removing one
// costs nothing beyond finding the key. The index only points: the scheduler owns the
// entries, adds each one once and removes it before it frees it.
#include <cstddef>
#include <unordered_map>

namespace velmora {

// Where an entry hangs in one chain.
template <class E>
struct ChainLinks {
    E* previous = nullptr;
    E* next = nullptr;
};

template <class E>
struct Chain {
    E* first = nullptr;
    E* last = nullptr;
    bool empty() const { return first == nullptr; }
};

template <class Lists>
class EntryIndex {
public:
    template <class E>
    using ChainOf = Chain<E> Lists::*;
    template <class E>
    using LinksOf = ChainLinks<E> E::*;

    template <class E>
    void add(const void* key, ChainOf<E> which, LinksOf<E> links, E* entry) {
        Chain<E>& chain = lists_[key].*which;
        (entry->*links).previous = chain.last;
        (entry->*links).next = nullptr;
        if (chain.last != nullptr) (chain.last->*links).next = entry;
        else chain.first = entry;
        chain.last = entry;
    }

    // The others keep their order. A key left with nothing is forgotten, so the addresses
    // of nodes long gone do not pile up (and a new node at one of them starts empty).
    template <class E>
    void remove(const void* key, ChainOf<E> which, LinksOf<E> links, E* entry) {
        const auto it = lists_.find(key);
        if (it == lists_.end()) return;
        Chain<E>& chain = it->second.*which;
        ChainLinks<E>& own = entry->*links;
        if (own.previous != nullptr) (own.previous->*links).next = own.next;
        else chain.first = own.next;
        if (own.next != nullptr) (own.next->*links).previous = own.previous;
        else chain.last = own.previous;
        own = {};
        if (it->second.empty()) lists_.erase(it);
    }

    // Calls visit with each entry under the key, in order, until it returns true; visit
    // may change the entries but not the index.
    template <class E, class Visit>
    void forEach(const void* key, ChainOf<E> which, LinksOf<E> links, Visit visit) const {
        const auto it = lists_.find(key);
        if (it == lists_.end()) return;
        for (E* e = (it->second.*which).first; e != nullptr; e = (e->*links).next)
            if (visit(*e)) return;
    }

    size_t keyCount() const { return lists_.size(); }

private:
    std::unordered_map<const void*, Lists> lists_;
};

}  // namespace velmora
