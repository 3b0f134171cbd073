#pragma once
// Blinking: visibility toggled a number of times.
#include "engine/action.h"

namespace velmora {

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
    int times_;
    bool originalVisible_ = true;
};

}  // namespace velmora
