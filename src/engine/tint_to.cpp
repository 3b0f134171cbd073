/*
 * Blends a node's colour channel by channel from the one it has at the start to a fixed end
 * colour.
 */
#include "engine/tint_to.h"

#include <cmath>

#include "engine/interpolate.h"
#include "engine/node.h"

namespace velmora {

TintTo::TintTo(float duration, Color3B color) : ActionInterval(duration), end_(color) {}
std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
    return std::shared_ptr<TintTo>(new TintTo(duration, color));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, not at creation, so the blend begins from the node's current colour.
    start_ = target->getColor();
}
void TintTo::update(float t) {
    target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}
std::shared_ptr<Action> TintTo::clone() const { return create(duration_, end_); }

}  // namespace velmora
