/*
 * Moves a node's properties from a start value to an end value. Most kinds read the start from the
 * node in startWithTarget, and update(t) then computes the value afresh from start and t instead
 * of adding to what the node has now, so uneven steps build up no error and t = 1 lands on the
 * end. clone passes on only the settings given to create, never the start value, so a copy reads
 * its own node when started.
 */
#include "engine/action_interval.h"

#include <cmath>

#include "engine/node.h"

namespace velmora {
namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds instead of cutting off: 0 to 255 at t = 0.5 is 127.5 and gives 128. The result fits a
// byte only while t stays within 0 and 1.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(lerp(static_cast<float>(a), static_cast<float>(b), t)));
}

}  // namespace

// ---- move ----
MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}
std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::shared_ptr<MoveTo>(new MoveTo(duration, position));
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
// Both coordinates are written on each update, so two moves running on one node do not add up; the
// later one to update wins.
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
// From (10, 0) by (100, 0), t = 0.5 gives (60, 0). A position set by other code during the move is
// overwritten on the next update.
void MoveBy::update(float t) { target_->setPosition(start_ + delta_ * t); }
std::shared_ptr<Action> MoveBy::clone() const { return create(duration_, delta_); }

// ---- scale ----
ScaleTo::ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::shared_ptr<ScaleTo>(new ScaleTo(duration, scale, scale));
}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::shared_ptr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}
// The axes are read separately, so a node stretched on one axis reaches both end values at the
// same time.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}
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
// The end is the start times the factor, and the way there is linear: from 2 by 1.5 ends at 3 and
// passes 2.5 halfway. A factor of 1 writes the starting scale back on that axis.
void ScaleBy::update(float t) {
    target_->setScaleX(lerp(startX_, startX_ * byX_, t));
    target_->setScaleY(lerp(startY_, startY_ * byY_, t));
}
std::shared_ptr<Action> ScaleBy::clone() const { return create(duration_, byX_, byY_); }

// ---- rotate ----
RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::shared_ptr<RotateTo>(new RotateTo(duration, degrees));
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
// Goes straight from number to number and does not look for the shorter way round: 350 to 10
// passes 180 at the half.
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
// The angle is not wrapped here, so 720 makes two full turns.
void RotateBy::update(float t) { target_->setRotation(start_ + by_ * t); }
std::shared_ptr<Action> RotateBy::clone() const { return create(duration_, by_); }

// ---- fade ----
FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::shared_ptr<FadeTo>(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
// A fade between close values moves in few visible steps, since opacity has whole numbers only.
void FadeTo::update(float t) { target_->setOpacity(lerpByte(start_, end_, t)); }
std::shared_ptr<Action> FadeTo::clone() const { return create(duration_, end_); }

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kTransparent = 0;

FadeIn::FadeIn(float duration) : FadeTo(duration, kOpaque) {}
std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::shared_ptr<FadeIn>(new FadeIn(duration)); }
void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow FadeTo::startWithTarget, which stores the node's present opacity. Nothing is
    // written to the node yet; one at 100 drops towards 0 on the first update.
    start_ = kTransparent;
}
// Needed as an override: FadeTo's clone would give a plain fade that starts from the node's own
// opacity.
std::shared_ptr<Action> FadeIn::clone() const { return create(duration_); }

FadeOut::FadeOut(float duration) : FadeTo(duration, kTransparent) {}
std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::shared_ptr<FadeOut>(new FadeOut(duration)); }
void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Set after the base call for the same reason as in FadeIn, so a half-clear node first jumps
    // up towards 255.
    start_ = kOpaque;
}
std::shared_ptr<Action> FadeOut::clone() const { return create(duration_); }

// ---- tint ----
TintTo::TintTo(float duration, Color3B color) : ActionInterval(duration), end_(color) {}
std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
    return std::shared_ptr<TintTo>(new TintTo(duration, color));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
// Each channel runs on its own from start to end, so the colours between are a plain mix of the
// two.
void TintTo::update(float t) {
    target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}
std::shared_ptr<Action> TintTo::clone() const { return create(duration_, end_); }

// ---- blink ----
Blink::Blink(float duration, int times) : ActionInterval(duration), times_(times < 0 ? 0 : times) {}
std::shared_ptr<Blink> Blink::create(float duration, int times) {
    return std::shared_ptr<Blink>(new Blink(duration, times));
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, before the first update hides the node.
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    // Leaves before the division below; a blink of 0 times only takes up its duration.
    if (times_ == 0) return;
    // Each blink is a hidden half then a shown half.
    const float slice = 1.0f / static_cast<float>(times_);
    // The place inside the current blink. With 2 times a slice is 0.5: t = 0.1 is hidden, 0.3
    // shown, 0.6 hidden, 0.8 shown. At t = 1 the remainder says nothing useful, so the stored
    // visibility is used.
    const float within = std::fmod(t, slice);
    target_->setVisible(t >= 1.0f ? originalVisible_ : within > slice / 2.0f);
}
void Blink::stop() {
    if (target_ != nullptr) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
std::shared_ptr<Action> Blink::clone() const { return create(duration_, times_); }

// ---- delay ----
DelayTime::DelayTime(float duration) : ActionInterval(duration) {}
std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::shared_ptr<DelayTime>(new DelayTime(duration));
}
// The time is counted by ActionInterval or by the parent action, so there is nothing to apply to
// the node.
void DelayTime::update(float) {}
std::shared_ptr<Action> DelayTime::clone() const { return create(duration_); }

}  // namespace velmora
