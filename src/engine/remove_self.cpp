/*
 * An action whose update detaches the target with the default cleanup, so its other actions stop
 * too.
 */
#include "engine/remove_self.h"

#include "engine/node.h"

namespace velmora {

std::shared_ptr<RemoveSelf> RemoveSelf::create() { return std::make_shared<RemoveSelf>(); }
void RemoveSelf::update(float) { target_->removeFromParent(); }
std::shared_ptr<Action> RemoveSelf::clone() const { return create(); }

}  // namespace velmora
