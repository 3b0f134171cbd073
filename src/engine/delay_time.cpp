/*
 * An interval action with an empty update, so only its duration matters.
 */
#include "engine/delay_time.h"

#include "engine/node.h"

namespace velmora {

DelayTime::DelayTime(float duration) : ActionInterval(duration) {}
std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::shared_ptr<DelayTime>(new DelayTime(duration));
}
void DelayTime::update(float) {}
// The copy takes the full duration, not what is left.
std::shared_ptr<Action> DelayTime::clone() const { return create(duration_); }

}  // namespace velmora
