/*
 * Holds both ends of a colour change; only the end colour is known at creation.
 */
#pragma once
// The node's colour over time.
#include "engine/action.h"
#include "engine/color.h"

namespace velmora {

class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    TintTo(float duration, Color3B color);
    Color3B end_;
    // Filled by startWithTarget, which must therefore run before update.
    Color3B start_;
};

}  // namespace velmora
