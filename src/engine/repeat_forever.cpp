#include "engine/repeat_forever.h"

#include <algorithm>
#include <cmath>

namespace velmora {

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
    if (length <= 0.0f) {
        if (action_->isDone()) action_->startWithTarget(target_);  // an empty round: once per step
        return;
    }
    // A long step plays every round it covers; time past the last round's end goes on
    // into the next one. Beyond a bound the whole rounds are skipped.
    int rounds = 0;
    while (action_->isDone()) {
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
    return create(action_ ? std::static_pointer_cast<ActionInterval>(action_->clone()) : nullptr);
}

}  // namespace velmora
