/*
 * Computes a node's position from the progress t and a start point read from the node in
 * startWithTarget(), which must run before update(). clone() copies only the settings, so the copy
 * reads its own start point.
 */
#include "engine/move_actions.h"

#include "engine/interpolate.h"
#include "engine/node.h"

namespace velmora {

MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}
std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::shared_ptr<MoveTo>(new MoveTo(duration, position));
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveTo::update(float t) { target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)); }
std::shared_ptr<Action> MoveTo::clone() const { return create(duration_, end_); }

MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return std::shared_ptr<MoveBy>(new MoveBy(duration, delta));
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
// From (10, 0) with delta (40, 20), t = 0.5 gives (30, 10); each step works from start_, so errors
// do not build up.
void MoveBy::update(float t) { target_->setPosition(start_ + delta_ * t); }
std::shared_ptr<Action> MoveBy::clone() const { return create(duration_, delta_); }

}  // namespace velmora
