/*
 * Turns a node by setting its rotation from a start angle, read in startWithTarget(), and the
 * progress given to update(). Clones are built from the constructor values alone, so a copy reads
 * its own start angle when it is started.
 */
#include "engine/rotate_actions.h"

#include "engine/interpolate.h"
#include "engine/node.h"

namespace velmora {

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::shared_ptr<RotateTo>(new RotateTo(duration, degrees));
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateTo::update(float t) { target_->setRotation(lerp(start_, end_, t)); }
std::shared_ptr<Action> RotateTo::clone() const { return create(duration_, end_); }

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), by_(degrees) {}
std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::shared_ptr<RotateBy>(new RotateBy(duration, degrees));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
// Worked out from the start each time, so rounding does not add up: start 30, by 90, t 0.5 gives
// 75.
void RotateBy::update(float t) { target_->setRotation(start_ + by_ * t); }
std::shared_ptr<Action> RotateBy::clone() const { return create(duration_, by_); }

}  // namespace velmora
