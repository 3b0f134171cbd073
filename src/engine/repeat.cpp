/*
 * Plays an inner action several times inside one interval as long as all the rounds together.
 * update() splits the overall fraction into ended rounds and a remainder, while done_ counts the
 * ended rounds so that each started round is stopped once.
 */
#include "engine/repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/scheduler.h"

namespace velmora {

Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0.0f),
      action_(std::move(action)),
      times_(action_ ? times : 0) {}

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, unsigned times) {
    return std::shared_ptr<Repeat>(new Repeat(std::move(action), times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) action_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    // For 3 rounds, t = 0.5 gives 1.5: one round ends and the next is updated at 0.5. The epsilon
    // stops rounding from holding back a round's end.
    const double rounds = t >= 1.0f ? times_ : static_cast<double>(t) * times_ + Scheduler::kTimeEpsilon;
    const unsigned whole = std::min(times_, static_cast<unsigned>(std::floor(rounds)));
    while (done_ < whole) {
        action_->update(1.0f);
        action_->stop();
        ++done_;
        if (done_ < times_) action_->startWithTarget(target_);
    }
    if (done_ < times_) action_->update(static_cast<float>(std::clamp(rounds - done_, 0.0, 1.0)));
}

void Repeat::stop() {
    if (done_ < times_) {
        // Set before the inner stop, so a second stop() leaves the inner action alone.
        done_ = times_;
        action_->stop();
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> Repeat::clone() const { return create(action_ ? action_->cloneFinite() : nullptr, times_); }

}  // namespace velmora
