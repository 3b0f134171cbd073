// Child order and removal: "in child order" is (z, arrival), and taking any node off the
// tree from inside its own update, an action or a timer must be clean under ASan.
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::tagsOf;

// Checks the order in which children are kept, and what becomes of updates, timers and actions
// when nodes leave the tree. The order tests use bare nodes and read the tags back; the others
// work in the fixture's scene, where step() runs the frames that make scheduled work fire. Where a
// test must show that a node was freed, it keeps a weak pointer and lets go of its own shared one
// before stepping, so that the tree holds the node until the removal.
TEST(ChildOrder, ChildrenSortByZThenArrival) {
    auto parent = Node::create();
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    parent->addChild(Node::create(), -1, 5);
    // Tags 2 and 5 share z -1 and keep their arrival order, 4 follows at z 0, then 1 and 3 at z 5.
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 5, 4, 1, 3}));
    EXPECT_EQ(parent->getChildByTag(3)->getLocalZOrder(), 5);
}

TEST(ChildOrder, ChangingZReseatsTheChildAsTheNewestOfItsZ) {
    auto parent = Node::create();
    parent->addChild(Node::create(), 1, 1);
    parent->addChild(Node::create(), 1, 2);
    parent->addChild(Node::create(), 2, 3);
    // Tag 1 was added before tag 3 but joins z 2 after it, so it goes behind: 2, 3, 1.
    parent->getChildByTag(1)->setLocalZOrder(2);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 3, 1}));
    parent->getChildByTag(3)->setLocalZOrder(2);  // same z again: still moves behind tag 1
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 1, 3}));
}

TEST(ChildOrder, ANodeWithAParentIsNotAddedTwice) {
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChild(child);
    // The second add is refused and doesn't move the child: it stays with its first parent.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(EngineTest, NodesRunOnlyWhileInTheRunningScene) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    // Entering the running scene reaches down the tree, so the child starts running though only
    // its parent was added.
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
}

// A node that removes a chosen victim from its update.
class Remover : public Node {
public:
    // Gets the node as an argument, so a callback needn't capture a shared pointer to its own
    // node. Such a capture would be a cycle, and the weak pointers would never expire.
    std::function<void(Remover&)> onUpdate;
    int updates = 0;
    void update(float) override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
};

TEST_F(EngineTest, ANodeRemovesItselfInItsUpdate) {
    std::weak_ptr<Remover> watch;
    {
        // The block ends this strong reference before the step, which leaves the scene as the
        // owner.
        auto node = std::make_shared<Remover>();
        node->onUpdate = [](Remover& self) {
            self.removeFromParent();
            // This write would land in freed memory if nothing held the node until its update
            // returned.
            self.updates += 100;  // still alive here
        };
        scene->addChild(node);
        node->scheduleUpdate();
        watch = node;
    }
    step();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    step();  // its update entry is gone, not dangling
    EXPECT_EQ(director.getScheduler().timerCount(), 0u);
}

TEST_F(EngineTest, ANodeRemovesItsParentAndASiblingInItsUpdate) {
    auto parent = Node::create();
    scene->addChild(parent);
    auto first = std::make_shared<Remover>();
    auto sibling = std::make_shared<Remover>();
    parent->addChild(first);
    parent->addChild(sibling);
    first->scheduleUpdate();
    sibling->scheduleUpdate();
    std::weak_ptr<Node> parentWatch = parent;
    std::weak_ptr<Remover> siblingWatch = sibling;
    first->onUpdate = [](Remover& self) {
        Node* p = self.getParent();
        // Both children were added with the same z, so the later arrival is at the back.
        p->removeChild(p->getChildren().back().get());  // the sibling
        p->removeFromParent();                          // and the parent, self with it
    };
    // The local first is kept on purpose: its counter and state are read after the removal, while
    // the parent and the sibling must be freed.
    parent.reset();
    sibling.reset();
    step();
    EXPECT_TRUE(parentWatch.expired());
    EXPECT_TRUE(siblingWatch.expired());
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(first->isRunning());
    step();
    EXPECT_EQ(first->updates, 1);  // no longer stepped
}

TEST_F(EngineTest, ANodeRemovesItselfFromAnActionsCallBackAndTheRestOfTheSequenceIsHarmless) {
    std::weak_ptr<Node> watch;
    {
        auto node = Node::create();
        scene->addChild(node);
        // The action holds a raw pointer because a shared one would make the node own itself
        // through its own action.
        Node* raw = node.get();
        node->runAction(Sequence::create({CallFunc::create([raw] { raw->removeFromParent(); }),
                                          MoveBy::create(0.1f, {10, 0}), RemoveSelf::create()}));
        watch = node;
    }
    // The first frame removes the node; the further ones would show a leftover MoveBy or
    // RemoveSelf still working on it.
    step(10);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(director.getScheduler().actionCount(), 0u);
}

TEST_F(EngineTest, RemoveSelfTakesTheNodeOffAfterItsDelay) {
    auto node = Node::create();
    scene->addChild(node);
    // One step must be enough: the delay runs out within the frame and RemoveSelf follows in that
    // same frame.
    node->runAction(Sequence::create({DelayTime::create(0.01f), RemoveSelf::create()}));
    step();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTest, ATimerRemovesTheParentOfItsNodeAndItsOwnNextCallsStop) {
    auto parent = Node::create();
    scene->addChild(parent);
    auto child = Node::create();
    parent->addChild(child);
    int calls = 0;
    Node* raw = child.get();
    // An interval of 0 fires once a frame, so three steps would give three calls if the timer
    // outlived the removal. A second call would go through raw to a node that is already freed.
    child->schedule(
        [&calls, raw](float) {
            ++calls;
            raw->getParent()->removeFromParent();
        },
        0.0f, "tick");
    std::weak_ptr<Node> childWatch = child;
    parent.reset();
    child.reset();
    step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(childWatch.expired());
}

TEST_F(EngineTest, RemovingWithCleanupStopsActionsAndTimersButKeepsTheNodeUsable) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.0f, "count");
    step();
    // The local pointer keeps the node alive, so it can be asked about its actions and timers and
    // then added again.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(node->isScheduled("count"));
    scene->addChild(node);
    step(5);
    // Both values date from the one step before the removal: one firing, and one frame of a move
    // at 100 points a second. Adding the node again doesn't revive the timer or the move, even
    // over five more frames.
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(node->getPositionX(), 100.0f * testing::kFrame, 0.01f);
}

}  // namespace
}  // namespace velmora
