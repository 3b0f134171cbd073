#pragma once
// Moves a ProgressTimer's percentage over time.
#include "engine/action.h"

namespace velmora {

// From the timer's percentage at start to `percent`.
class ProgressTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressTo> create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    ProgressTo(float duration, float percent);
    float to_;
    float from_ = 0.0f;
};

class ProgressFromTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    ProgressFromTo(float duration, float from, float to);
    float from_;
    float to_;
};

}  // namespace velmora
