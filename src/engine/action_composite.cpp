/*
 * Turns one progress value into calls on child actions: in order, side by side, or in rounds. The
 * scheduler's step reaches ActionInterval::step, which hands t to update here, and update works
 * out each child's own progress and calls the child's update directly, so a child's elapsed time
 * plays no part. RepeatForever has no end to measure t against, so it steps its child instead. In
 * the timed kinds a child that plays to its end gets startWithTarget, some updates, a last update
 * at exactly 1, then stop.
 */
#include "engine/action_composite.h"

#include <algorithm>
#include <cmath>

#include "engine/scheduler.h"

namespace velmora {
namespace {

// Works on its own copy, so the caller's list keeps its nulls. The helpers below and the update
// loops dereference every entry unchecked and rely on this having run first.
std::vector<std::shared_ptr<FiniteTimeAction>> withoutNulls(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
    std::erase_if(actions, [](const auto& a) { return a == nullptr; });
    return actions;
}

float totalDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    float total = 0.0f;
    for (const auto& a : actions) total += a->getDuration();
    return total;
}

float longestDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    float longest = 0.0f;
    for (const auto& a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}

// A child holds its target and start values, so two parents running at once must not share one;
// each copy starts with fresh state.
std::vector<std::shared_ptr<FiniteTimeAction>> cloneAll(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    std::vector<std::shared_ptr<FiniteTimeAction>> copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) copies.push_back(a->cloneFinite());
    return copies;
}

}  // namespace

// ---- sequence ----
Sequence::Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)), actions_(std::move(actions)) {
    // Running ends let update find the current child by time: durations 1, 0 and 2 give 1, 1 and
    // 3. They are summed in double, as the times compared with them are.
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
    return std::shared_ptr<Sequence>(new Sequence(withoutNulls(actions)));
}

// Children are not started here but when their turn comes, so a relative move after another move
// reads the position the first one left.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    currentFinished_ = true;
}

void Sequence::finishCurrent() {
    if (current_ < 0 || currentFinished_) return;
    // Set before the update because a call-back may stop this sequence; the nested finishCurrent
    // then returns at once instead of calling it again.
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
    // At t = 1 the last child is chosen without comparing times, so rounding in the float duration
    // cannot leave one unplayed.
    if (t < 1.0f) {
        target = 0;
        while (target < count - 1 && time + Scheduler::kTimeEpsilon >= ends_[target]) ++target;
    }
    // A long step may pass several children. Each is still started and finished in order, so a
    // call-back between two moves is not lost. With ends 1, 1 and 3, a first step to time 1.5
    // plays child 0 and child 1 in full and starts child 2.
    while (current_ < target) {
        finishCurrent();
        ++current_;
        actions_[current_]->startWithTarget(target_);
        currentFinished_ = false;
    }
    if (currentFinished_) return;
    FiniteTimeAction& action = *actions_[current_];
    // Child 2 of that example starts at 1 and lasts 2, so time 1.5 gives it a progress of 0.25. A
    // child without length goes straight to 1.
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

std::shared_ptr<Action> Sequence::clone() const { return create(cloneAll(actions_)); }

// ---- spawn ----
Spawn::Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), actions_(std::move(actions)), finished_(actions_.size(), false) {}

std::shared_ptr<Spawn> Spawn::create(std::initializer_list<std::shared_ptr<FiniteTimeAction>> actions) {
    return create(std::vector<std::shared_ptr<FiniteTimeAction>>(actions));
}

std::shared_ptr<Spawn> Spawn::create(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    return std::shared_ptr<Spawn>(new Spawn(withoutNulls(actions)));
}

// All children start together, so each reads the node as it was before any of them changed it.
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
        // Each child runs against its own length: with lengths 1 and 4, t = 0.5 is time 2, so the
        // first is finished and the second is at 0.5.
        const double local = length > 0.0 ? std::min(1.0, time / length) : 1.0;
        if (local + Scheduler::kTimeEpsilon >= 1.0 || t >= 1.0f) {
            // Marked first, so a stop made from inside the child's last update does not stop that
            // child a second time.
            finished_[i] = true;
            actions_[i]->update(1.0f);
            actions_[i]->stop();
        } else {
            actions_[i]->update(static_cast<float>(local));
        }
    }
}

// Children cut short get no last update and stay where they are; finished ones had their stop in
// update.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        finished_[i] = true;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> Spawn::clone() const { return create(cloneAll(actions_)); }

// ---- repeat ----
Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0.0f),
      action_(std::move(action)),
      times_(action_ ? times : 0) {}

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, unsigned times) {
    return std::shared_ptr<Repeat>(new Repeat(std::move(action), times));
}

// With no rounds to play action_ may be null, which is why times_ is tested before it is used.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) action_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    // The whole part counts finished rounds and the rest is progress in the current one: 3 times
    // at t = 0.5 gives 1.5, so one round is closed and the next is at 0.5.
    const double rounds = t >= 1.0f ? times_ : static_cast<double>(t) * times_ + Scheduler::kTimeEpsilon;
    const unsigned whole = std::min(times_, static_cast<unsigned>(std::floor(rounds)));
    while (done_ < whole) {
        action_->update(1.0f);
        action_->stop();
        ++done_;
        // Restarting makes the child read its start values again, so a relative action goes on
        // from where the last round ended.
        if (done_ < times_) action_->startWithTarget(target_);
    }
    if (done_ < times_) action_->update(static_cast<float>(std::clamp(rounds - done_, 0.0, 1.0)));
}

void Repeat::stop() {
    if (done_ < times_) {
        done_ = times_;
        action_->stop();
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> Repeat::clone() const { return create(action_ ? action_->cloneFinite() : nullptr, times_); }

// ---- repeat forever ----
namespace {
constexpr int kMaxRoundsPerStep = 1000;
}

RepeatForever::RepeatForever(std::shared_ptr<ActionInterval> action) : action_(std::move(action)) {}

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<ActionInterval> action) {
    return std::shared_ptr<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (action_) action_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!action_) return;
    action_->step(dt);
    const float length = action_->getDuration();
    // Without length the loop below would never run out of finished rounds, so this case leaves
    // early.
    if (length <= 0.0f) {
        if (action_->isDone()) action_->startWithTarget(target_);  // an empty round: once per step
        return;
    }
    // A long step plays every round it covers; time past the last round's end goes on
    // into the next one. Beyond a bound the whole rounds are skipped.
    int rounds = 0;
    while (action_->isDone()) {
        // isDone allows a small tolerance and can hold just before the end, hence the floor at 0.
        // With length 0.5, a step of 1.2 leaves 0.7, then 0.2 for the third round.
        float over = std::max(0.0f, action_->getElapsed() - length);
        if (++rounds > kMaxRoundsPerStep) over = std::fmod(over, length);
        action_->startWithTarget(target_);
        action_->step(over);
        if (rounds > kMaxRoundsPerStep) break;
    }
}

void RepeatForever::update(float t) {
    if (action_) action_->update(t);
}

void RepeatForever::stop() {
    if (action_) action_->stop();
    Action::stop();
}

std::shared_ptr<Action> RepeatForever::clone() const {
    // The cast holds because each clone returns its own kind.
    return create(action_ ? std::static_pointer_cast<ActionInterval>(action_->clone()) : nullptr);
}

}  // namespace velmora
