#pragma once
// Actions side by side; lasts as long as the longest.
#include <initializer_list>
#include <vector>

#include "engine/action.h"

namespace velmora {

// Runs the actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::initializer_list<std::shared_ptr<FiniteTimeAction>> actions);
    static std::shared_ptr<Spawn> create(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    std::vector<std::shared_ptr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace velmora
