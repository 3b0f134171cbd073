#pragma once
// An action a number of times.
#include "engine/action.h"

namespace velmora {

// Runs an action `times` times.
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    std::shared_ptr<FiniteTimeAction> action_;
    unsigned times_;
    unsigned done_ = 0;
};

}  // namespace velmora
