#pragma once
// Calls a function, once, when the action is reached.
#include <functional>

#include "engine/action.h"

namespace velmora {

class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit CallFunc(std::function<void()> fn);
    std::function<void()> fn_;
};

}  // namespace velmora
