// One node's entries are found by the node: what that lookup could get wrong. A gone
// node's entries linger until the step drops them, a new node can be built at a gone
// node's address, and callbacks change the entries while the step walks them.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <new>
#include <random>
#include <set>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;

class Counter : public Node {
public:
    int updates = 0;
    std::vector<std::string>* order = nullptr;
    std::string name;
    std::function<void(Counter&)> onUpdate;
    void update(float) override {
        ++updates;
        if (order != nullptr) order->push_back(name);
        if (onUpdate) onUpdate(*this);
    }
};

// Nodes built in storage of the test's own, so a new node can stand at the very address
// of one that is gone (a node from make_shared keeps its memory while anything watches it).
class OneAddress {
public:
    std::shared_ptr<Counter> make() {
        return std::shared_ptr<Counter>(new (storage_) Counter, [](Counter* c) { c->~Counter(); });
    }

private:
    alignas(Counter) std::byte storage_[sizeof(Counter)];
};

TEST_F(EngineTest, ANewNodeAtAGoneNodesAddressStartsEmptyAndKeepsWhatItIsGiven) {
    Scheduler& scheduler = director.getScheduler();
    const size_t lists = scheduler.indexListCount();
    OneAddress place;
    Node* address = nullptr;
    {
        auto gone = place.make();
        address = gone.get();
        scene->addChild(gone);
        gone->scheduleUpdate();
        gone->schedule([](float) {}, 0.0f, "tick");
        gone->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
        gone->removeFromParent(false);  // no cleanup: its entries wait for the step to drop them
    }
    auto fresh = place.make();
    ASSERT_EQ(fresh.get(), address);
    EXPECT_FALSE(fresh->isScheduled("tick"));
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 0);

    scene->addChild(fresh);
    fresh->scheduleUpdate();  // not taken for the gone node's update
    int ticks = 0;
    fresh->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    fresh->runAction(MoveBy::create(1.0f, {60, 0}));
    EXPECT_TRUE(fresh->isScheduled("tick"));
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 1);

    step();  // drops the gone node's entries, listed under the same address
    EXPECT_EQ(fresh->updates, 1);
    EXPECT_EQ(ticks, 1);
    step();
    EXPECT_EQ(fresh->updates, 2);
    EXPECT_EQ(ticks, 2);
    EXPECT_NEAR(fresh->getPositionX(), 2.0f, 1e-3f);
    EXPECT_EQ(scheduler.timerCount(), 2u);
    EXPECT_EQ(scheduler.actionCount(), 1u);

    fresh->unscheduleAllCallbacks();  // still found by its address once the others are dropped
    EXPECT_FALSE(fresh->isScheduled("tick"));
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 0);
    step();
    EXPECT_EQ(fresh->updates, 2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(scheduler.indexListCount(), lists);
    fresh->removeFromParent();  // the storage goes with the test, before the scene
}

TEST_F(EngineTest, ANodeUnschedulingItselfInItsOwnUpdateStopsAtOnceAndMayScheduleAgain) {
    auto node = std::make_shared<Counter>();
    scene->addChild(node);
    node->scheduleUpdate();
    int timerCalls = 0;
    node->schedule([&](float) { ++timerCalls; }, 0.0f, "tick");
    node->onUpdate = [](Counter& self) {
        self.unscheduleAllCallbacks();  // its timer, later in this same step, does not fire
        if (self.updates == 1) {
            self.scheduleUpdate();  // again, from the next step
            self.scheduleUpdate();  // and only once
        }
    };
    step();
    EXPECT_EQ(node->updates, 1);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(director.getScheduler().timerCount(), 1u);
    step();
    EXPECT_EQ(node->updates, 2);
    step(3);  // the second update unscheduled it for good
    EXPECT_EQ(node->updates, 2);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(director.getScheduler().timerCount(), 0u);
}

TEST_F(EngineTest, ATimerEndingItselfAndAnotherNodesWorkMidStepLeavesTheRestAsAsked) {
    auto a = Node::create();
    auto b = std::make_shared<Counter>();
    scene->addChild(a);
    scene->addChild(b);
    b->scheduleUpdate();
    std::vector<std::string> fired;
    a->schedule(
        [&](float) {
            fired.push_back("a");
            a->unschedule("a");                // itself
            b->unschedule("b");                // a timer later in this step
            b->schedule([&](float) { fired.push_back("b2"); }, 0.0f, "b2");  // from the next step
            b->unscheduleUpdate();             // updates ran before timers: from the next step
        },
        0.0f, "a");
    b->schedule([&](float) { fired.push_back("b"); }, 0.0f, "b");
    step();
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    EXPECT_EQ(b->updates, 1);
    step(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b2", "b2"}));
    EXPECT_EQ(b->updates, 1);
    EXPECT_FALSE(a->isScheduled("a"));
    EXPECT_TRUE(b->isScheduled("b2"));
}

TEST_F(EngineTest, UpdatesAndTimersKeepTheOrderAskedThroughEndingAndAskingAgain) {
    std::vector<std::string> order;
    std::vector<std::shared_ptr<Counter>> nodes;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto node = std::make_shared<Counter>();
        node->name = name;
        node->order = &order;
        scene->addChild(node);
        nodes.push_back(node);
    }
    Counter& a = *nodes[0];
    Counter& b = *nodes[1];
    Counter& c = *nodes[2];
    Counter& d = *nodes[3];
    a.scheduleUpdate();
    b.scheduleUpdate();
    c.scheduleUpdate();
    bool first = true;
    a.onUpdate = [&](Counter&) {
        if (!first) return;
        first = false;
        c.unscheduleUpdate();  // later in this step: it does not run
        d.scheduleUpdate();    // runs from the next step
    };
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    order.clear();
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "d"}));
    order.clear();
    b.unscheduleUpdate();
    b.scheduleUpdate();  // asked again: now the last
    c.scheduleUpdate();
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "d", "b", "c"}));

    order.clear();
    for (auto& n : nodes) n->unscheduleUpdate();
    a.schedule([&](float) { order.push_back("a1"); }, 0.0f, "one");
    b.schedule([&](float) { order.push_back("b1"); }, 0.0f, "one");
    a.schedule([&](float) { order.push_back("a2"); }, 0.0f, "two");
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "a2"}));
    order.clear();
    a.schedule([&](float) { order.push_back("a1'"); }, 0.0f, "one");  // replaced: made last
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "a2", "a1'"}));
}

