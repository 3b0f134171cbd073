/*
 * Keeps a tree of nodes, places and tints each one relative to its parent, and draws the tree in z
 * order. A parent owns its children through children_, sorted by z and then arrival, while parent_
 * is a plain back pointer. Removal only empties a slot and counts it in gaps_; closeGaps() packs
 * the list before code that needs it whole. Actions, timers and event listeners are handed on to
 * the current director's scheduler and dispatcher, and do nothing without a director.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/event_listener.h"
#include "engine/scene_revision.h"
#include "platform/log.h"

namespace velmora {
namespace {

// Arrival numbers order children of equal z: later arrivals sit above.
uint64_t nextArrival() {
    // One counter serves all parents, so a node moved to another parent still gets a number higher
    // than its new siblings have.
    static uint64_t counter = 0;
    return ++counter;
}

Scheduler* scheduler() {
    Director* director = Director::current();
    return director != nullptr ? &director->getScheduler() : nullptr;
}

bool childBefore(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b, uint64_t arrivalA,
                 uint64_t arrivalB) {
    // z decides first: z 0 with arrival 7 comes before z 1 with arrival 3. Arrival counts only
    // when z is equal.
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return arrivalA < arrivalB;
}

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr uint8_t kOpaque = 255;

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child held elsewhere can outlive its parent, so its back pointer is cleared. Slots emptied
    // by removeChild() are null here.
    for (auto& child : children_)
        if (child) child->parent_ = nullptr;
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

// ---- geometry ----
// Setting the value a node already has changes nothing on screen: screens and actions
// that write the same position every tick leave an idle frame idle.
void Node::setPosition(Vec2 position) { changeTo(position_, position); }
void Node::setAnchorPoint(Vec2 anchor) { changeTo(anchor_, anchor); }
void Node::setContentSize(Size size) { changeTo(contentSize_, size); }
void Node::setScaleX(float scale) { changeTo(scaleX_, scale); }
void Node::setScaleY(float scale) { changeTo(scaleY_, scale); }
void Node::setRotation(float degreesClockwise) { changeTo(rotation_, degreesClockwise); }
void Node::setVisible(bool visible) { changeTo(visible_, visible); }

AffineTransform Node::nodeToParentTransform() const {
    const float radians = rotation_ * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform t;
    // Scale, then turn clockwise (y up), then move to the position; the anchor is the pivot.
    t.a = cosine * scaleX_;
    // At 90 degrees and scale 1 the terms are a = 0, b = -1, c = 1, d = 0, so local (1, 0) maps to
    // (0, -1): what pointed right now points down.
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    // Taking off the scaled and turned anchor makes the anchor land exactly on position_. A 100 by
    // 50 node anchored at (0.5, 0.5) and placed at (200, 100), with no scale or rotation, gets tx
    // = 150 and ty = 75.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent's transform is applied after what has been gathered so far, going from this node
    // up to the root; the order matters because transforms do not commute.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Rect Node::boundingBox() const {
    // The rectangle starts at the local origin, not at the anchor, because the transform already
    // accounts for the anchor.
    return nodeToParentTransform().applyToRect({0.0f, 0.0f, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0.0f, 0.0f, contentSize_.width, contentSize_.height});
}

// ---- look ----
bool Node::isVisibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) { changeTo(opacity_, opacity); }

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // Integer division rounds down at each level: 128 under a parent of 128 gives 64. An opaque
    // parent leaves the value as it is, and the result cannot pass 255.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) value = value * p->opacity_ / kOpaque;
    return static_cast<uint8_t>(value);
}

void Node::setColor(Color3B color) { changeTo(color_, color); }

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // Each channel is multiplied by the parents' channels, so a white parent changes nothing and a
    // black one turns the node black.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        r = r * p->color_.r / kOpaque;
        g = g * p->color_.g / kOpaque;
        b = b * p->color_.b / kOpaque;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// ---- tree ----
void Node::addChild(std::shared_ptr<Node> child) {
    if (!child) return;
    // Read before the call: argument evaluation order is unspecified, so std::move(child) in the
    // same call could empty the pointer first.
    const int z = child->localZOrder_;
    addChild(std::move(child), z, kInvalidTag);
}

void Node::addChild(std::shared_ptr<Node> child, int localZOrder) { addChild(std::move(child), localZOrder, kInvalidTag); }

void Node::addChild(std::shared_ptr<Node> child, int localZOrder, int tag) {
    if (!child) return;
    // A node must be removed from its old parent before it is added to a new one.
    if (child->parent_ != nullptr || child.get() == this) {
        log::warn("engine: a node that already has a parent was added again; ignored");
        return;
    }
    child->localZOrder_ = localZOrder;
    // Adding without a tag keeps the tag the child already has.
    if (tag != kInvalidTag) child->tag_ = tag;
    child->parent_ = this;
    // child is empty after the move below; the raw pointer stays good because children_ now owns
    // the node.
    Node* raw = child.get();
    insertChild(std::move(child));
    // Entering comes last, so the child's onEnter() finds itself in the tree. Under a parent that
    // is not running, the child enters later, from the parent's onEnter().
    if (running_) raw->onEnter();
}

void Node::insertChild(std::shared_ptr<Node> child) {
    // The search below dereferences the elements it compares, so there must be no empty slots.
    closeGaps();
    child->arrival_ = nextArrival();
    // upper_bound gives the place after the last child that does not sort above the new one. With
    // z values 0, 0, 2, a new child of z 0 goes in at index 2, and only the children from there on
    // need new indexes.
    const auto at = std::upper_bound(children_.begin(), children_.end(), child,
                                     [](const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
                                         return childBefore(a, b, a->arrival_, b->arrival_);
                                     });
    const auto index = static_cast<size_t>(at - children_.begin());
    children_.insert(at, std::move(child));
    renumberFrom(index);
    scene_revision::bump();
}

bool Node::holdsAt(const Node* child) const {
    // parent_ alone is not enough: while removeAllChildren() runs, children still point to this
    // parent but are no longer in its list. The range check must come before the slot is read.
    return child->parent_ == this && child->indexInParent_ < children_.size() &&
           children_[child->indexInParent_].get() == child;
}

void Node::closeGaps() const {
    // Packs the list in place and keeps its order: [A, empty, C] becomes [A, C], with C's index
    // changed from 2 to 1. Without gaps it costs nothing.
    if (gaps_ == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]) continue;
        if (kept != i) {
            children_[kept] = std::move(children_[i]);
            children_[kept]->indexInParent_ = kept;
        }
        ++kept;
    }
    children_.resize(kept);
    gaps_ = 0;
}

void Node::renumberFrom(size_t first) const {
    for (size_t i = first; i < children_.size(); ++i)
        if (children_[i]) children_[i]->indexInParent_ = i;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    // Not a child here, or one that a removal of all children has already taken out.
    if (child == nullptr || !holdsAt(child)) return;
    // Held here until the end, so the child's exit code may still use it.
    std::shared_ptr<Node> held = children_[child->indexInParent_];
    // The child leaves while it still has its parent and slot, so its exit code can reach both.
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    // The exit code may have taken it off itself meanwhile.
    if (!holdsAt(child)) return;
    // Emptying the slot instead of erasing it keeps the siblings' indexes right; closeGaps() packs
    // the list later.
    children_[child->indexInParent_].reset();
    ++gaps_;
    child->parent_ = nullptr;
    scene_revision::bump();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    closeGaps();
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            // Takes only the first match in draw order. The return must follow at once, because
            // removal can run exit code that changes the list being looped over.
            removeChild(child.get(), cleanupChild);
            return;
        }
    }
}

void Node::removeAllChildren(bool cleanupChildren) {
    std::vector<std::shared_ptr<Node>> old;
    // With the list swapped out, exit code sees a parent without children, and a child it adds
    // goes into the new list and stays. A child that tries to remove itself is turned away by
    // holdsAt().
    old.swap(children_);
    // Compares before gaps_ is reset: three slots with three gaps hold no child, so nothing on
    // screen changes.
    if (old.size() > gaps_) scene_revision::bump();
    gaps_ = 0;
    for (auto& child : old) {
        if (!child) continue;
        if (child->running_) child->onExit();
        if (cleanupChildren) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    // If the parent held the last reference, this node is destroyed before the call returns, so
    // callers that go on using it must hold their own.
    if (parent_ != nullptr) parent_->removeChild(this, cleanupSelf);
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
    // Packing first lets the loop read each slot without a null check. Among equal tags the lowest
    // in draw order is returned.
    closeGaps();
    for (const auto& child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

std::shared_ptr<Node> Node::getChildByName(const std::string& name) const {
    closeGaps();
    for (const auto& child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (parent_ == nullptr) {
        // Without a parent there is nothing to sort; the value is used when the node is added
        // without an explicit z.
        localZOrder_ = z;
        return;
    }
    // Re-seated as the newest arrival of its new z, like a child added now.
    Node& parent = *parent_;
    parent.closeGaps();
    // Leaves z unchanged when removeAllChildren() has already taken this node out of the list.
    if (!parent.holdsAt(this)) return;
    const size_t index = indexInParent_;
    // self keeps the node alive while it is out of the list. It does not exit or enter on the way.
    std::shared_ptr<Node> self = std::move(parent.children_[index]);
    parent.children_.erase(parent.children_.begin() + static_cast<std::ptrdiff_t>(index));
    // insertChild() renumbers only from the new place on. When the first of [A, B, C] moves to the
    // top, B and C must get indexes 0 and 1 here.
    parent.renumberFrom(index);
    // Changed only while the node is out of the list, so the list stays sorted for the search in
    // insertChild().
    localZOrder_ = z;
    parent.insertChild(std::move(self));
}

void Node::onEnter() {
    // Set before the children enter, so a child added meanwhile is entered by addChild() and then
    // skipped by the running_ check below.
    running_ = true;
    // A snapshot: a child's onEnter may add or remove children here.
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered.
    running_ = false;
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this && child->running_) child->onExit();
}

// ---- actions ----
std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action) {
    Scheduler* s = scheduler();
    // Without a scheduler the action is handed back but never started.
    if (s == nullptr || !action) return action;
    s->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    if (Scheduler* s = scheduler()) s->removeAllActionsFromTarget(this);
}

void Node::stopAction(const std::shared_ptr<Action>& action) {
    if (Scheduler* s = scheduler()) s->removeAction(action.get());
}

void Node::stopActionByTag(int tag) {
    if (Scheduler* s = scheduler()) s->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (Scheduler* s = scheduler()) s->removeAllActionsByTag(tag, this);
}

std::shared_ptr<Action> Node::getActionByTag(int tag) const {
    Scheduler* s = scheduler();
    return s != nullptr ? s->getActionByTag(tag, this) : nullptr;
}

int Node::getNumberOfRunningActions() const {
    Scheduler* s = scheduler();
    return s != nullptr ? s->numberOfRunningActions(this) : 0;
}

// ---- scheduling ----
void Node::scheduleUpdate() {
    if (Scheduler* s = scheduler()) s->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = scheduler()) s->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    // Repeats without end and without a first delay.
    schedule(std::move(fn), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (Scheduler* s = scheduler()) s->schedule(std::move(fn), this, interval, repeat, delay, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    if (Scheduler* s = scheduler()) s->scheduleOnce(std::move(fn), this, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = scheduler()) s->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = scheduler();
    return s != nullptr && s->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* s = scheduler()) {
        // Stops this node's running actions as well as its timers, but leaves its children alone;
        // cleanup() covers the whole subtree.
        s->unscheduleAllForTarget(this);
        s->removeAllActionsFromTarget(this);
    }
}

void Node::cleanup() {
    unscheduleAllCallbacks();
    // Works on a snapshot, so the walk does not depend on children_ staying unchanged.
    for (auto& child : childrenSnapshot()) child->cleanup();
}

// ---- events ----
void Node::addEventListener(std::shared_ptr<EventListener> listener) {
    Director* director = Director::current();
    if (director == nullptr || !listener) return;
    // The listener is registered together with this node.
    director->getEventDispatcher().addListener(std::move(listener), this);
}

void Node::removeEventListener(const std::shared_ptr<EventListener>& listener) {
    Director* director = Director::current();
    if (director == nullptr || !listener) return;
    director->getEventDispatcher().removeListener(listener);
}

// ---- drawing ----
void Node::visit(RenderContext& context, const AffineTransform& parentTransform, uint8_t parentOpacity,
                 Color3B parentColor) const {
    // A hidden node hides its whole subtree.
    if (!visible_) return;
    const AffineTransform world = parentTransform.after(nodeToParentTransform());
    // Combines with the parent's finished values on the way down, so no node has to climb to the
    // root while drawing.
    const auto opacity = static_cast<uint8_t>(static_cast<unsigned>(opacity_) * parentOpacity / kOpaque);
    const Color3B color{static_cast<uint8_t>(static_cast<unsigned>(color_.r) * parentColor.r / kOpaque),
                        static_cast<uint8_t>(static_cast<unsigned>(color_.g) * parentColor.g / kOpaque),
                        static_cast<uint8_t>(static_cast<unsigned>(color_.b) * parentColor.b / kOpaque)};
    closeGaps();
    // A slot emptied meanwhile (a child taken off while this one draws) is passed over.
    size_t i = 0;
    // Children with negative z are drawn behind this node. i carries on into the second loop,
    // which draws the rest in front: with z values -1, 0, 2 the order is -1, this node, 0, 2. This
    // relies on the list being sorted.
    for (; i < children_.size() && (!children_[i] || children_[i]->localZOrder_ < 0); ++i)
        if (children_[i]) children_[i]->visit(context, world, opacity, color);
    draw(context, world, opacity, color);
    for (; i < children_.size(); ++i)
        if (children_[i]) children_[i]->visit(context, world, opacity, color);
}

void Node::walkDrawOrder(const std::function<void(const Node&)>& fn) const {
    if (!visible_) return;
    closeGaps();
    size_t i = 0;
    // The same order as visit(), hidden subtrees left out; a change to the order in one must be
    // made in the other.
    for (; i < children_.size() && (!children_[i] || children_[i]->localZOrder_ < 0); ++i)
        if (children_[i]) children_[i]->walkDrawOrder(fn);
    fn(*this);
    for (; i < children_.size(); ++i)
        if (children_[i]) children_[i]->walkDrawOrder(fn);
}

// A plain node has no picture of its own; subclasses override this to draw between their back and
// front children.
void Node::draw(RenderContext&, const AffineTransform&, uint8_t, Color3B) const {}

}  // namespace velmora
