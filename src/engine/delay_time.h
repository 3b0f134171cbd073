#pragma once
// A pause inside a sequence.
#include "engine/action.h"

namespace velmora {

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit DelayTime(float duration);
};

}  // namespace velmora
