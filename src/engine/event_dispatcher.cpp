/*
 * Delivers each event from a snapshot: ordered ranks the enabled listeners of one type by the
 * scene's drawing order, and the dispatch methods then call handlers one at a time, checking state
 * again before each call. Handlers can therefore add, remove or hide listeners while the event is
 * running. The removed_ flag stops a listener that is still held by a snapshot or a claim. A touch
 * that began stays in touches_ under its id with weak references to the listeners that claimed it,
 * and its later phases go straight to those without ranking.
 */
#include "engine/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/node.h"

namespace velmora {

void EventDispatcher::addListener(std::shared_ptr<EventListener> listener, Node* owner) {
    if (!listener || owner == nullptr) return;
    listener->owner_ = owner->weak_from_this();
    listener->removed_ = false;
    listener->order_ = nextOrder_++;
    // Adding a listener twice gives it the new owner and clears removed_, but it keeps its single
    // place in the list.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeListener(const std::shared_ptr<EventListener>& listener) {
    if (!listener) return;
    // The flag reaches snapshots and touch claims that still refer to the listener; erasing it
    // from the list alone would not stop those calls.
    listener->removed_ = true;
    std::erase(listeners_, listener);
}

void EventDispatcher::removeListenersForNode(const Node* owner) {
    for (auto& l : listeners_) {
        if (l->owner_.lock().get() == owner) l->removed_ = true;
    }
    prune();
}

void EventDispatcher::removeAll() {
    for (auto& l : listeners_) l->removed_ = true;
    listeners_.clear();
    touches_.clear();
}

void EventDispatcher::prune() {
    std::erase_if(listeners_, [](const auto& l) { return l->removed_ || l->owner_.expired(); });
}

size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const auto& l) { return !l->removed_ && !l->owner_.expired(); }));
}

bool EventDispatcher::canHear(const EventListener& listener, Node* scene) {
    if (listener.removed_ || !listener.enabled_) return false;
    std::shared_ptr<Node> owner = listener.owner_.lock();
    if (!owner || !owner->isRunning() || !owner->isVisibleInTree()) return false;
    // Only nodes of the running scene hear anything.
    const Node* root = owner.get();
    while (root->getParent() != nullptr) root = root->getParent();
    return root == scene;
}

template <class L>
std::vector<std::shared_ptr<L>> EventDispatcher::ordered(Node* scene) const {
    std::vector<std::shared_ptr<L>> result;
    if (scene == nullptr) return result;
    // Drawing order of every visible node: the later drawn, the higher.
    std::unordered_map<const Node*, size_t> rank;
    size_t next = 0;
    // With nodes drawn A, B, C the ranks are 0, 1, 2, so the sort below puts C's listeners first.
    scene->walkDrawOrder([&](const Node& n) { rank[&n] = next++; });
    std::vector<std::pair<size_t, std::shared_ptr<L>>> found;
    for (const auto& l : listeners_) {
        auto typed = std::dynamic_pointer_cast<L>(l);
        if (!typed || l->removed_ || !l->enabled_) continue;
        std::shared_ptr<Node> owner = l->owner_.lock();
        if (!owner) continue;
        const auto it = rank.find(owner.get());
        // A node the walk did not visit has no rank, so its listeners are left out.
        if (it == rank.end()) continue;
        found.emplace_back(it->second, std::move(typed));
    }
    // Topmost first; listeners of one node in the order they were added.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    result.reserve(found.size());
    for (auto& f : found) result.push_back(std::move(f.second));
    return result;
}

bool EventDispatcher::dispatchKey(Node* scene, KeyCode key, bool pressed) {
    bool consumed = false;
    for (const auto& listener : ordered<KeyListener>(scene)) {
        // Asked again at each call: an earlier listener may have removed or hidden this one.
        if (!canHear(*listener, scene)) continue;
        std::shared_ptr<Node> owner = listener->owner_.lock();  // alive through the call
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler) continue;
        auto call = handler;  // the listener may drop its handlers while it runs
        // The first handler to return true ends the walk; a missing handler or a false result
        // passes the key on to the next listener.
        if (call(key)) {
            consumed = true;
            break;
        }
    }
    prune();
    return consumed;
}

bool EventDispatcher::dispatchTouch(Node* scene, TouchPhase phase, int id, Vec2 location) {
    bool heard = false;
    if (phase == TouchPhase::Began) {
        // The claim stays local until the handlers have run, so no reference into touches_ is held
        // across a call.
        Claimed claim;
        claim.touch.id = id;
        claim.touch.location = claim.touch.previousLocation = claim.touch.startLocation = location;
        const Touch touch = claim.touch;
        for (const auto& listener : ordered<TouchListener>(scene)) {
            if (!canHear(*listener, scene) || !listener->onTouchBegan) continue;
            std::shared_ptr<Node> owner = listener->owner_.lock();
            auto call = listener->onTouchBegan;
            if (call(touch)) {
                claim.listeners.push_back(listener);
                heard = true;
                // Without swallowing, several listeners can claim one touch and share its later
                // phases.
                if (listener->isSwallowTouches()) break;
            }
        }
        if (heard) {
            touches_[id] = std::move(claim);
        } else {
            touches_.erase(id);
        }
        prune();
        return heard;
    }

    const auto it = touches_.find(id);
    if (it == touches_.end()) return false;
    // From (10, 10) to (14, 9), previousLocation becomes (10, 10) and getDelta gives (4, -1).
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = location;
    const Touch touch = it->second.touch;
    // Copied because a handler may change touches_ and take the entry away.
    const auto claimants = it->second.listeners;
    // Ended and Cancelled close the claim before the handlers run, so a handler that calls
    // cancelAllTouches does not get this touch a second time.
    if (phase != TouchPhase::Moved) touches_.erase(it);
    for (const auto& weak : claimants) {
        std::shared_ptr<TouchListener> listener = weak.lock();
        if (!listener || listener->removed_) continue;
        std::shared_ptr<Node> owner = listener->owner_.lock();
        // A claimed touch follows its listener even if its node was hidden meanwhile, so
        // a pressed button can still be let go; a node that left the scene hears no more.
        if (!owner || !owner->isRunning()) continue;
        std::function<void(const Touch&)> call;
        if (phase == TouchPhase::Moved) call = listener->onTouchMoved;
        if (phase == TouchPhase::Ended) call = listener->onTouchEnded;
        if (phase == TouchPhase::Cancelled) call = listener->onTouchCancelled;
        // Counts even when no handler is set for this phase: the touch still belongs to the
        // listener.
        heard = true;
        if (call) call(touch);
    }
    prune();
    return heard;
}

void EventDispatcher::cancelAllTouches() {
    // Ids are gathered first and looked up again, since a handler may erase or add entries while
    // the loop runs.
    std::vector<int> ids;
    for (const auto& [id, claim] : touches_) ids.push_back(id);
    for (int id : ids) {
        const auto it = touches_.find(id);
        if (it == touches_.end()) continue;
        const Touch touch = it->second.touch;
        const auto claimants = it->second.listeners;
        touches_.erase(it);
        for (const auto& weak : claimants) {
            std::shared_ptr<TouchListener> listener = weak.lock();
            if (!listener || listener->removed_ || !listener->onTouchCancelled) continue;
            std::shared_ptr<Node> owner = listener->owner_.lock();
            // Unlike dispatchTouch this does not ask isRunning, so a node that has already stopped
            // still learns that its touch is over.
            if (!owner) continue;
            auto call = listener->onTouchCancelled;
            call(touch);
        }
    }
}

}  // namespace velmora
