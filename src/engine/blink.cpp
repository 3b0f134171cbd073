/*
 * Hides and shows a node by the elapsed fraction of the action, and puts back the visibility it
 * had at the start.
 */
#include "engine/blink.h"

#include <cmath>

#include "engine/node.h"

namespace velmora {

// A negative count becomes 0, which update() treats as nothing to do.
Blink::Blink(float duration, int times) : ActionInterval(duration), times_(times < 0 ? 0 : times) {}
std::shared_ptr<Blink> Blink::create(float duration, int times) {
    return std::shared_ptr<Blink>(new Blink(duration, times));
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (times_ == 0) return;
    // Each blink is a hidden half then a shown half.
    const float slice = 1.0f / static_cast<float>(times_);
    // With times_ 2 a slice is 0.5: t = 0.6 gives 0.1, hidden; t = 0.8 gives 0.3, above 0.25,
    // shown.
    const float within = std::fmod(t, slice);
    target_->setVisible(t >= 1.0f ? originalVisible_ : within > slice / 2.0f);
}
void Blink::stop() {
    if (target_ != nullptr) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
std::shared_ptr<Action> Blink::clone() const { return create(duration_, times_); }

}  // namespace velmora
