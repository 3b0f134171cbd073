// The stamina timer against the real game service, whose clock follows the game's: from 0
// the stamina comes back one point every 300 s up to 60 and stops there, each point
// confirmed by the periodic refresh; the countdown from the service's time; a clock set
// back or jumped forward; the timer across scene changes; a refresh that fails reaches
// the hub only while it is on show. And the hub's stamina display.
#include <gtest/gtest.h>

#include <memory>

#include "engine/label.h"
#include "engine/node_owner.h"
#include "engine/scene.h"
#include "hub/physical_manage.h"
#include "hub/stamina_display.h"
#include "hub_pieces_stage.h"

namespace velmora::hubtest {
namespace {

using hub::PhysicalManage;

constexpr const char* kUserInfo = "/qeno/game/api/user/info";

class StaminaTimer : public HubPiecesStage {
protected:
    void SetUp() override {
        login();
        timer_ = std::make_unique<PhysicalManage>(
            PhysicalManage::Services{.scheduler = &env_.director().getScheduler(), .context = &context_});
    }
    void TearDown() override { timer_.reset(); }

    // Spends stamina on the service until none is left, a game at a time.
    void spendAll() {
        while (globalData->getPlayerAP() >= 5)
            ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startSubPhyRequest(5, cb); }));
        ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startGetUserInfoRequest(cb); }));
    }
    // One second of wall time on both clocks and the tick of that second.
    void second() {
        env_.clock().advance(1);
        serverClock_->set(env_.clock().nowSeconds() * 1000);
        timer_->tick();
        if (transport_.pending() > 0) {
            ASSERT_TRUE(drainTransport());
        }
    }

    std::unique_ptr<PhysicalManage> timer_;
};

TEST_F(StaminaTimer, FromZeroOnePointEveryFiveMinutesUpToSixtyThenNothing) {
    spendAll();
    ASSERT_EQ(globalData->getPlayerAP(), 0);
    // The refresh told the timer the service's time to the next point: a full interval.
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), 300);
    faulty_.clearRequests();
    timer_->runPhysicalSchedule();
    timer_->stopPhysicalSchedule();  // ticked by hand below, one per second
    for (int point = 1; point <= 60; ++point) {
        for (int s = 0; s < 299; ++s) second();
        ASSERT_EQ(globalData->getPlayerAP(), point - 1) << "a second early";
        second();
        ASSERT_EQ(globalData->getPlayerAP(), point) << "at 300 s";
        ASSERT_DOUBLE_EQ(timer_->getTotalRunTime(), 300);
    }
    // Each point was refreshed from the service, which agreed.
    EXPECT_EQ(faulty_.requestsTo(kUserInfo).size(), 60u);
    // An hour at the cap: nothing added, nothing asked, the countdown as it was.
    faulty_.clearRequests();
    for (int s = 0; s < 3600; ++s) second();
    EXPECT_EQ(globalData->getPlayerAP(), 60);
    EXPECT_TRUE(faulty_.requestsTo(kUserInfo).empty());
    EXPECT_EQ(env_.store().getInt("AP"), 60);
}

TEST_F(StaminaTimer, ServiceTimeSetsTheCountdownAtMostOneInterval) {
    timer_->setPhyTime(450000 / 1000.0);
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), 300);
    timer_->setPhyTime(123400 / 1000.0);
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), 123.4);
    EXPECT_EQ(PhysicalManage::countdownText(123.4), "02:03");
    EXPECT_EQ(PhysicalManage::countdownText(287.6), "04:47");
    EXPECT_EQ(PhysicalManage::countdownText(0), "00:00");
    timer_->setPhyTime(-7);
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), 0);
}

TEST_F(StaminaTimer, FiftyNineWithOneSecondLeftReachesSixtyAndHidesTheCountdown) {
    direct([](HttpRequest& r, HttpCallback cb) { r.startSubPhyRequest(5, cb); });
    globalData->savePlayerAP(59);
    timer_->runPhysicalSchedule();
    timer_->stopPhysicalSchedule();
    timer_->setPhyTime(1);
    auto countdown = Label::createWithTTF("", "fonts/NormalFont.ttf", 26);
    auto count = Label::createWithTTF("", "fonts/NormalFont.ttf", 26);
    hub::updateAddTime(*countdown, *count, *globalData, *timer_);
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->getString(), "00:01");
    EXPECT_EQ(count->getString(), "59");
    faulty_.clearRequests();
    env_.clock().advance(1);
    timer_->tick();
    EXPECT_EQ(globalData->getPlayerAP(), 60);
    EXPECT_EQ(env_.store().getInt("AP"), 60);
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), 300);
    hub::updateAddTime(*countdown, *count, *globalData, *timer_);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_EQ(count->getString(), "60");
    // ... and it asked the service (which had 55 and refilled nothing yet: its answer stands).
    ASSERT_TRUE(settle());
    EXPECT_EQ(faulty_.requestsTo(kUserInfo).size(), 1u);
    EXPECT_EQ(globalData->getPlayerAP(), 55);
}

