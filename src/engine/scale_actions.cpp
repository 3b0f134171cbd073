/*
 * Animates a node's two scale axes from the values read in startWithTarget(). ScaleTo heads for
 * stored end scales, ScaleBy for the start scale times a factor, and update() sets both axes for
 * the same progress.
 */
#include "engine/scale_actions.h"

#include "engine/interpolate.h"
#include "engine/node.h"

namespace velmora {

ScaleTo::ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::shared_ptr<ScaleTo>(new ScaleTo(duration, scale, scale));
}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::shared_ptr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}
// The start scales are not handed on; the clone reads its own when it is started.
std::shared_ptr<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy::ScaleBy(float duration, float sx, float sy) : ActionInterval(duration), byX_(sx), byY_(sy) {}
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scale) {
    return std::shared_ptr<ScaleBy>(new ScaleBy(duration, scale, scale));
}
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
    return std::shared_ptr<ScaleBy>(new ScaleBy(duration, scaleX, scaleY));
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleBy::update(float t) {
    // The end is a product, not a sum: start 2 with factor 3 ends at 6 and passes 4 at t 0.5. A
    // start of 0 stays 0 whatever the factor.
    target_->setScaleX(lerp(startX_, startX_ * byX_, t));
    target_->setScaleY(lerp(startY_, startY_ * byY_, t));
}
std::shared_ptr<Action> ScaleBy::clone() const { return create(duration_, byX_, byY_); }

}  // namespace velmora
