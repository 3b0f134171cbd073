// Timed actions: where each one ends, how sequences hand time on, and tags.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::kFrame;

// One kind of action with its expected end state. The action is made by a function, so the test
// builds a fresh one when it runs and no running state is kept in the table.
struct EndCase {
    const char* what;
    std::function<std::shared_ptr<Action>()> make;
    // May be null when the node's plain starting state will do; the test body checks for that
    // before calling it.
    std::function<void(Node&)> prepare;
    std::function<void(const Node&)> check;
};

// Found by the test library through the argument's type; it makes a case print as its description.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class ActionEnds : public EngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEnds, ReachesItsEndValueAndStops) {
    const EndCase& c = GetParam();
    auto node = Node::create();
    // A start away from the origin tells moves to a place from moves by a distance: by (-40, 25)
    // must end at (60, 125), not at (-40, 25).
    node->setPosition(100, 100);
    if (c.prepare) c.prepare(*node);
    scene->addChild(node);
    node->runAction(c.make());
    // Half a second is 30 frames. One more makes sure that rounding in the summed frame times
    // cannot leave an action just short of its end.
    step(31);  // every case lasts 0.5 s
    SCOPED_TRACE(c.what);
    c.check(*node);
    // A finished action must also leave the node's list, not just stop changing the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionEnds,
    ::testing::Values(
        EndCase{"move to", [] { return MoveTo::create(0.5f, {300, 50}); }, nullptr,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(300, 50)); }},
        EndCase{"move by", [] { return MoveBy::create(0.5f, {-40, 25}); }, nullptr,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(60, 125)); }},
        EndCase{"scale to", [] { return ScaleTo::create(0.5f, 2.0f, 0.5f); }, nullptr,
                [](const Node& n) {
                    // The two axes get different factors, so a mix-up or a single shared factor
                    // would show.
                    EXPECT_FLOAT_EQ(n.getScaleX(), 2.0f);
                    EXPECT_FLOAT_EQ(n.getScaleY(), 0.5f);
                }},
        EndCase{"scale by", [] { return ScaleBy::create(0.5f, 3.0f); }, [](Node& n) { n.setScale(2.0f); },
                [](const Node& n) { EXPECT_FLOAT_EQ(n.getScaleX(), 6.0f); }},
        EndCase{"rotate by", [] { return RotateBy::create(0.5f, 90.0f); }, [](Node& n) { n.setRotation(10); },
                [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 100.0f); }},
        EndCase{"fade out", [] { return FadeOut::create(0.5f); }, nullptr,
                [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        EndCase{"fade in from hidden", [] { return FadeIn::create(0.5f); }, [](Node& n) { n.setOpacity(0); },
                [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        EndCase{"fade to", [] { return FadeTo::create(0.5f, 77); }, nullptr,
                [](const Node& n) { EXPECT_EQ(n.getOpacity(), 77); }},
        EndCase{"tint to", [] { return TintTo::create(0.5f, Color3B{10, 20, 30}); }, nullptr,
                [](const Node& n) { EXPECT_EQ(n.getColor(), (Color3B{10, 20, 30})); }},
        EndCase{"blink gives back the visibility it found", [] { return Blink::create(0.5f, 3); }, nullptr,
                [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        EndCase{"hide", [] { return Sequence::create({DelayTime::create(0.5f), Hide::create()}); }, nullptr,
                [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        EndCase{"show", [] { return Sequence::create({DelayTime::create(0.5f), Show::create()}); },
                [](Node& n) { n.setVisible(false); }, [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        EndCase{"spawn runs side by side",
                [] { return Spawn::create({MoveBy::create(0.5f, {10, 0}), ScaleTo::create(0.25f, 4.0f)}); }, nullptr,
                [](const Node& n) {
                    // The shorter action ends at 0.25 s and its scale must hold at 4 while the
                    // move goes on to 0.5 s.
                    EXPECT_EQ(n.getPosition(), Vec2(110, 100));
                    EXPECT_FLOAT_EQ(n.getScale(), 4.0f);
                }},
        EndCase{"repeat runs its action again from where it ended",
                [] { return Repeat::create(MoveBy::create(0.125f, {10, 0}), 4); }, nullptr,
                [](const Node& n) { EXPECT_NEAR(n.getPositionX(), 140.0f, 1e-3f); }}));

TEST_F(EngineTest, MoveIsHalfWayAtHalfTime) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(MoveTo::create(1.0f, {120, 60}));
    // Thirty frames are half of the one second, so the node should be half way from the origin to
    // (120, 60).
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3f);
}

TEST_F(EngineTest, BlinkHidesHalfOfEachBlink) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Blink::create(1.0f, 2));  // two blinks of 0.5 s: hidden first, then shown
    // Each blink lasts 0.5 s and is hidden for its first 0.25 s. The samples at 0.1, 0.3 and 0.55
    // s fall in the first hidden part, the first shown part and the second hidden part.
    step(6);                                  // 0.1 s
    EXPECT_FALSE(node->isVisible());
    step(12);  // 0.3 s
    EXPECT_TRUE(node->isVisible());
    step(15);  // 0.55 s
    EXPECT_FALSE(node->isVisible());
}

// The shape of a tap: a 0.01 s pause, a 0.2 s pop and a call-back, at 60 frames a second.
TEST_F(EngineTest, DelayScaleCallbackLandsWithinOneFrameOfItsNominalTime) {
    auto node = Node::create();
    scene->addChild(node);
    // Minus one stands for not called yet; the loop below ends as soon as the call-back writes a
    // real time.
    double calledAt = -1.0;
    const double startedAt = director.getTotalTime();
    node->runAction(Sequence::create({DelayTime::create(0.01f), ScaleTo::create(0.2f, 1.5f),
                                      CallFunc::create([&] { calledAt = director.getTotalTime(); })}));
    // The cap of 30 frames makes a call-back that never comes fail at the assertion instead of
    // looping forever.
    for (int i = 0; i < 30 && calledAt < 0; ++i) step();
    ASSERT_GE(calledAt, 0.0);
    // The pause and the pop add up to 0.21 s, or 12.6 frames. The call can only land on a whole
    // frame, here the 13th at about 0.217 s, so it may be late by less than one frame but never
    // early.
    const double nominal = startedAt + 0.21;
    EXPECT_GE(calledAt, nominal - 1e-6);
    EXPECT_LE(calledAt, nominal + kFrame + 1e-6);
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
}

TEST_F(EngineTest, ASequenceHandsLeftOverTimeToTheNextAction) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create({MoveBy::create(0.1f, {100, 0}), MoveBy::create(0.1f, {0, 100})}));
    // One step of 0.15 s: the first move uses 0.1 s and ends at x = 100, and the 0.05 s left over
    // carries the second half way, to y = 50. Without the hand-over y would still be 0.
    step(1, 0.15f);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
}

TEST_F(EngineTest, CallBacksInASequenceRunOnceEachInOrderEvenInOneLongStep) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<int> calls;
    node->runAction(Sequence::create({CallFunc::create([&] { calls.push_back(1); }), DelayTime::create(0.5f),
                                      CallFunc::create([&] { calls.push_back(2); }),
                                      CallFunc::create([&] { calls.push_back(3); })}));
    // Three seconds pass the half-second delay in a single step, so the three calls fall due
    // together and must still keep their order.
    step(1, 3.0f);
    // Further steps would show a call-back that fired again after the sequence had ended.
    step(5);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineTest, AnEmptySequenceEndsAtOnce) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(std::vector<std::shared_ptr<FiniteTimeAction>>{}));
    step();
    // With nothing to wait for, one step is enough for the sequence to end and leave the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(EngineTest, RepeatForeverKeepsGoingAndCarriesTimeOver) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, {10, 0})));
    // 1.25 s over rounds of 0.5 s is two full rounds and half of a third: 10 + 10 + 5 = 25.
    // Dropping the time left at the end of a round would leave x short.
    step(1, 1.25f);  // two and a half rounds
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
    // Ten more seconds are some twenty further rounds, yet the action must still count as running.
    step(600);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(EngineTest, TaggedActionsStopByTagAndOthersRunOn) {
    auto node = Node::create();
    scene->addChild(node);
    auto move = MoveBy::create(1.0f, {60, 0});
    move->setTag(7);
    node->runAction(move);
    auto fade = FadeOut::create(1.0f);
    fade->setTag(8);
    node->runAction(fade);
    auto fade2 = FadeOut::create(1.0f);
    fade2->setTag(7);
    node->runAction(fade2);
    // A tag need not be unique: move and fade2 both carry 7, and the look-up gives the one that
    // was added first.
    EXPECT_EQ(node->getActionByTag(7), move);
    step(30);
    // Takes off a single action, so fade2 becomes the next match; stopAllActionsByTag below then
    // clears whatever still has the tag.
    node->stopActionByTag(7);  // the first one with the tag
    EXPECT_EQ(node->getActionByTag(7), fade2);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    step(30);
    // The move was stopped after 30 of its 60 frames, so it keeps half of its 60 points.
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);  // stopped where it was
    // The fade tagged 8 was left alone and has now had its full 60 frames, so it reaches zero.
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(EngineTest, AStoppedActionLeavesTheNodeAsItIs) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Blink::create(1.0f, 1));
    // Six frames are 0.1 s, well inside the hidden half of a one-second blink.
    step(6);
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    step(60);
    // A blink that runs to its end gives the visibility back, but one that is stopped does not.
    // Code that stops a blink early has to set the visibility itself.
    EXPECT_FALSE(node->isVisible());
}

