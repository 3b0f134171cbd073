/*
 * Maps a sequence's progress onto its child actions, one at a time. startWithTarget() only resets
 * the position; update() starts a child when its time comes, after the one before has finished, so
 * it reads the node as that one left it. finishCurrent() gives a child its last update(1) and
 * stop(), whether time ran past it or the sequence was stopped.
 */
#include "engine/sequence.h"

#include <algorithm>

#include "engine/action_list.h"
#include "engine/scheduler.h"

namespace velmora {

Sequence::Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : ActionInterval(action_list::totalDuration(actions)), actions_(std::move(actions)) {
    // Running sums: durations 1, 0.5 and 2 give ends 1, 1.5 and 3.5.
    double end = 0.0;
    for (const auto& a : actions_) {
        end += a->getDuration();
        ends_.push_back(end);
    }
}

std::shared_ptr<Sequence> Sequence::create(std::initializer_list<std::shared_ptr<FiniteTimeAction>> actions) {
    return create(std::vector<std::shared_ptr<FiniteTimeAction>>(actions));
}

std::shared_ptr<Sequence> Sequence::create(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    return std::shared_ptr<Sequence>(new Sequence(action_list::withoutNulls(actions)));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    currentFinished_ = true;
}

void Sequence::finishCurrent() {
    if (current_ < 0 || currentFinished_) return;
    // Set before the calls, so a stop() of the sequence made from inside them does not finish the
    // child twice.
    currentFinished_ = true;
    actions_[current_]->update(1.0f);
    actions_[current_]->stop();
}

void Sequence::update(float t) {
    const int count = static_cast<int>(actions_.size());
    if (count == 0) return;
    const double time = static_cast<double>(t) * duration_;
    // The action that holds this moment: the first whose end lies ahead.
    int target = count - 1;
    if (t < 1.0f) {
        target = 0;
        while (target < count - 1 && time + Scheduler::kTimeEpsilon >= ends_[target]) ++target;
    }
    // A long step still plays the children it passes: with ends 1, 1.5 and 3.5, going from child 0
    // to time 2 finishes 0, starts and finishes 1, then starts 2.
    while (current_ < target) {
        finishCurrent();
        ++current_;
        actions_[current_]->startWithTarget(target_);
        currentFinished_ = false;
    }
    if (currentFinished_) return;
    FiniteTimeAction& action = *actions_[current_];
    const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
    const double length = action.getDuration();
    const double local = length > 0.0 ? std::clamp((time - start) / length, 0.0, 1.0) : 1.0;
    if (local + Scheduler::kTimeEpsilon >= 1.0 || t >= 1.0f) {
        finishCurrent();
    } else {
        action.update(static_cast<float>(local));
    }
}

void Sequence::stop() {
    finishCurrent();
    ActionInterval::stop();
}

std::shared_ptr<Action> Sequence::clone() const { return create(action_list::cloneAll(actions_)); }

}  // namespace velmora
