#pragma once
// Takes the node off its parent (it stays alive until the step has finished).
#include "engine/action.h"

namespace velmora {

// Takes the target off its parent (it stays alive until the step has finished).
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create();
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;
};

}  // namespace velmora
