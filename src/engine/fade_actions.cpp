/*
 * FadeTo does the work: startWithTarget fixes the starting opacity and update blends from it to
 * end_, so an action has to be started before it is updated. FadeIn and FadeOut only fix the end
 * value and replace the start.
 */
#include "engine/fade_actions.h"

#include <cmath>

#include "engine/interpolate.h"
#include "engine/node.h"

namespace velmora {

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::shared_ptr<FadeTo>(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
// From 200 to 100 at t 0.25 this sets 175.
void FadeTo::update(float t) { target_->setOpacity(lerpByte(start_, end_, t)); }
std::shared_ptr<Action> FadeTo::clone() const { return create(duration_, end_); }

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kTransparent = 0;

FadeIn::FadeIn(float duration) : FadeTo(duration, kOpaque) {}
std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::shared_ptr<FadeIn>(new FadeIn(duration)); }
void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Has to follow the base call, which stores the target's current opacity in start_.
    start_ = kTransparent;
}
// The inherited clone would make a plain FadeTo, which starts from the current opacity.
std::shared_ptr<Action> FadeIn::clone() const { return create(duration_); }

FadeOut::FadeOut(float duration) : FadeTo(duration, kTransparent) {}
std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::shared_ptr<FadeOut>(new FadeOut(duration)); }
void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    start_ = kOpaque;
}
std::shared_ptr<Action> FadeOut::clone() const { return create(duration_); }

}  // namespace velmora