TEST_F(EngineTest, ACloneRunsOnAnotherNodeFromThatNodesOwnState) {
    auto a = Node::create();
    auto b = Node::create();
    b->setPosition(500, 0);
    scene->addChild(a);
    scene->addChild(b);
    auto action = Sequence::create({MoveBy::create(0.1f, {10, 0}), ScaleTo::create(0.1f, 2.0f)});
    a->runAction(action);
    // The clone is taken after the original was started on a, and must not carry a's starting
    // place along: b goes from 500 to 510.
    b->runAction(action->clone());
    // The two steps of the sequence need 0.2 s, or 12 frames; 20 leave room to spare for both
    // nodes.
    step(20);
    EXPECT_NEAR(a->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(b->getPositionX(), 510.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b->getScale(), 2.0f);
}

TEST_F(EngineTest, AnActionAlreadyRunningIsNotStartedASecondTime) {
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto move = MoveBy::create(0.5f, {30, 0});
    a->runAction(move);
    step(15);
    b->runAction(move);  // would restart it from b's place and move a no further
    // With the 15 frames before, a has had 35, enough for its half second. It reaches 30 only if
    // the call on b left the action untouched.
    step(20);
    EXPECT_NEAR(a->getPositionX(), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0.0f);
    // The same object starts afresh and takes its starting place from b, so b moves from 0 to 30.
    b->runAction(move);  // done now: free to run again
    step(31);
    EXPECT_NEAR(b->getPositionX(), 30.0f, 1e-3f);
}

TEST_F(EngineTest, ProgressActionsMoveTheTimersPercentage) {
    auto timer = ProgressTimer::create(Sprite::create());
    scene->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(0.5f, 70));
    step(15);
    // A quarter of a second is half the run, and half way from the current 20 to 70 is 45.
    EXPECT_NEAR(timer->getPercentage(), 45.0f, 0.01f);
    step(20);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70.0f);
    timer->runAction(ProgressFromTo::create(1.0f, 100, 0));
    // This action brings its own start and ignores the 70 the timer stands at: half way from 100
    // to 0 is 50, whereas starting from 70 would give 35.
    step(30);
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 0.01f);
    step(40);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
}

}  // namespace
}  // namespace velmora
