#pragma once
// The scene graph's node. Positions are design points (origin bottom left), rotation is in
// degrees clockwise, opacity and colour cascade to the children. Children are kept in
// order of (local z-order, arrival); that order is "child order" for the game and drawing
// order on screen (negative z below the parent, the rest above it).
//
// Nodes are shared: make them with create()/std::make_shared, never on the stack. A node
// that is removed while something of it still runs (its update, its action, a callback)
// stays alive until that call has returned.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/affine_transform.h"
#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/scene_revision.h"

namespace velmora {

class Action;
class EventListener;
class RenderContext;

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kInvalidTag = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();

    // ---- geometry ----
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    // (0,0) is the content's bottom-left corner, (0.5,0.5) its centre.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    void setScaleX(float scale);
    void setScaleY(float scale);
    // The x scale; screens that scale both axes alike read this.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    // The parent-space map of this node's content (its local space).
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    // The axis-aligned box of the content rectangle after anchor, scale and rotation, in
    // the parent's space. A rotated node's box grows to hold its corners.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }
    // The same box in world (scene) space, through every ancestor's transform.
    Rect worldBoundingBox() const;

    // ---- look ----
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // The opacity drawn: this node's times its ancestors'.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const;

    // ---- tree ----
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int localZOrder);
    void addChild(std::shared_ptr<Node> child, int localZOrder, int tag);
    // Removing stops the child's actions and timers when cleanup is true.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The first child with the tag, in child order.
    std::shared_ptr<Node> getChildByTag(int tag) const;
    template <class T>
    std::shared_ptr<T> getChildByTag(int tag) const {
        return std::dynamic_pointer_cast<T>(getChildByTag(tag));
    }
    std::shared_ptr<Node> getChildByName(const std::string& name) const;
    // In child order. Walk childrenSnapshot() instead when the walk may add or remove
    // children.
    const std::vector<std::shared_ptr<Node>>& getChildren() const {
        closeGaps();
        return children_;
    }
    std::vector<std::shared_ptr<Node>> childrenSnapshot() const {
        closeGaps();
        return children_;
    }
    size_t getChildrenCount() const { return children_.size() - gaps_; }
    Node* getParent() const { return parent_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // In the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }
    // Called when the node joins / leaves the running scene; overrides call the base.
    virtual void onEnter();
    virtual void onExit();

    // ---- actions ----
    // Starts an action on this node (it runs while the node is in the running scene).
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    std::shared_ptr<Action> getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // ---- scheduling ----
    // update(dt) every step while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls fn every interval seconds (0 = every step), forever; a key names it.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    // repeat = extra calls after the first; delay before the first call.
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Calls fn once after delay seconds.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Stops every timer, the update and every action of this node.
    void unscheduleAllCallbacks();
    void cleanup();

    // ---- events ----
    // Listens while this node is running and visible (through its ancestors), heard in
    // drawing order, topmost first.
    void addEventListener(std::shared_ptr<EventListener> listener);
    void removeEventListener(const std::shared_ptr<EventListener>& listener);

    // ---- drawing (engine use) ----
    // Draws this node and its children; const: drawing never changes the scene.
    void visit(RenderContext& context, const AffineTransform& parentTransform, uint8_t parentOpacity,
               Color3B parentColor) const;
    // Walks the visible tree in drawing order.
    void walkDrawOrder(const std::function<void(const Node&)>& fn) const;

protected:
    // Draws this node's own content with its world transform.
    virtual void draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity,
                      Color3B color) const;

    // Sets a drawn value; a real change means the next frame must be drawn.
    template <class T>
    static void changeTo(T& field, const T& value) {
        if (field == value) return;
        field = value;
        scene_revision::bump();
    }

private:
    void insertChild(std::shared_ptr<Node> child);
    // Whether child sits in this node's list at the slot it keeps.
    bool holdsAt(const Node* child) const;
    // Removing a child only empties its slot; the list is closed up in one pass before it is
    // next read, so the many bullets that leave in one tick cost one pass, not one each.
    void closeGaps() const;
    void renumberFrom(size_t first) const;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = colors::kWhite;
    int localZOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    uint64_t arrival_ = 0;
    bool running_ = false;
    Node* parent_ = nullptr;
    size_t indexInParent_ = 0;  // its slot in the parent's list, while it has a parent
    // In child order, with empty slots where children were removed since the last read.
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable size_t gaps_ = 0;
};

}  // namespace velmora
