/*
 * Each action here does its whole work in one update call and ignores t, so it acts the same
 * whether its own step or a parent action calls it. startWithTarget must come first where the
 * target is used.
 */
#include "engine/action_instant.h"

#include "engine/node.h"

namespace velmora {

CallFunc::CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::shared_ptr<CallFunc>(new CallFunc(std::move(fn)));
}
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an empty one does nothing.
    if (fn_) fn_();
}
std::shared_ptr<Action> CallFunc::clone() const { return create(fn_); }

std::shared_ptr<Show> Show::create() { return std::make_shared<Show>(); }
void Show::update(float) { target_->setVisible(true); }
std::shared_ptr<Action> Show::clone() const { return create(); }

std::shared_ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }
void Hide::update(float) { target_->setVisible(false); }
std::shared_ptr<Action> Hide::clone() const { return create(); }

std::shared_ptr<RemoveSelf> RemoveSelf::create() { return std::make_shared<RemoveSelf>(); }
void RemoveSelf::update(float) { target_->removeFromParent(); }
std::shared_ptr<Action> RemoveSelf::clone() const { return create(); }

}  // namespace velmora