TEST_F(EngineTest, TheEntriesOfManyNodesComeAndGoneLeaveNoListBehind) {
    Scheduler& scheduler = director.getScheduler();
    const size_t lists = scheduler.indexListCount();
    auto keeper = Node::create();  // alive throughout, its work ended by hand
    scene->addChild(keeper);
    keeper->scheduleUpdate();
    keeper->schedule([](float) {}, 0.5f, "keep");
    keeper->runAction(RotateBy::create(5.0f, 90));
    for (int i = 0; i < 300; ++i) {
        auto node = Node::create();
        if (i % 3 != 2) scene->addChild(node);
        node->scheduleUpdate();
        node->scheduleOnce([](float) {}, 0.1f, "once");
        node->runAction(MoveBy::create(1.0f, {10, 0}));
        if (i % 3 == 0) node->removeFromParent();       // with cleanup
        if (i % 3 == 1) node->removeFromParent(false);  // without: they die with the node
    }
    EXPECT_GT(scheduler.indexListCount(), lists);
    keeper->unscheduleAllCallbacks();
    step();
    EXPECT_EQ(scheduler.timerCount(), 0u);
    EXPECT_EQ(scheduler.actionCount(), 0u);
    EXPECT_EQ(scheduler.indexListCount(), lists);
}

TEST_F(EngineTest, EachNodesTimersAndActionsAreFoundThroughAnyMixOfMakingAndEnding) {
    // Three nodes, four timer keys and four action tags each, made and ended in any order
    // with steps between; what the scheduler finds must match what is live.
    std::vector<std::shared_ptr<Node>> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    std::set<std::pair<int, int>> timers, actions;  // (node, key or tag)
    std::map<std::pair<int, int>, int> fired;
    std::mt19937 random(5);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int op = 0; op < 3000; ++op) {
        const int node = pick(3);
        const int key = pick(4);
        const std::string name = "k" + std::to_string(key);
        switch (pick(7)) {
            case 0:
            case 1:
                nodes[node]->schedule([&fired, node, key](float) { ++fired[{node, key}]; }, 0.0f, name);
                timers.insert({node, key});
                break;
            case 2:
                nodes[node]->unschedule(name);
                timers.erase({node, key});
                break;
            case 3: {
                if (actions.count({node, key}) != 0) break;  // one running action per tag
                auto move = MoveBy::create(1000.0f, {1, 0});
                move->setTag(key);
                nodes[node]->runAction(move);
                actions.insert({node, key});
                break;
            }
            case 4:
                nodes[node]->stopActionByTag(key);
                actions.erase({node, key});
                break;
            case 5:
                if (pick(10) != 0) break;
                nodes[node]->unscheduleAllCallbacks();
                std::erase_if(timers, [node](const auto& t) { return t.first == node; });
                std::erase_if(actions, [node](const auto& a) { return a.first == node; });
                break;
            default: {
                fired.clear();
                step();
                for (const auto& t : timers) ASSERT_EQ(fired[t], 1) << "after operation " << op;
                size_t calls = 0;
                for (const auto& [t, n] : fired) calls += static_cast<size_t>(n);
                ASSERT_EQ(calls, timers.size()) << "after operation " << op;
            }
        }
        for (int n = 0; n < 3; ++n) {
            int running = 0;
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(nodes[n]->isScheduled("k" + std::to_string(k)), timers.count({n, k}) == 1)
                    << "after operation " << op;
                ASSERT_EQ(nodes[n]->getActionByTag(k) != nullptr, actions.count({n, k}) == 1) << "after operation " << op;
                running += static_cast<int>(actions.count({n, k}));
            }
            ASSERT_EQ(nodes[n]->getNumberOfRunningActions(), running) << "after operation " << op;
        }
    }
}

TEST_F(EngineTest, AnActionWhoseNodeIsGoneMayRunOnAnother) {
    auto move = MoveBy::create(1.0f, {60, 0});
    {
        auto gone = Node::create();
        scene->addChild(gone);
        gone->runAction(move);
        step(10);
        gone->removeFromParent(false);
    }
    auto next = Node::create();
    scene->addChild(next);
    next->runAction(move);  // the entry of the gone node does not count as running
    EXPECT_EQ(next->getNumberOfRunningActions(), 1);
    step(30);
    EXPECT_NEAR(next->getPositionX(), 30.0f, 1e-3f);
    next->stopAction(move);
    step(30);
    EXPECT_NEAR(next->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(director.getScheduler().actionCount(), 0u);
}

}  // namespace
}  // namespace velmora
