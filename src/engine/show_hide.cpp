/*
 * Sets the node's visibility whatever progress update() is given; neither action has state of its
 * own, so a clone is just a new one.
 */
#include "engine/show_hide.h"

#include "engine/node.h"

namespace velmora {

std::shared_ptr<Show> Show::create() { return std::make_shared<Show>(); }
void Show::update(float) { target_->setVisible(true); }
std::shared_ptr<Action> Show::clone() const { return create(); }
std::shared_ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }
void Hide::update(float) { target_->setVisible(false); }
std::shared_ptr<Action> Hide::clone() const { return create(); }

}  // namespace velmora
