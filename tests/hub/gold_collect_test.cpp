// Collecting the accrued gold as a player would: the panel gathers, OK opens "领取金币", its
// button (or centre, or Back) collects; the service credits the amount once with the
// remark "auto add" also when the answer is lost and OK on the network-error box resends
// it; only the service's answer empties the panel, and a failure keeps the amount.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "dialogs/dialog_layer.h"
#include "hub/accrued_gold_collect.h"
#include "hub/auto_add_gold_node.h"
#include "hub_pieces_stage.h"
#include "model/process_state.h"

namespace velmora::hubtest {
namespace {

using hub::AccruedGoldCollect;
using hub::AutoAddGoldNode;

constexpr const char* kAddGold = "/qeno/game/api/recharge/coin";

class GoldCollect : public HubPiecesStage {
protected:
    void SetUp() override {
        login();
        g_goldAddTime = env_.clock().nowSeconds();
        g_goldGotCount = 0;
        globalData->savePlayerData();
        panel_ = AutoAddGoldNode::create();
        stage_->addChild(panel_, 5);
    }
    // The hub's OK on the focused panel: the amount of now, in the collect dialog.
    void openCollectDialog() {
        amount_ = static_cast<int>(g_goldGotCount);
        hooks_.send = [this, send = sender()](std::string name, RequestFlow::Send s, RequestFlow::OnAnswer a) {
            if (dialog_) dialog_->removeFromParent();  // the hub closes the open child first
            return send(std::move(name), std::move(s), std::move(a));
        };
        StageLayer* stage = stage_.get();
        hooks_.showGold = [stage](int gold) { stage->calls.push_back("gold " + std::to_string(gold)); };
        dialog_ = AccruedGoldCollect::createDialog(amount_, [this] { AccruedGoldCollect::startGetAutoAddGold(hooks_, amount_); });
        stage_->addChild(dialog_, 7);
        frame();
    }

    std::shared_ptr<AutoAddGoldNode> panel_;
    std::shared_ptr<DialogLayer> dialog_;
    AccruedGoldCollect::Hooks hooks_;
    int amount_ = 0;
};

TEST_F(GoldCollect, WaitCollectAndTheServiceCreditsAutoAddOnce) {
    env_.advance(31);  // one step at once, then six: 7 gold at level 1
    ASSERT_EQ(g_goldGotCount, 7);
    const int goldBefore = globalData->getPlayerGold();
    openCollectDialog();
    EXPECT_EQ(dialog_->kind(), DialogLayer::Kind::AutoGold);
    key(KeyCode::Center);
    ASSERT_TRUE(settle());
    const auto rows = ledgerRows("auto add", "coin");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].amount, 7);
    EXPECT_EQ(rows[0].balanceAfter, goldBefore + 7);
    EXPECT_EQ(globalData->getPlayerGold(), goldBefore + 7);
    EXPECT_EQ(env_.store().getInt("Gold"), goldBefore + 7);
    EXPECT_EQ(g_lastGoldCount, goldBefore);
    EXPECT_EQ(stage_->calls, (std::vector<std::string>{"gold " + std::to_string(goldBefore + 7)}));
    // The panel starts again from nothing at the moment of success, and that is stored.
    EXPECT_LE(g_goldGotCount, 1);
    EXPECT_EQ(env_.store().getInt("g_goldGotCount"), g_goldGotCount);
    EXPECT_FALSE(dialog_->getParent());
}

TEST_F(GoldCollect, LostAnswerResentByOkCreditsOnceAndFailureKeepsTheAmount) {
    env_.advance(20);
    const int64_t gathered = g_goldGotCount;
    const int goldBefore = globalData->getPlayerGold();
    openCollectDialog();
    loseEveryAttempt(kAddGold);
    key(KeyCode::Back);  // Back collects too
    ASSERT_TRUE(pump([this] { return retryBox() != nullptr; }));
    // Not confirmed: the amount is still there to be collected.
    EXPECT_GE(g_goldGotCount, gathered);
    key(KeyCode::Center);
    ASSERT_TRUE(settle());
    const auto sent = faulty_.requestsTo(kAddGold);
    ASSERT_EQ(sent.size(), static_cast<size_t>(kAttempts) + 1);
    for (const auto& r : sent) EXPECT_EQ(r.header("X-Request-Id"), sent[0].header("X-Request-Id"));
    ASSERT_EQ(ledgerRows("auto add", "coin").size(), 1u);
    EXPECT_EQ(ledgerRows("auto add", "coin")[0].amount, gathered);
    EXPECT_EQ(globalData->getPlayerGold(), goldBefore + gathered);
    EXPECT_LE(g_goldGotCount, 1);
}

TEST_F(GoldCollect, NothingGatheredStillOpensByKeyAndCollectsZero) {
    panel_->removeFromParent();
    g_goldGotCount = 0;
    const int goldBefore = globalData->getPlayerGold();
    openCollectDialog();
    EXPECT_EQ(dialog_->kind(), DialogLayer::Kind::AutoGold);
    key(KeyCode::Center);
    ASSERT_TRUE(settle());
    // Sent and answered; a change of nothing books no row.
    ASSERT_EQ(faulty_.requestsTo(kAddGold).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(faulty_.requestsTo(kAddGold)[0].body)["price"], 0);
    EXPECT_TRUE(ledgerRows("auto add", "coin").empty());
    EXPECT_EQ(globalData->getPlayerGold(), goldBefore);
    EXPECT_FALSE(dialog_->getParent());
}

}  // namespace
}  // namespace velmora::hubtest
