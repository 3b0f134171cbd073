// The scheduler: per-frame updates, repeating timers, one-shot delays, one step(dt) for
// all, long steps delivered as they are, and entries of nodes not in the scene paused.
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::kFrame;

// Drives the scheduler with a fixed number of steps and checks what ran, how often and in which
// order. Recorder notes the dt of each update and, when given a list, adds its name to it, so the
// calls of several nodes end up in one sequence. Timers and actions are watched through lambdas
// that write to the test's own locals. Game time moves through step(), one frame at a time unless
// a length is passed, so expected counts follow from frames divided by interval. Nodes join the
// scene before stepping because entries of a node outside it are paused.
class Recorder : public Node {
public:
    std::vector<float> dts;
    std::vector<std::string>* order = nullptr;
    std::string name;
    void update(float dt) override {
        dts.push_back(dt);
        if (order != nullptr) order->push_back(name);
    }
};

TEST_F(EngineTest, UpdatesRunEveryStepInTheOrderAsked) {
    std::vector<std::string> order;
    auto a = std::make_shared<Recorder>();
    auto b = std::make_shared<Recorder>();
    a->name = "a";
    b->name = "b";
    a->order = b->order = &order;
    scene->addChild(a);
    scene->addChild(b);
    // Asked in the reverse of the order the nodes joined the scene, so "b" before "a" shows that
    // the asking decides and not the child order.
    b->scheduleUpdate();
    a->scheduleUpdate();
    a->scheduleUpdate();  // twice is once
    step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "b", "a"}));
    a->unscheduleUpdate();
    step();
    EXPECT_EQ(a->dts.size(), 2u);
    EXPECT_EQ(b->dts.size(), 3u);
}

TEST_F(EngineTest, ALongStepIsDeliveredAsItIs) {
    auto node = std::make_shared<Recorder>();
    scene->addChild(node);
    node->scheduleUpdate();
    step(1, 12.5f);
    // A size of one shows the step was not split; stopping here on failure also keeps dts[0] from
    // reading an empty vector.
    ASSERT_EQ(node->dts.size(), 1u);
    EXPECT_FLOAT_EQ(node->dts[0], 12.5f);
}

TEST_F(EngineTest, ARepeatingTimerFiresOncePerIntervalOfGameTime) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<float> calls;
    node->schedule([&](float dt) { calls.push_back(dt); }, 0.1f, "tenth");
    step(5);  // 0.083 s
    EXPECT_TRUE(calls.empty());
    step(1);  // 0.1 s: six ticks of 1/60 make a tenth despite rounding
    EXPECT_EQ(calls.size(), 1u);
    step(54);  // 1.0 s in all
    EXPECT_EQ(calls.size(), 10u);
    // The callback is handed the timer's interval, 0.1, and not the 1/60 of the step that set it
    // off.
    for (float dt : calls) EXPECT_FLOAT_EQ(dt, 0.1f);
}

TEST_F(EngineTest, ATimerBehindByManyIntervalsCatchesUpInOneStep) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "second");
    // Ten whole seconds fit in 10.5, and the half left over is kept: the next 0.5 brings it to
    // 11.0 and the eleventh call.
    step(1, 10.5f);
    EXPECT_EQ(calls, 10);
    step(1, 0.5f);
    EXPECT_EQ(calls, 11);
}

TEST_F(EngineTest, AOneShotDelayFiresOnceAtItsTime) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.5f, "once");
    // 29 frames are 0.483 s, just short of the delay; the thirtieth reaches 0.5.
    step(29);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(node->isScheduled("once"));
    step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, ATimerWithDelayAndRepeatFiresOnePlusRepeatTimes) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<double> at;
    // Interval 0.25, two repeats, delay 1.0: five seconds leave room for many more calls, so it is
    // the repeat count that stops it at 1 + 2 = 3.
    node->schedule([&](float) { at.push_back(director.getTotalTime()); }, 0.25f, 2, 1.0f, "three");
    step(1, 5.0f);
    EXPECT_EQ(at.size(), 3u);
    EXPECT_FALSE(node->isScheduled("three"));
}

TEST_F(EngineTest, ATimerMayUnscheduleItselfOrReplaceItsKey) {
    auto node = Node::create();
    scene->addChild(node);
    int first = 0, second = 0;
    node->schedule(
        [&](float) {
            ++first;
            // The inner lambda refers to the test's own `second`, not to the closure being
            // replaced, so it stays valid once that closure is gone.
            node->schedule([&](float) { ++second; }, 0.0f, "key");  // replaces the running one
        },
        0.0f, "key");
    step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // added during the step: runs from the next one
    step(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    node->unschedule("key");
    step();
    EXPECT_EQ(second, 2);
}

TEST_F(EngineTest, EntriesOfANodeOutsideTheSceneWaitWithoutCountingTime) {
    auto node = Node::create();
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.1f, "later");
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    step(30);  // not in the scene: nothing moves, no time passes for it
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node);
    // Six frames are 0.1 s counted from joining the scene: the delay runs out, and the move covers
    // 60 * 0.1 = 6.
    step(6);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 6.0f, 1e-3f);
}

TEST_F(EngineTest, ActionsRunBeforeUpdatesAndUpdatesBeforeTimers) {
    std::vector<std::string> order;
    auto node = std::make_shared<Recorder>();
    node->name = "update";
    node->order = &order;
    scene->addChild(node);
    // Timer, update and action are asked for in the reverse of the expected order, so the result
    // comes from the scheduler's phases.
    node->schedule([&](float) { order.push_back("timer"); }, 0.0f, "t");
    node->scheduleUpdate();
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update", "timer"}));
}

TEST_F(EngineTest, ATimerOfNoNodeAlwaysRuns) {
    int calls = 0;
    // With no node there is no scene membership to pause it; 60 frames hold two intervals of 0.5
    // s.
    director.getScheduler().schedule([&](float) { ++calls; }, nullptr, 0.5f, Scheduler::kRepeatForever, 0.0f,
                                     "global");
    step(60);
    EXPECT_EQ(calls, 2);
    director.getScheduler().unschedule("global", nullptr);
    step(60);
    EXPECT_EQ(calls, 2);
}

TEST_F(EngineTest, ADestroyedNodeLeavesNoEntryBehind) {
    {
        auto node = Node::create();
        scene->addChild(node);
        node->scheduleUpdate();
        node->schedule([](float) {}, 1.0f, "x");
        node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
        node->removeFromParent(false);  // no cleanup: entries stay until the node is gone
    }
    step();
    // The update counts as a timer too, so both it and "x" must be gone.
    EXPECT_EQ(director.getScheduler().timerCount(), 0u);
    EXPECT_EQ(director.getScheduler().actionCount(), 0u);
    // A new node at possibly the same address does not inherit anything.
    auto fresh = Node::create();
    EXPECT_FALSE(fresh->isScheduled("x"));
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 0);
}

}  // namespace
}  // namespace velmora