TEST_F(StaminaTimer, WallClockSetBackCountsNoTimeAndJumpedForwardAddsOnePoint) {
    spendAll();
    followClock_ = false;
    timer_->runPhysicalSchedule();
    timer_->stopPhysicalSchedule();
    timer_->setPhyTime(100);
    env_.clock().advance(-3600);
    timer_->tick();
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), 100) << "the countdown never grows";
    EXPECT_EQ(globalData->getPlayerAP(), 0);
    env_.clock().advance(40);
    timer_->tick();
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), 60);
    // Years ahead: one point here, then the service's own figure (its clock did not move).
    env_.clock().advance(10LL * 365 * 24 * 3600);
    timer_->tick();
    EXPECT_EQ(globalData->getPlayerAP(), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(globalData->getPlayerAP(), 0);
}

TEST_F(StaminaTimer, RunsOnTheDirectorAcrossScenesUntilStopped) {
    spendAll();
    const int64_t started = env_.clock().nowSeconds();
    timer_->runPhysicalSchedule();
    EXPECT_TRUE(timer_->isRunning());
    // The hub gives way to another scene: the timer keeps counting, once a second.
    env_.director().replaceScene(Scene::create());
    env_.advance(10.5);
    EXPECT_GE(timer_->lastTime(), started + 9);
    EXPECT_LE(env_.clock().nowSeconds() - timer_->lastTime(), 1);
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), 300.0 - static_cast<double>(timer_->lastTime() - started));
    timer_->stopPhysicalSchedule();
    const double stopped = timer_->getTotalRunTime();
    env_.advance(5);
    EXPECT_DOUBLE_EQ(timer_->getTotalRunTime(), stopped);
}

TEST_F(StaminaTimer, AFailedRefreshReachesTheHubOnlyWhileItIsShown) {
    int failures = 0;
    faulty_.clearRequests();
    timer_->onRefreshFailed(ownerOf(stage_.get()), [&failures] { ++failures; });
    faulty_.queue(kUserInfo, std::vector<Reply>(kAttempts, Reply::http(500)));
    timer_->startGetPhy();
    ASSERT_TRUE(settle());
    EXPECT_EQ(failures, 1);
    // OK on the hub's box sends the refresh again.
    timer_->startGetPhy();
    ASSERT_TRUE(settle());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(faulty_.requestsTo(kUserInfo).size(), static_cast<size_t>(kAttempts) + 1);
    // In a battle the hub is gone: the failure is dropped.
    env_.director().replaceScene(Scene::create());
    frame();
    faulty_.queue(kUserInfo, std::vector<Reply>(kAttempts, Reply::http(500)));
    timer_->startGetPhy();
    ASSERT_TRUE(settle());
    EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace velmora::hubtest

namespace velmora::hubtest {
namespace {

// The hub hands the failure to its own flow: the network-error box opens for the refresh,
// OK sends it again through the flow, and a box that is open is never stacked.
TEST_F(StaminaTimer, FailedRefreshOpensTheHubsNetworkErrorBoxWhoseOkRefreshesAgain) {
    std::weak_ptr<RequestFlow> flow = stage_->flow;
    int offered = 0;
    timer_->onRefreshFailed(ownerOf(stage_.get()), [flow, &offered] {
        auto f = flow.lock();
        if (f && f->offerRetry("stamina refresh",
                               [](HttpRequest& r, HttpCallback done, bool) { r.startGetUserInfoRequest(done); }, {}))
            ++offered;
    });
    faulty_.clearRequests();
    faulty_.queue(kUserInfo, std::vector<Reply>(2 * kAttempts, Reply::http(500)));
    timer_->startGetPhy();
    timer_->startGetPhy();  // a second failure while the box shows
    ASSERT_TRUE(settle());
    EXPECT_EQ(offered, 1);
    auto box = retryBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(std::dynamic_pointer_cast<Label>(box->getLabel(DialogLayer::kMessageTag))->getString(), kNetErrorText);
    globalData->savePlayerAP(3);  // stale: the refresh brings the service's 60 back
    key(KeyCode::Center);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(retryBox());
    EXPECT_FALSE(stage_->flow->pending());
    EXPECT_EQ(faulty_.requestsTo(kUserInfo).size(), static_cast<size_t>(2 * kAttempts) + 1);
    EXPECT_EQ(globalData->getPlayerAP(), 60);
    EXPECT_EQ(stage_->cancels, 0);
}

}  // namespace
}  // namespace velmora::hubtest
