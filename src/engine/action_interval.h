/*
 * Declares actions that keep their settings apart from the start values they read when started, so
 * one object can be run again after it ends. The To kinds store a final value and end there from
 * anywhere; the By kinds store a change and end relative to where the node was. Objects come from
 * create, since the constructors are not public. A duration of 0 or less puts the end value on the
 * node at the first step.
 */
#pragma once
// Actions over time: move, scale, rotate, fade, tint, blink, delay.
#include "engine/action.h"
#include "engine/color.h"
#include "engine/geometry.h"

namespace velmora {

// Running it a second time leaves the node in place, as start and end are then the same.
class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

protected:
    MoveTo(float duration, Vec2 position);
    Vec2 start_;
    Vec2 end_;
};

// Each run adds delta once more: repeated 3 times with (10, 0), the node ends 30 further on.
class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    MoveBy(float duration, Vec2 delta);
    Vec2 delta_;
    Vec2 start_;
};

class ScaleTo : public ActionInterval {
public:
    // Uses the one value for both axes.
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    ScaleTo(float duration, float sx, float sy);
    float endX_, endY_;
    // Stand only until startWithTarget reads the node's scale.
    float startX_ = 1.0f, startY_ = 1.0f;
};

// Factors multiply over runs: by 2, run twice, gives four times the first scale.
class ScaleBy : public ActionInterval {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float scale);
    static std::shared_ptr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    ScaleBy(float duration, float sx, float sy);
    float byX_, byY_;
    float startX_ = 1.0f, startY_ = 1.0f;
};

class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    RotateTo(float duration, float degrees);
    // An absolute angle in degrees; the direction of the turn follows from whether it is above or
    // below the start.
    float end_;
    float start_ = 0.0f;
};

class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    RotateBy(float duration, float degrees);
    // Degrees to add; a negative value turns the other way.
    float by_;
    float start_ = 0.0f;
};

// Opacity from where it is to a value.
class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

protected:
    // Open to derived classes so that FadeIn and FadeOut can fix the end value.
    FadeTo(float duration, uint8_t opacity);
    uint8_t end_;
    // Derived fades overwrite this after the base start has filled it from the node.
    uint8_t start_ = 255;
};

// Opacity from 0 to 255.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    void startWithTarget(Node* target) override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit FadeIn(float duration);
};

// Opacity from 255 to 0.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    void startWithTarget(Node* target) override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit FadeOut(float duration);
};

// Changes the colour only; opacity is left to the fades, so both can run side by side.
class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    TintTo(float duration, Color3B color);
    Color3B end_;
    Color3B start_;
};

// Toggles visibility `times` times over the duration; the node's own visibility comes
// back when it runs to its end (an action stopped early leaves the node as it is).
class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    Blink(float duration, int times);
    // Never negative: the constructor turns such counts into 0, which means no blinking.
    int times_;
    bool originalVisible_ = true;
};

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    // In a Sequence it puts off the next action; in a Spawn it can hold the whole group open for
    // longer.
    static std::shared_ptr<DelayTime> create(float duration);
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit DelayTime(float duration);
};

}  // namespace velmora
