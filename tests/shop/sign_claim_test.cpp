// Claiming the day on the sign-in screen against the real game service: the first start
// claims day 1 (one "sign add" row of 800), a restart the same day cannot claim again, the
// next day claims day 2 (1200); an answer lost on the way is retried and credited once, also
// across a quit; a failure saves nothing; the screen stays while its claim is out.
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_layer.h"
#include "dialogs/request_flow.h"
#include "engine/label.h"
#include "model/process_state.h"
#include "shop/sign_day_item.h"
#include "shop/sign_layer.h"
#include "shop/sign_success_dialog.h"
#include "sign_stage.h"

namespace velmora::testing {
namespace {

using nettest::Reply;

constexpr const char* kCoinPath = "/qeno/game/api/recharge/coin";
constexpr int kAttempts = HTTP_MAX_RETRY_COUNT + 1;
constexpr int64_t kDay = 86400;

class SignClaim : public ShopStage {
protected:
    // The screen as the hub opens it, recording what it hands back.
    std::shared_ptr<SignLayer> openSign() {
        closes.clear();
        golds.clear();
        auto sign = SignLayer::createLayer(
            {.onClose = [this](const std::string& text) { closes.push_back(text); }, .onGold = [this](int from, int to) {
                golds.push_back(from);
                golds.push_back(to);
            }});
        std::weak_ptr<SignLayer> weak = sign;
        // Like the hub: closing removes the screen.
        sign = show(sign);
        return sign;
    }
    void closeSign(const std::shared_ptr<SignLayer>& sign) {
        if (sign->getParent()) sign->removeFromParent();
        frames(1);
    }
    // Centre, then frames until the success box shows.
    void claimAndWait(const std::shared_ptr<SignLayer>& sign) {
        key(KeyCode::Center);
        ASSERT_TRUE(waitFor([&] { return sign->successDialog() != nullptr || sign->flow()->offeringRetry(); }));
    }

    // Every automatic attempt of the next claim reaches the service, whose answer is lost
    // on the way back.
    void loseEveryClaimAnswer() {
        faulty_.queue(kCoinPath, std::vector<Reply>(kAttempts, Reply::forwardThenDrop()));
        faulty_.clearRequests();
    }
    // Day 1 credited once, by attempts that all went under one request id, and stored.
    void expectDayOneCreditedOnceUnderOneId() {
        const auto rows = goldRows("sign add");
        ASSERT_EQ(rows.size(), 1u) << "credited once";
        const auto sent = faulty_.requestsTo(kCoinPath);
        ASSERT_EQ(sent.size(), static_cast<size_t>(kAttempts + 1));
        for (const auto& request : sent) EXPECT_EQ(request.header("X-Request-Id"), sent[0].header("X-Request-Id"));
        EXPECT_EQ(globalData->getPlayerGold(), rows[0].balanceAfter);
        EXPECT_EQ(env_.store().getInt("day_1"), SIGN_STATE_SIGNED);
    }

