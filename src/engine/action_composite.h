#pragma once
// Actions of actions: one after another, side by side, repeated.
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
