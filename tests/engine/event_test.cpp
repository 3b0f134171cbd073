// Keys and touches go to the topmost listener first by drawing order; consuming, claiming
// and swallowing stop them; hidden nodes hear nothing; a listener removed during delivery
// is not called again.
#include <gtest/gtest.h>

#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;

// Each test builds nodes whose listeners append text to one shared log, sends keys or touches
// through the director, and compares the whole log, so a missing, extra or misplaced call fails
// the test. The two helpers build such nodes, and the tests that need another reaction swap the
// handler of a live listener or write their own. The listeners are also kept by name, which lets a
// test change, disable or remove one after its node is in the tree.
class EventTest : public EngineTest {
protected:
    // A node at z with a key listener that records its name and consumes when told.
    std::shared_ptr<Node> keyNode(Node& parent, int z, const std::string& name, bool consume) {
        auto node = Node::create();
        parent.addChild(node, z);
        auto listener = std::make_shared<KeyListener>();
        // Name and consume are captured by value because the handler runs long after this helper
        // has returned. The handler's return value decides whether the key travels on to lower
        // listeners.
        listener->onKeyReleased = [this, name, consume](KeyCode key) {
            heard.push_back(name + ":" + keyCodeName(key));
            return consume;
        };
        node->addEventListener(listener);
        // A second node with the same name would replace this entry, so names must differ within a
        // test.
        listeners[name] = listener;
        return node;
    }
    // Claim and swallow are separate choices: claim is what the began handler returns and decides
    // whether later phases arrive, while swallow is a setting of the listener that keeps a claimed
    // touch from those below.
    std::shared_ptr<Node> touchNode(Node& parent, int z, const std::string& name, bool claim, bool swallow) {
        auto node = Node::create();
        parent.addChild(node, z);
        auto listener = std::make_shared<TouchListener>();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](const Touch&) {
            heard.push_back(name + ":began");
            return claim;
        };
        // The x coordinate is cut to a whole number to keep the log text simple, so a move to {20,
        // 10} is logged as "moved@20".
        listener->onTouchMoved = [this, name](const Touch& t) {
            heard.push_back(name + ":moved@" + std::to_string(static_cast<int>(t.getLocation().x)));
        };
        listener->onTouchEnded = [this, name](const Touch&) { heard.push_back(name + ":ended"); };
        node->addEventListener(listener);
        touchListeners[name] = listener;
        return node;
    }

    std::vector<std::string> heard;
    std::map<std::string, std::shared_ptr<KeyListener>> listeners;
    std::map<std::string, std::shared_ptr<TouchListener>> touchListeners;
};

TEST_F(EventTest, KeysGoTopmostFirstByDrawingOrderUntilOneConsumes) {
    // The z values give the expected order: high at 10, then the box's subtree at 5, then low at
    // 0. The child's own -1 only ranks it within the box, so it does not sink below low.
    auto low = keyNode(*scene, 0, "low", false);
    auto high = keyNode(*scene, 10, "high", false);
    auto box = Node::create();
    scene->addChild(box, 5);
    keyNode(*box, -1, "below-box", false);  // drawn before box itself, still above "low"
    director.dispatchKey(KeyCode::Center, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"high:center", "below-box:center", "low:center"}));

    heard.clear();
    // The handler is replaced on the listener that is already attached, so the node keeps its
    // place in the order. Returning true now stops the key before the box's child and low.
    listeners["high"]->onKeyReleased = [this](KeyCode) {
        heard.push_back("high consumed");
        return true;
    };
    EXPECT_TRUE(director.dispatchKey(KeyCode::Back, false));
    EXPECT_EQ(heard, (std::vector<std::string>{"high consumed"}));
}

TEST_F(EventTest, PressAndReleaseReachTheirOwnHandlers) {
    auto node = Node::create();
    scene->addChild(node);
    auto listener = std::make_shared<KeyListener>();
    // Only the press handler is set. The release sent below therefore meets an unset handler,
    // which delivery has to pass over.
    listener->onKeyPressed = [this](KeyCode k) {
        heard.push_back(std::string("press ") + keyCodeName(k));
        return false;
    };
    node->addEventListener(listener);
    director.dispatchKey(KeyCode::Left, true);
    director.dispatchKey(KeyCode::Left, false);  // no release handler: nothing, no crash
    EXPECT_EQ(heard, (std::vector<std::string>{"press left"}));
}