    std::vector<std::string> closes;
    std::vector<int> golds;
};

TEST_F(SignClaim, FirstStartClaimsDayOneThenTheSameDayCannotAndTheNextDayClaimsDayTwo) {
    ASSERT_NO_FATAL_FAILURE(startLoggedIn());
    EXPECT_TRUE(globalData->isShowSignLayer()) << "the first start opens the sign-in";
    auto sign = openSign();
    ASSERT_EQ(sign->cards()[0]->mark(), SignDayItem::Mark::ClaimToday);
    const int goldBefore = globalData->getPlayerGold();

    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));
    auto success = sign->successDialog();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getLabel(DialogLayer::kAmountTag)->getString(), "X 800");
    EXPECT_EQ(success->getLabel(DialogLayer::kTitleTag)->getString(), "恭喜获取");
    auto rows = goldRows("sign add");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].amount, 800);
    EXPECT_EQ(globalData->getPlayerGold(), rows[0].balanceAfter);
    EXPECT_EQ(globalData->getPlayerGold(), goldBefore + 800);
    EXPECT_EQ(env_.store().getInt("day_1"), SIGN_STATE_SIGNED);
    EXPECT_EQ(sign->cards()[0]->mark(), SignDayItem::Mark::Claimed);
    // Analytics 3 with the day.
    bool granted = false;
    for (const auto& call : env_.host().callsOf("uploadAnalysisTwoPara"))
        if (call.numbers == std::vector<int32_t>{SignLayer::kAnalyticsSignGranted, 1}) granted = true;
    EXPECT_TRUE(granted);

    // The box's OK refreshes the hub's gold and closes the screen.
    key(KeyCode::Center);
    EXPECT_EQ(golds, (std::vector<int>{goldBefore, static_cast<int>(rows[0].balanceAfter)}));
    EXPECT_EQ(closes, std::vector<std::string>{"lay_close"});
    closeSign(sign);

    // Opened again the same day: Centre only closes, no request.
    sign = openSign();
    key(KeyCode::Center);
    EXPECT_FALSE(sign->flow()->pending());
    EXPECT_EQ(closes, std::vector<std::string>{"lay_close"});
    closeSign(sign);

    // A restart the same day: the sign-in does not open by itself and day 1 stays claimed.
    setNow(env_.clock().nowSeconds() + 3600);
    ASSERT_NO_FATAL_FAILURE(restartLoggedIn());
    EXPECT_FALSE(globalData->isShowSignLayer());
    sign = openSign();
    EXPECT_EQ(sign->cards()[0]->mark(), SignDayItem::Mark::Claimed);
    key(KeyCode::Center);
    EXPECT_FALSE(sign->flow()->pending());
    closeSign(sign);
    EXPECT_EQ(goldRows("sign add").size(), 1u);

    // The next day: the sign-in is due, day 2 is today and pays 1200.
    setNow(env_.clock().nowSeconds() + kDay);
    ASSERT_NO_FATAL_FAILURE(restartLoggedIn());
    EXPECT_TRUE(globalData->isShowSignLayer());
    sign = openSign();
    ASSERT_EQ(g_curSignDay, 2);
    EXPECT_EQ(sign->cards()[1]->mark(), SignDayItem::Mark::ClaimToday);
    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));
    ASSERT_NE(sign->successDialog(), nullptr);
    rows = goldRows("sign add");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].amount, 1200);
    EXPECT_EQ(env_.store().getInt("day_2"), SIGN_STATE_SIGNED);
    EXPECT_EQ(env_.store().getInt("curSignDay"), 2);
}

TEST_F(SignClaim, AnAnswerLostAndRetriedIsCreditedOnceWithTheSameRequestId) {
    ASSERT_NO_FATAL_FAILURE(startLoggedIn());
    auto sign = openSign();
    loseEveryClaimAnswer();
    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));
    ASSERT_TRUE(sign->flow()->offeringRetry());
    auto box = sign->flow()->retryBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLabel(DialogLayer::kMessageTag)->getString(), "签到失败，请重试");
    // Nothing saved on the device yet.
    EXPECT_EQ(env_.store().getInt("day_1", SIGN_STATE_UNSIGNED), SIGN_STATE_UNSIGNED);
    EXPECT_EQ(sign->cards()[0]->mark(), SignDayItem::Mark::ClaimToday);

    key(KeyCode::Center);  // OK: the same request again
    ASSERT_TRUE(waitFor([&] { return sign->successDialog() != nullptr; }));
    const auto rows = goldRows("sign add");
    ASSERT_EQ(rows.size(), 1u) << "credited once";
    EXPECT_EQ(rows[0].amount, 800);
    EXPECT_EQ(globalData->getPlayerGold(), rows[0].balanceAfter);
    const auto sent = faulty_.requestsTo(kCoinPath);
    ASSERT_EQ(sent.size(), static_cast<size_t>(kAttempts + 1));
    for (const auto& request : sent) {
        EXPECT_EQ(request.header("X-Request-Id"), sent[0].header("X-Request-Id"));
        EXPECT_EQ(request.body, sent[0].body);
    }
    EXPECT_EQ(rows[0].requestId, sent[0].header("X-Request-Id"));
    EXPECT_EQ(env_.store().getInt("day_1"), SIGN_STATE_SIGNED);
}

