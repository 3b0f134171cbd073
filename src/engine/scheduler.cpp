#include "engine/scheduler.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/node.h"
#include "platform/log.h"

namespace velmora {

template <class E>
void Scheduler::compact(std::deque<E>& entries) {
    std::erase_if(entries, [](const E& e) { return e.dead || (e.hasTarget && e.target.expired()); });
}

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
    if (!node->isRunning()) skip = true;
    return node;
}

template <class E>
bool sameTarget(const E& e, const Node* target) {
    if (target == nullptr) return !e.hasTarget;
    return e.hasTarget && e.key == target && !e.target.expired();
}

}  // namespace

void Scheduler::step(float dt) {
    if (stepping_) {
        log::warn("engine: a scheduler step inside a step is ignored");
        return;
    }
    stepping_ = true;
    now_ += dt;

    // Entries added while this step runs sit past these counts and wait for the next step.
    const size_t actionCount = actions_.size();
    for (size_t i = 0; i < actionCount; ++i) {
        ActionEntry& e = actions_[i];
        bool skip = false;
        std::shared_ptr<Node> holder = runnableTarget(e, skip);
        if (skip) continue;
        std::shared_ptr<Action> action = e.action;  // the action may be removed while it steps
        action->step(dt);
        if (!e.dead && action->isDone()) {
            e.dead = true;
            action->stop();
        }
    }

    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry& e = updates_[i];
        bool skip = false;
        std::shared_ptr<Node> holder = runnableTarget(e, skip);
        if (skip || !holder) continue;
        holder->update(dt);
    }

    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) runTimer(timers_[i], dt);

    stepping_ = false;
    compact(actions_);
    compact(updates_);
    compact(timers_);
}

void Scheduler::runTimer(TimerEntry& t, float dt) {
    bool skip = false;
    std::shared_ptr<Node> holder = runnableTarget(t, skip);
    if (skip) return;
    auto stillLive = [&] { return !t.dead && (!t.hasTarget || (holder && holder->isRunning())); };
    auto fire = [&](double arg) {
        ++t.fired;
        const bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
        if (last) t.dead = true;  // before the call, so the callback may schedule the key anew
        Callback fn = last ? std::move(t.fn) : Callback();
        if (last) {
            fn(static_cast<float>(arg));
        } else {
            t.fn(static_cast<float>(arg));
        }
    };

    t.elapsed += dt;
    if (t.delayed) {
        if (t.elapsed + kTimeEpsilon < t.delay) return;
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
    if (t.elapsed < 0.0) t.elapsed = 0.0;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (target == nullptr || isUpdateScheduled(target)) return;
    UpdateEntry e;
    static_cast<Entry&>(e) = makeEntry(target);
    if (!e.dead) updates_.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& e : updates_)
        if (sameTarget(e, target)) e.dead = true;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const UpdateEntry& e) { return !e.dead && sameTarget(e, target); });
}

void Scheduler::schedule(Callback fn, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!fn) return;
    unschedule(key, target);
    TimerEntry t;
    static_cast<Entry&>(t) = makeEntry(target);
    if (t.dead) return;
    t.fn = std::move(fn);
    t.name = key;
    t.interval = std::max(0.0f, interval);
    t.repeat = repeat;
    t.delay = std::max(0.0f, delay);
    t.delayed = delay > 0.0f;
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(Callback fn, Node* target, float delay, const std::string& key) {
    schedule(std::move(fn), target, 0.0f, 0, delay, key);
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (auto& t : timers_)
        if (!t.dead && t.name == key && sameTarget(t, target)) t.dead = true;
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const TimerEntry& t) {
        return !t.dead && t.name == key && sameTarget(t, target);
    });
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    if (target == nullptr) return;
    for (auto& t : timers_)
        if (sameTarget(t, target)) t.dead = true;
    for (auto& e : updates_)
        if (sameTarget(e, target)) e.dead = true;
}

void Scheduler::addAction(std::shared_ptr<Action> action, Node* target) {
    if (!action || target == nullptr) return;
    // One action object keeps one target's progress; running it twice would mix two.
    const bool running = std::any_of(actions_.begin(), actions_.end(), [&](const ActionEntry& e) {
        return !e.dead && e.action == action && !e.target.expired();
    });
    if (running) {
        log::warn("engine: an action that is already running was run again; run a clone() instead");
        return;
    }
    ActionEntry e;
    static_cast<Entry&>(e) = makeEntry(target);
    if (e.dead) return;
    action->startWithTarget(target);
    e.action = std::move(action);
    actions_.push_back(std::move(e));
}

void Scheduler::removeAction(const Action* action) {
    for (auto& e : actions_)
        if (!e.dead && e.action.get() == action) e.dead = true;
}

void Scheduler::removeActionByTag(int tag, const Node* target) {
    for (auto& e : actions_) {
        if (!e.dead && sameTarget(e, target) && e.action->getTag() == tag) {
            e.dead = true;
            return;
        }
    }
}

void Scheduler::removeAllActionsByTag(int tag, const Node* target) {
    for (auto& e : actions_)
        if (!e.dead && sameTarget(e, target) && e.action->getTag() == tag) e.dead = true;
}

void Scheduler::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : actions_)
        if (sameTarget(e, target)) e.dead = true;
}

std::shared_ptr<Action> Scheduler::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : actions_)
        if (!e.dead && sameTarget(e, target) && e.action->getTag() == tag) return e.action;
    return nullptr;
}

int Scheduler::numberOfRunningActions(const Node* target) const {
    return static_cast<int>(std::count_if(actions_.begin(), actions_.end(), [&](const ActionEntry& e) {
        return !e.dead && sameTarget(e, target);
    }));
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const TimerEntry& t) {
               return !t.dead && (!t.hasTarget || !t.target.expired());
           })) +
           static_cast<size_t>(std::count_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) {
               return !e.dead && !e.target.expired();
           }));
}

size_t Scheduler::actionCount() const {
    return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(), [](const ActionEntry& e) {
        return !e.dead && !e.target.expired();
    }));
}

}  // namespace velmora
