#pragma once
// Actions done at once: call-back, show, hide, remove from the parent.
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

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;
};

// Takes the target off its parent (it stays alive until the step has finished).
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create();
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;
};

}  // namespace velmora
