#pragma once
// One action after another.
#include <initializer_list>
#include <vector>

#include "engine/action.h"

namespace velmora {

// Runs the actions one after another; time left over from one goes to the next, so a
// sequence ends at the sum of its durations.
class Sequence : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(std::initializer_list<std::shared_ptr<FiniteTimeAction>> actions);
    static std::shared_ptr<Sequence> create(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    void finishCurrent();
    std::vector<std::shared_ptr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;     // end time of each action
    int current_ = -1;             // the action being played, -1 before the first
    bool currentFinished_ = true;  // the current one has had its last update
};

}  // namespace velmora
