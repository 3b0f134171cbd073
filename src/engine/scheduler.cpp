/*
 * Runs actions, per-frame updates and timers on each step and keeps their entries until they are
 * marked dead. An entry is owned by one of three vectors and linked into byTarget_, an action's
 * entry into byAction_ as well, so removal and lookup walk one node's or action's chain instead of
 * a whole vector. Removal only sets dead; step() unlinks and frees, after its three loops are
 * done. Callbacks can therefore remove entries, their own included, while the loops hold
 * references to them.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"
#include "platform/log.h"

namespace velmora {

// The raw key is for index lookups, the weak target tells whether the node still lives. A node no
// shared_ptr owns, or one still in its constructor, has an expired weak_from_this(); its entry
// comes back dead, and callers must drop it before linking it.
Scheduler::Entry Scheduler::makeEntry(Node* target) const {
    Entry e;
    if (target != nullptr) {
        e.hasTarget = true;
        e.key = target;
        e.target = target->weak_from_this();
        if (e.target.expired()) {
            log::warn("engine: a node not made by create() cannot be scheduled; it is skipped");
            e.dead = true;
        }
    }
    return e;
}

namespace {

// The target of a live entry, held for the call; empty when it is gone or not running.
template <class E>
std::shared_ptr<Node> runnableTarget(E& e, bool& skip) {
    // A null return has two meanings, told apart by skip: with skip false the entry belongs to no
    // node and may run, with skip true it must not.
    skip = false;
    if (e.dead) {
        skip = true;
        return nullptr;
    }
    if (!e.hasTarget) return nullptr;
    std::shared_ptr<Node> node = e.target.lock();
    if (!node) {
        e.dead = true;
        skip = true;
        return nullptr;
    }
    // The entry is not marked dead here, so it carries on once the node runs again.
    if (!node->isRunning()) skip = true;
    return node;
}

// For an entry listed under the target asked about: a listed entry whose node is gone may
// be of an earlier node at the same address, and is not the asked-for node's.
template <class E>
bool stillOfTarget(const E& e) {
    return !e.hasTarget || !e.target.expired();
}

// Drops the dead entries (and those whose node is gone), keeping the order of the rest.
// onDrop takes each out of the indexes first; the dropped are freed last, so whatever a
// freed callback or action tears down finds the lists whole.
template <class E, class OnDrop>
void dropDeadEntries(std::vector<std::unique_ptr<E>>& entries, OnDrop onDrop) {
    std::vector<std::unique_ptr<E>> dropped;
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::unique_ptr<E>& e = entries[i];
        if (e->dead || (e->hasTarget && e->target.expired())) {
            onDrop(*e);
            dropped.push_back(std::move(e));
        } else {
            // Live entries slide down over the gaps: A, dead B, C becomes A, C, and the resize
            // cuts off the emptied slot.
            if (kept != i) entries[kept] = std::move(e);
            ++kept;
        }
    }
    entries.resize(kept);
}

}  // namespace

void Scheduler::step(float dt) {
    // A nested step would end by freeing dead entries that the outer loops still refer to.
    if (stepping_) {
        log::warn("engine: a scheduler step inside a step is ignored");
        return;
    }
    stepping_ = true;
    now_ += dt;

    // Entries added while this step runs sit past these counts and wait for the next step.
    const size_t actionCount = actions_.size();
    for (size_t i = 0; i < actionCount; ++i) {
        // Refers to the heap entry, not the vector slot, so it stays valid when a callback adds an
        // action and the vector grows.
        ActionEntry& e = *actions_[i];
        bool skip = false;
        // Holding the node keeps it alive until this pass ends, even if the action drops the last
        // other reference to it.
        std::shared_ptr<Node> holder = runnableTarget(e, skip);
        if (skip) continue;
        std::shared_ptr<Action> action = e.action;  // the action may be removed while it steps
        action->step(dt);
        // An action removed during its own step is already dead here and gets no stop() call. For
        // one that ends by itself, dead is set before stop(), so code run from there sees it as
        // ended and may add it again.
        if (!e.dead && action->isDone()) {
            e.dead = true;
            action->stop();
        }
    }

    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry& e = *updates_[i];
        bool skip = false;
        std::shared_ptr<Node> holder = runnableTarget(e, skip);
        if (skip || !holder) continue;
        holder->update(dt);
    }

    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) runTimer(*timers_[i], dt);

    stepping_ = false;
    dropDeadEntries(actions_, [this](ActionEntry& e) {
        byTarget_.remove(e.key, &TargetLists::actions, &ActionEntry::sameTarget, &e);
        byAction_.remove(e.action.get(), &ActionRuns::runs, &ActionEntry::sameAction, &e);
    });
    dropDeadEntries(updates_, [this](UpdateEntry& e) {
        byTarget_.remove(e.key, &TargetLists::updates, &UpdateEntry::sameTarget, &e);
    });
    dropDeadEntries(timers_, [this](TimerEntry& e) {
        byTarget_.remove(e.key, &TargetLists::timers, &TimerEntry::sameTarget, &e);
    });
}

// Counts time up and makes the calls that have come due. With interval 0.1 and repeat 1, a step of
// 0.35 calls twice, passing 0.1 each time; the second call marks the timer dead and the loop ends.
void Scheduler::runTimer(TimerEntry& t, float dt) {
    bool skip = false;
    std::shared_ptr<Node> holder = runnableTarget(t, skip);
    if (skip) return;
    // Asked again after each call, since a callback may unschedule this timer or stop its node
    // from running.
    auto stillLive = [&] { return !t.dead && (!t.hasTarget || (holder && holder->isRunning())); };
    auto fire = [&](double arg) {
        ++t.fired;
        // repeat counts the calls after the first: with repeat 0, fired becomes 1, and 1 > 0 makes
        // this call the last.
        const bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
        if (last) t.dead = true;  // before the call, so the callback may schedule the key anew
        // The last callback is moved out, so whatever it captured is released when the call
        // returns, not at the end of the step.
        Callback fn = last ? std::move(t.fn) : Callback();
        if (last) {
            fn(static_cast<float>(arg));
        } else {
            // Runs in place: unscheduling from inside only marks the entry, so the function is not
            // destroyed while it runs.
            t.fn(static_cast<float>(arg));
        }
    };

    t.elapsed += dt;
    if (t.delayed) {
        if (t.elapsed + kTimeEpsilon < t.delay) return;
        // Time beyond the delay counts towards the interval: delay 0.5, interval 0.25 and a step
        // of 0.8 leave 0.3, enough for a second call in the same step.
        t.elapsed -= t.delay;
        t.delayed = false;
        fire(t.delay);
        // A per-step timer's first call after its delay is the call of this step.
        if (t.interval <= 0.0) t.elapsed = 0.0;
        if (t.interval <= 0.0 || !stillLive()) return;
    }
    if (t.interval <= 0.0) {
        const double elapsed = t.elapsed;
        t.elapsed = 0.0;
        fire(elapsed);
        return;
    }
    while (stillLive() && t.elapsed + kTimeEpsilon >= t.interval) {
        t.elapsed -= t.interval;
        fire(t.interval);
    }
    // The tolerance can let a call through slightly early and leave a tiny negative rest, which is
    // cut to zero.
    if (t.elapsed < 0.0) t.elapsed = 0.0;
}

// Asking again while an update is live changes nothing, so the node keeps its place in the order.
// After unscheduleUpdate() a new entry goes to the end.
void Scheduler::scheduleUpdate(Node* target) {
    if (target == nullptr || isUpdateScheduled(target)) return;
    auto e = std::make_unique<UpdateEntry>();
    static_cast<Entry&>(*e) = makeEntry(target);
    if (e->dead) return;
    byTarget_.add(target, &TargetLists::updates, &UpdateEntry::sameTarget, e.get());
    updates_.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    forUpdatesOf(target, [](UpdateEntry& e) {
        if (stillOfTarget(e)) e.dead = true;
        return false;
    });
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    bool found = false;
    // Dead entries stay listed until a step drops them, so they are passed over. The visitor
    // returns the result itself, which ends the walk at the first live entry.
    forUpdatesOf(target, [&](const UpdateEntry& e) { return found = !e.dead && stillOfTarget(e); });
    return found;
}

void Scheduler::schedule(Callback fn, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    // An empty function returns before unschedule(), so a timer already using the key is left
    // running.
    if (!fn) return;
    unschedule(key, target);
    auto t = std::make_unique<TimerEntry>();
    static_cast<Entry&>(*t) = makeEntry(target);
    if (t->dead) return;
    t->fn = std::move(fn);
    t->name = key;
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    // Without a delay the first call comes after one interval. With a delay it comes when the
    // delay ends, and the interval counts from there.
    t->delayed = delay > 0.0f;
    byTarget_.add(target, &TargetLists::timers, &TimerEntry::sameTarget, t.get());
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(Callback fn, Node* target, float delay, const std::string& key) {
    // Interval 0 with repeat 0 makes one call: when the delay ends or, with no delay, the first
    // time the timer is run.
    schedule(std::move(fn), target, 0.0f, 0, delay, key);
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    forTimersOf(target, [&](TimerEntry& t) {
        if (!t.dead && t.name == key && stillOfTarget(t)) t.dead = true;
        return false;
    });
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    bool found = false;
    forTimersOf(target, [&](const TimerEntry& t) { return found = !t.dead && t.name == key && stillOfTarget(t); });
    return found;
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    // Timers of no node are listed under null, so letting null through would end all of them.
    // Actions of the target are left alone.
    if (target == nullptr) return;
    forTimersOf(target, [](TimerEntry& t) {
        if (stillOfTarget(t)) t.dead = true;
        return false;
    });
    forUpdatesOf(target, [](UpdateEntry& e) {
        if (stillOfTarget(e)) e.dead = true;
        return false;
    });
}

void Scheduler::addAction(std::shared_ptr<Action> action, Node* target) {
    if (!action || target == nullptr) return;
    // One action object keeps one target's progress; running it twice would mix two.
    bool running = false;
    // A run whose node is gone does not count, so its action can be used again before a step has
    // dropped the old entry.
    byAction_.forEach(action.get(), &ActionRuns::runs, &ActionEntry::sameAction,
                      [&](const ActionEntry& e) { return running = !e.dead && !e.target.expired(); });
    if (running) {
        log::warn("engine: an action that is already running was run again; run a clone() instead");
        return;
    }
    auto e = std::make_unique<ActionEntry>();
    static_cast<Entry&>(*e) = makeEntry(target);
    if (e->dead) return;
    // Starts the action now, not on its first step, so it reads the node's state as of this call.
    action->startWithTarget(target);
    e->action = std::move(action);
    byTarget_.add(target, &TargetLists::actions, &ActionEntry::sameTarget, e.get());
    // The action parameter has been moved from, so the key is read through the entry.
    byAction_.add(e->action.get(), &ActionRuns::runs, &ActionEntry::sameAction, e.get());
    actions_.push_back(std::move(e));
}

// The entry shares ownership of its action, so a listed address cannot have passed to another
// action and no further check is needed. The action's stop() is not called.
void Scheduler::removeAction(const Action* action) {
    byAction_.forEach(action, &ActionRuns::runs, &ActionEntry::sameAction, [](ActionEntry& e) {
        e.dead = true;
        return false;
    });
}

void Scheduler::removeActionByTag(int tag, const Node* target) {
    forActionsOf(target, [&](ActionEntry& e) {
        // Dead entries are passed over, so two calls within one step end two actions with the same
        // tag.
        if (e.dead || !stillOfTarget(e) || e.action->getTag() != tag) return false;
        e.dead = true;
        return true;  // the first one only
    });
}

void Scheduler::removeAllActionsByTag(int tag, const Node* target) {
    forActionsOf(target, [&](ActionEntry& e) {
        if (!e.dead && stillOfTarget(e) && e.action->getTag() == tag) e.dead = true;
        return false;
    });
}

void Scheduler::removeAllActionsFromTarget(const Node* target) {
    forActionsOf(target, [](ActionEntry& e) {
        if (stillOfTarget(e)) e.dead = true;
        return false;
    });
}

std::shared_ptr<Action> Scheduler::getActionByTag(int tag, const Node* target) const {
    std::shared_ptr<Action> found;
    forActionsOf(target, [&](const ActionEntry& e) {
        if (e.dead || !stillOfTarget(e) || e.action->getTag() != tag) return false;
        found = e.action;
        return true;
    });
    return found;
}

// Actions of a node that is not running are counted too, since they are only waiting.
int Scheduler::numberOfRunningActions(const Node* target) const {
    int count = 0;
    forActionsOf(target, [&](const ActionEntry& e) {
        if (!e.dead && stillOfTarget(e)) ++count;
        return false;
    });
    return count;
}

// Per-frame updates count as well: two timers and one update give 3.
size_t Scheduler::timerCount() const {
    const auto live = [](const auto& e) { return !e->dead && stillOfTarget(*e); };
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), live)) +
           static_cast<size_t>(std::count_if(updates_.begin(), updates_.end(), live));
}

size_t Scheduler::actionCount() const {
    return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(),
                                             [](const auto& e) { return !e->dead && stillOfTarget(*e); }));
}

size_t Scheduler::indexListCount() const { return byTarget_.keyCount() + byAction_.keyCount(); }

}  // namespace velmora
