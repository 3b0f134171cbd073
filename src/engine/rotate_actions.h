/*
 * Two interval actions that differ in what they store: RotateTo an end angle, RotateBy an offset.
 * startWithTarget() has to run before update(), as it fills start_.
 */
#pragma once
// Turns over time (degrees clockwise): to an angle, or by an angle.
#include "engine/action.h"

namespace velmora {

class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    RotateTo(float duration, float degrees);
    // Taken as a plain number, with no shortest way round: 350 to 10 turns back through 180.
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
    float by_;
    float start_ = 0.0f;
};

}  // namespace velmora
