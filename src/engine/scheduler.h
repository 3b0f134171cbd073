#pragma once
// Everything timed, driven by one step(dt): first the running actions, then the per-frame
// updates in the order they were asked for, then the timers in the order they were made.
// A step's dt is delivered as it is, however long (a 12 s step is one update(12)); a timer
// whose interval passed several times in one step fires that many times. Entries belong to
// a node and are skipped while it is not running; an entry added during a step first runs
// on the next step; removing anything (the node itself included) during a step is safe.
// Entries die lazily (marked, then dropped after the step); each node's entries are also
// listed by node, so finding or ending one node's entries costs only its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/entry_index.h"

namespace velmora {

class Action;
class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Times closer than this count as equal, so 6 steps of 1/60 s make a 0.1 s interval.
    static constexpr double kTimeEpsilon = 1e-6;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void step(float dt);
    // Seconds stepped so far.
    double now() const { return now_; }

    // target->update(dt) every step.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // fn after delay, then every interval (0 = every step), 1 + repeat times in all
    // (repeat = kRepeatForever: until unscheduled). A key already used by the target is
    // replaced. A null target makes a timer of no node, always running.
    static constexpr unsigned kRepeatForever = UINT32_MAX;
    void schedule(Callback fn, Node* target, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(Callback fn, Node* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(const Node* target);

    // Actions.
    void addAction(std::shared_ptr<Action> action, Node* target);
    void removeAction(const Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    std::shared_ptr<Action> getActionByTag(int tag, const Node* target) const;
    int numberOfRunningActions(const Node* target) const;

    // How many entries are live (tests use it to see that removal cleans up).
    size_t timerCount() const;
    size_t actionCount() const;
    // How many nodes and actions the indexes still list: one that is gone is listed no more
    // once a step has dropped its entries.
    size_t indexListCount() const;

private:
    struct Entry {
        std::weak_ptr<Node> target;
        const Node* key = nullptr;  // identity of the target, also once it is gone
        bool hasTarget = false;
        bool dead = false;
    };
    struct UpdateEntry : Entry {
        ChainLinks<UpdateEntry> sameTarget;
    };
    struct TimerEntry : Entry {
        ChainLinks<TimerEntry> sameTarget;
        Callback fn;
        std::string name;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned repeat = 0;
        unsigned fired = 0;
        bool delayed = false;
    };
    struct ActionEntry : Entry {
        std::shared_ptr<Action> action;
        ChainLinks<ActionEntry> sameTarget;
        ChainLinks<ActionEntry> sameAction;
    };

    template <class E>
    using Entries = std::vector<std::unique_ptr<E>>;
    struct TargetLists {
        Chain<UpdateEntry> updates;
        Chain<TimerEntry> timers;
        Chain<ActionEntry> actions;
        bool empty() const { return updates.empty() && timers.empty() && actions.empty(); }
    };
    struct ActionRuns {
        Chain<ActionEntry> runs;
        bool empty() const { return runs.empty(); }
    };
    // One node's entries of a kind, in order, until visit returns true.
    template <class Visit>
    void forUpdatesOf(const Node* target, Visit visit) const {
        byTarget_.forEach(target, &TargetLists::updates, &UpdateEntry::sameTarget, visit);
    }
    template <class Visit>
    void forTimersOf(const Node* target, Visit visit) const {
        byTarget_.forEach(target, &TargetLists::timers, &TimerEntry::sameTarget, visit);
    }
    template <class Visit>
    void forActionsOf(const Node* target, Visit visit) const {
        byTarget_.forEach(target, &TargetLists::actions, &ActionEntry::sameTarget, visit);
    }

    Entry makeEntry(Node* target) const;
    void runTimer(TimerEntry& timer, float dt);

    // Declared before the entries, so they outlive them when the scheduler goes.
    EntryIndex<TargetLists> byTarget_;  // a timer of no node is listed under null
    EntryIndex<ActionRuns> byAction_;
    // In running order. Each entry on the heap: the lists above point at it, and entries
    // added during a step move none of the ones being run.
    Entries<UpdateEntry> updates_;
    Entries<TimerEntry> timers_;
    Entries<ActionEntry> actions_;
    double now_ = 0.0;
    bool stepping_ = false;
};

}  // namespace velmora
