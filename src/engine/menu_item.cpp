#include "engine/menu_item.h"

namespace velmora {

void MenuItem::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    enabledChanged();
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // A copy: the callback may replace itself or remove the item.
    Callback callback = callback_;
    std::shared_ptr<Node> keep = shared_from_this();
    callback(this);
}

}  // namespace velmora
