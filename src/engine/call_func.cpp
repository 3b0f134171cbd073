/*
 * Wraps a function as an instant action that calls it from update().
 */
#include "engine/call_func.h"

#include "engine/node.h"

namespace velmora {

CallFunc::CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::shared_ptr<CallFunc>(new CallFunc(std::move(fn)));
}
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so it is skipped.
    if (fn_) fn_();
}
std::shared_ptr<Action> CallFunc::clone() const { return create(fn_); }

}  // namespace velmora
