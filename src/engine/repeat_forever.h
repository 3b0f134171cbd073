#pragma once
// An interval action again and again until stopped.
#include "engine/action.h"

namespace velmora {

// Runs an interval action again and again until stopped.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<ActionInterval> action);
    void startWithTarget(Node* target) override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit RepeatForever(std::shared_ptr<ActionInterval> action);
    std::shared_ptr<ActionInterval> action_;
};

}  // namespace velmora