TEST_F(EventTest, LaterSiblingsOfEqualZAreAbove) {
    keyNode(*scene, 0, "first", false);
    keyNode(*scene, 0, "second", false);
    director.dispatchKey(KeyCode::Up, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"second:up", "first:up"}));
}

TEST_F(EventTest, HiddenNodesAndTheirChildrenHearNothing) {
    auto parent = Node::create();
    scene->addChild(parent, 3);
    keyNode(*parent, 0, "child", false);
    keyNode(*scene, 0, "other", false);
    // Only the parent is hidden; the child's own flag is untouched. Its silence shows that
    // visibility is judged along the chain of parents, and "other" shows that the key was still
    // delivered elsewhere.
    parent->setVisible(false);
    director.dispatchKey(KeyCode::Down, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"other:down"}));
}

TEST_F(EventTest, NodesOutsideTheRunningSceneHearNothing) {
    auto loose = Node::create();
    auto listener = std::make_shared<KeyListener>();
    bool called = false;
    // The assignment is also the return value, so this handler would both note the call and
    // consume the key if it were ever reached.
    listener->onKeyReleased = [&](KeyCode) { return called = true; };
    loose->addEventListener(listener);
    director.dispatchKey(KeyCode::Center, false);
    EXPECT_FALSE(called);
}

TEST_F(EventTest, AListenerRemovedDuringDeliveryIsNotCalled) {
    auto low = keyNode(*scene, 0, "low", false);
    auto lowest = keyNode(*scene, -5, "lowest", false);
    keyNode(*scene, 1, "high", false);
    // High runs first and removes the listener next in line. The map still holds that listener, so
    // it stays silent because it was removed, not because it was destroyed. "lowest" must still be
    // called, which shows that delivery carries on past the gap.
    listeners["high"]->onKeyReleased = [this, low](KeyCode) {
        heard.push_back("high removes low");
        low->removeEventListener(listeners["low"]);
        return false;
    };
    director.dispatchKey(KeyCode::Center, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"high removes low", "lowest:center"}));
}

TEST_F(EventTest, ANodeRemovedDuringDeliveryHearsNoMoreAndItsOwnCallReturnsSafely) {
    auto box = Node::create();
    scene->addChild(box, 2);
    auto listener = std::make_shared<KeyListener>();
    // The handler captures a raw pointer because a shared one would make a cycle: the node holds
    // the listener, the listener its handler, and the handler the node. The node could then never
    // expire.
    Node* raw = box.get();
    listener->onKeyReleased = [this, raw](KeyCode) {
        raw->removeFromParent();       // the box closes itself on Back
        heard.push_back("box closed");  // this code runs after its node left the tree
        return false;
    };
    box->addEventListener(listener);
    std::weak_ptr<Node> watch = box;
    // Dropping the test's own reference lets the node die once it leaves the scene. The local
    // listener still keeps the handler alive while it finishes, and the weak pointer shows
    // afterwards that no reference remained after delivery.
    box.reset();
    auto under = keyNode(*scene, 1, "under", false);
    director.dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"box closed", "under:back"}));
    EXPECT_TRUE(watch.expired());
    heard.clear();
    director.dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"under:back"}));
}

// All three hear the start, from z 2 down to 0, but only the two that returned true get the move
// and the end, in the same top-down order.
TEST_F(EventTest, AClaimedTouchFollowsItsClaimantsAndASwallowedOneStopsThere) {
    touchNode(*scene, 0, "bottom", true, false);
    touchNode(*scene, 1, "middle", true, false);   // claims, lets it go on down
    touchNode(*scene, 2, "top", false, false);     // looks, does not claim
    EXPECT_TRUE(director.dispatchTouch(TouchPhase::Began, 0, {10, 10}));
    director.dispatchTouch(TouchPhase::Moved, 0, {20, 10});
    director.dispatchTouch(TouchPhase::Ended, 0, {30, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "middle:began", "bottom:began", "middle:moved@20",
                                               "bottom:moved@20", "middle:ended", "bottom:ended"}));

    heard.clear();
    // Swallowing affects only what lies below: top still sees the second touch begin, while bottom
    // no longer hears of it at all.
    touchListeners["middle"]->setSwallowTouches(true);
    director.dispatchTouch(TouchPhase::Began, 0, {10, 10});
    director.dispatchTouch(TouchPhase::Ended, 0, {10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "middle:began", "middle:ended"}));
}

