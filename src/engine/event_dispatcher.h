#pragma once
// Delivers keys and touches to listeners, topmost first by the running scene's drawing
// order. A listener removed while an event is being delivered (its node removed too) is
// not called again; listeners added during delivery first hear the next event.
#include <map>
#include <memory>
#include <vector>

#include "engine/event_listener.h"

namespace velmora {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addListener(std::shared_ptr<EventListener> listener, Node* owner);
    void removeListener(const std::shared_ptr<EventListener>& listener);
    void removeListenersForNode(const Node* owner);
    void removeAll();

    // scene: the running scene whose drawing order decides. Returns whether a listener
    // consumed the key.
    bool dispatchKey(Node* scene, KeyCode key, bool pressed);
    // Returns whether a listener claimed (Began) or had claimed (other phases) the touch.
    bool dispatchTouch(Node* scene, TouchPhase phase, int id, Vec2 location);
    // Ends every claimed touch as cancelled (scene change).
    void cancelAllTouches();
    size_t listenerCount() const;

private:
    struct Claimed {
        Touch touch;
        std::vector<std::weak_ptr<TouchListener>> listeners;  // topmost first
    };
    template <class L>
    std::vector<std::shared_ptr<L>> ordered(Node* scene) const;
    static bool canHear(const EventListener& listener, Node* scene);
    void prune();

    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::map<int, Claimed> touches_;
    uint64_t nextOrder_ = 1;
};

}  // namespace velmora
