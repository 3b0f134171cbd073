#pragma once
// Timed changes of a node. An action is started on a target by Node::runAction, stepped
// by the scheduler with each step's dt while the target runs, and dropped when done.
// Interval actions map elapsed/duration to update(t) with t from 0 to 1; instant actions
// do their work on their first step. Actions of a kind are made by create(...) and can be
// cloned (an action runs on one target at a time).
#include <memory>

namespace velmora {

class Node;

class Action {
public:
    static constexpr int kInvalidTag = -1;

    virtual ~Action() = default;

    virtual void startWithTarget(Node* target);
    // Called once the action is done or stopped.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0..1).
    virtual void update(float t) = 0;
    virtual std::shared_ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    std::shared_ptr<FiniteTimeAction> cloneFinite() const;

protected:
    float duration_ = 0.0f;
};

// An action that runs over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    explicit ActionInterval(float duration);
    double elapsed_ = 0.0;
};

// An action done at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

}  // namespace velmora