TEST_F(SignClaim, AnAnswerLostThenCancelledIsSentAgainAsItWasByTheNextCentre) {
    ASSERT_NO_FATAL_FAILURE(startLoggedIn());
    auto sign = openSign();
    loseEveryClaimAnswer();
    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));
    ASSERT_TRUE(sign->flow()->offeringRetry());
    key(KeyCode::Back);  // not now
    EXPECT_EQ(env_.store().getInt("day_1", SIGN_STATE_UNSIGNED), SIGN_STATE_UNSIGNED);
    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));  // Centre again, later
    ASSERT_NE(sign->successDialog(), nullptr);
    ASSERT_NO_FATAL_FAILURE(expectDayOneCreditedOnceUnderOneId());
}

// The game closed while the claim was out (its answers lost on the way back): the next
// start's claim of the same day goes under the same request id and is credited once.
TEST_F(SignClaim, AClaimLeftUnansweredByAQuitIsSentAgainUnderItsIdAfterTheRestart) {
    ASSERT_NO_FATAL_FAILURE(startLoggedIn());
    auto sign = openSign();
    loseEveryClaimAnswer();
    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));
    ASSERT_TRUE(sign->flow()->offeringRetry());
    sign.reset();
    setNow(env_.clock().nowSeconds() + 600);
    ASSERT_NO_FATAL_FAILURE(restartLoggedIn());
    EXPECT_EQ(env_.store().getInt("day_1", SIGN_STATE_UNSIGNED), SIGN_STATE_UNSIGNED);
    sign = openSign();
    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));
    ASSERT_NE(sign->successDialog(), nullptr);
    ASSERT_NO_FATAL_FAILURE(expectDayOneCreditedOnceUnderOneId());
    EXPECT_EQ(env_.store().getString("unansweredSignRequestId"), "") << "settled";
}

TEST_F(SignClaim, AFailureSavesNothingAndCancelLeavesTodayToClaimLater) {
    ASSERT_NO_FATAL_FAILURE(startLoggedIn());
    auto sign = openSign();
    const int goldBefore = globalData->getPlayerGold();
    faulty_.queue(kCoinPath, std::vector<Reply>(kAttempts, Reply::drop()));
    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));
    ASSERT_TRUE(sign->flow()->offeringRetry());
    key(KeyCode::Back);  // the box's Cancel
    EXPECT_FALSE(sign->flow()->pending());
    EXPECT_EQ(sign->flow()->retryBox(), nullptr);
    EXPECT_TRUE(closes.empty()) << "the sign-in stays open";
    EXPECT_EQ(globalData->getPlayerGold(), goldBefore);
    EXPECT_TRUE(goldRows("sign add").empty());
    EXPECT_FALSE(env_.store().has("day_1"));
    EXPECT_FALSE(env_.store().has("signStartDay"));
    EXPECT_EQ(sign->cards()[0]->mark(), SignDayItem::Mark::ClaimToday);

    // Centre tries again, and this time the service answers.
    ASSERT_NO_FATAL_FAILURE(claimAndWait(sign));
    ASSERT_NE(sign->successDialog(), nullptr);
    EXPECT_EQ(goldRows("sign add").size(), 1u);
}

TEST_F(SignClaim, WhileTheClaimIsOutNeitherBackNorCentreDoesAnything) {
    ASSERT_NO_FATAL_FAILURE(startLoggedIn());
    auto sign = openSign();
    // Keys arrive between frames: the claim is sent, its answer not yet read.
    env_.tapKey(KeyCode::Center);
    ASSERT_TRUE(sign->flow()->waiting());
    EXPECT_NE(sign->flow()->waitingBox(), nullptr);
    env_.tapKey(KeyCode::Back);
    env_.tapKey(KeyCode::Center);
    EXPECT_TRUE(closes.empty());
    ASSERT_TRUE(waitFor([&] { return sign->successDialog() != nullptr; }));
    EXPECT_EQ(goldRows("sign add").size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