TEST_F(EventTest, AnUnclaimedTouchHasNoMovesOrEnd) {
    touchNode(*scene, 0, "looker", false, false);
    EXPECT_FALSE(director.dispatchTouch(TouchPhase::Began, 3, {1, 1}));
    EXPECT_FALSE(director.dispatchTouch(TouchPhase::Moved, 3, {2, 2}));
    EXPECT_FALSE(director.dispatchTouch(TouchPhase::Ended, 3, {2, 2}));
    EXPECT_EQ(heard, (std::vector<std::string>{"looker:began"}));
}

TEST_F(EventTest, TwoFingersAreTrackedApart) {
    auto node = Node::create();
    scene->addChild(node);
    auto listener = std::make_shared<TouchListener>();
    std::vector<std::pair<int, Vec2>> ends;
    listener->onTouchBegan = [](const Touch&) { return true; };
    // The start location is recorded rather than the current one, so mixing up the two fingers
    // would show. Finger 2 ends first at {510, 510} but must report {500, 500}.
    listener->onTouchEnded = [&](const Touch& t) { ends.emplace_back(t.id, t.getStartLocation()); };
    node->addEventListener(listener);
    director.dispatchTouch(TouchPhase::Began, 1, {100, 100});
    director.dispatchTouch(TouchPhase::Began, 2, {500, 500});
    director.dispatchTouch(TouchPhase::Ended, 2, {510, 510});
    director.dispatchTouch(TouchPhase::Ended, 1, {110, 110});
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], std::make_pair(2, Vec2(500, 500)));
    EXPECT_EQ(ends[1], std::make_pair(1, Vec2(100, 100)));
}

TEST_F(EventTest, AClaimantWhoseNodeLeftTheSceneHearsNoMoreOfItsTouch) {
    // The test keeps the node alive through this pointer, so after removal the silence comes from
    // leaving the scene and not from the node's destruction.
    auto node = touchNode(*scene, 0, "leaver", true, true);
    director.dispatchTouch(TouchPhase::Began, 0, {1, 1});
    node->removeFromParent();
    director.dispatchTouch(TouchPhase::Moved, 0, {2, 2});
    director.dispatchTouch(TouchPhase::Ended, 0, {2, 2});
    EXPECT_EQ(heard, (std::vector<std::string>{"leaver:began"}));
}

TEST_F(EventTest, ASceneChangeCancelsHeldTouchesAndTheOldSceneHearsNoKeys) {
    auto node = Node::create();
    scene->addChild(node);
    auto touch = std::make_shared<TouchListener>();
    bool cancelled = false;
    touch->onTouchBegan = [](const Touch&) { return true; };
    touch->onTouchCancelled = [&](const Touch&) { cancelled = true; };
    node->addEventListener(touch);
    keyNode(*scene, 0, "old", false);
    director.dispatchTouch(TouchPhase::Began, 0, {5, 5});
    // A step follows before the checks, so that the change of scene has taken place. The fixture's
    // own pointer keeps the old scene alive, so its key listener still exists but must not be
    // reached.
    director.replaceScene(Scene::create());
    step();
    EXPECT_TRUE(cancelled);
    director.dispatchKey(KeyCode::Center, false);
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventTest, AListenerAddedDuringDeliveryHearsFromTheNextEventOn) {
    std::shared_ptr<Node> added;
    keyNode(*scene, 0, "opener", false);
    listeners["opener"]->onKeyReleased = [this, &added](KeyCode) {
        heard.push_back("opener");
        // The new node sits at z 9, above the opener, yet must miss the key that created it. It
        // consumes the next key, which is why the opener is absent from the second log.
        if (!added) added = keyNode(*scene, 9, "box", true);  // a box opens above
        return false;
    };
    director.dispatchKey(KeyCode::Center, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"opener"}));
    heard.clear();
    director.dispatchKey(KeyCode::Center, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"box:center"}));
}

TEST_F(EventTest, ADisabledListenerIsSkipped) {
    // This listener is on top and would consume the key, so if it were called, "on" would hear
    // nothing.
    keyNode(*scene, 1, "off", true);
    keyNode(*scene, 0, "on", false);
    listeners["off"]->setEnabled(false);
    director.dispatchKey(KeyCode::Right, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"on:right"}));
}

}  // namespace
}  // namespace velmora
