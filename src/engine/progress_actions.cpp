/*
 * Two interval actions that write a percentage, interpolated linearly over t, into a
 * ProgressTimer. ProgressTo takes its start value from the target in startWithTarget(), so that
 * call must precede update(); ProgressFromTo has both ends fixed at creation. On a target that is
 * not a ProgressTimer, both run their time without effect.
 */
#include "engine/progress_actions.h"

#include "engine/progress_timer.h"

namespace velmora {
namespace {
void setPercent(Node* target, float percent) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) timer->setPercentage(percent);
}
}  // namespace

ProgressTo::ProgressTo(float duration, float percent) : ActionInterval(duration), to_(percent) {}
std::shared_ptr<ProgressTo> ProgressTo::create(float duration, float percent) {
    return std::shared_ptr<ProgressTo>(new ProgressTo(duration, percent));
}
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read at every start, not at creation: a timer showing 20 with to_ at 80 stands at 50 when t
    // is 0.5.
    from_ = timer != nullptr ? timer->getPercentage() : 0.0f;
}
void ProgressTo::update(float t) { setPercent(target_, from_ + (to_ - from_) * t); }
std::shared_ptr<Action> ProgressTo::clone() const { return create(duration_, to_); }

ProgressFromTo::ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), from_(from), to_(to) {}
std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return std::shared_ptr<ProgressFromTo>(new ProgressFromTo(duration, fromPercent, toPercent));
}
void ProgressFromTo::update(float t) { setPercent(target_, from_ + (to_ - from_) * t); }
std::shared_ptr<Action> ProgressFromTo::clone() const { return create(duration_, from_, to_); }

}  // namespace velmora
