#include "engine/action.h"

#include <algorithm>

#include "engine/scheduler.h"

namespace velmora {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() {}

std::shared_ptr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return std::static_pointer_cast<FiniteTimeAction>(clone());
}

ActionInterval::ActionInterval(float duration) { duration_ = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const { return elapsed_ + Scheduler::kTimeEpsilon >= duration_; }

void ActionInterval::step(float dt) {
    // The first step already counts its dt: an action run during a tick has used none of
    // that tick, so it is one tick in after the next one.
    elapsed_ += dt;
    const double t = duration_ > 0.0f ? elapsed_ / duration_ : 1.0;
    update(static_cast<float>(std::clamp(isDone() ? 1.0 : t, 0.0, 1.0)));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace velmora
