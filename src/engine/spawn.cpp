/*
 * Runs child actions side by side, all started together on the same node. update() turns the
 * spawn's progress into seconds and then into each child's own progress. finished_ marks the
 * children that have ended, so neither update() nor stop() touches them again until the next
 * start.
 */
#include "engine/spawn.h"

#include <algorithm>

#include "engine/action_list.h"
#include "engine/scheduler.h"

namespace velmora {

Spawn::Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : ActionInterval(action_list::longestDuration(actions)), actions_(std::move(actions)), finished_(actions_.size(), false) {}

std::shared_ptr<Spawn> Spawn::create(std::initializer_list<std::shared_ptr<FiniteTimeAction>> actions) {
    return create(std::vector<std::shared_ptr<FiniteTimeAction>>(actions));
}

std::shared_ptr<Spawn> Spawn::create(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    return std::shared_ptr<Spawn>(new Spawn(action_list::withoutNulls(actions)));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        finished_[i] = false;
    }
}

void Spawn::update(float t) {
    const double time = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        const double length = actions_[i]->getDuration();
        // Children of 1 s and 4 s make a 4 s spawn: at t 0.5 the time is 2, so the first ends and
        // the second gets 0.5.
        const double local = length > 0.0 ? std::min(1.0, time / length) : 1.0;
        if (local + Scheduler::kTimeEpsilon >= 1.0 || t >= 1.0f) {
            finished_[i] = true;
            actions_[i]->update(1.0f);
            actions_[i]->stop();
        } else {
            actions_[i]->update(static_cast<float>(local));
        }
    }
}

// Children still running are stopped where they are, without the final update(1) that update()
// gives.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        finished_[i] = true;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> Spawn::clone() const { return create(action_list::cloneAll(actions_)); }

}  // namespace velmora
