#pragma once
// Listeners for keys and touches. A listener belongs to a node and hears events while that
// node runs and is visible through all its ancestors; listeners are asked topmost first by
// drawing order. Make them with std::make_shared and add them with Node::addEventListener.
#include <functional>
#include <memory>

#include "engine/geometry.h"
#include "platform/key_code.h"

namespace velmora {

class Node;

// One finger (or the mouse, id 0) in design points.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

class EventListener {
public:
    virtual ~EventListener() = default;
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Set by the dispatcher; a removed listener is never called again.
    bool isRemoved() const { return removed_; }

private:
    friend class EventDispatcher;
    std::weak_ptr<Node> owner_;
    bool enabled_ = true;
    bool removed_ = false;
    uint64_t order_ = 0;
};

class KeyListener : public EventListener {
public:
    // Return true to consume the key: listeners below do not hear it.
    std::function<bool(KeyCode)> onKeyPressed;
    std::function<bool(KeyCode)> onKeyReleased;
};

class TouchListener : public EventListener {
public:
    // Return true to claim the touch: its moves and end then come to this listener.
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    // A claimed touch is not offered to the listeners below.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

}  // namespace velmora
