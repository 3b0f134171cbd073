#pragma once
// Something a menu can activate: a tap that begins and ends on it calls its callback.
#include <functional>

#include "engine/node.h"

namespace velmora {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // Highlighted (finger down on it, or focus); shows the selected picture.
    virtual void selected();
    virtual void unselected();
    // Calls the callback if enabled.
    virtual void activate();
    // The item's box in its parent's space, for the menu's hit test.
    Rect rect() const { return boundingBox(); }

protected:
    virtual void enabledChanged() {}
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace velmora
