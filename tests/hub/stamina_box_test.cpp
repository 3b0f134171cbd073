// The stamina box and buying 20 stamina with gold, played with the remote against the real
// game service: the price by level, the two variants, the purchase and the grant (each
// applied once on the service's ledger also when its answer is lost and OK resends it),
// the refusal, the detour to the gold packages, Back, and the analytics points.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "dialogs/dialog_ok_cancel_layer.h"
#include "engine/label.h"
#include "hub/phy_not_enough_dialog.h"
#include "hub/stamina_purchase.h"
#include "hub_pieces_stage.h"
#include "model/process_state.h"

namespace velmora::hubtest {
namespace {

using hub::PhyNotEnoughDialog;
using hub::StaminaPurchase;

constexpr const char* kBuy = "/qeno/game/api/buy";
constexpr const char* kGrant = "/qeno/game/api/recharge/power";

TEST(StaminaPrice, FlatUpToLevelTenThenByLevel) {
    EXPECT_EQ(PhyNotEnoughDialog::priceForLevel(1), 1000);
    EXPECT_EQ(PhyNotEnoughDialog::priceForLevel(10), 1000);
    EXPECT_EQ(PhyNotEnoughDialog::priceForLevel(11), 1320);
    EXPECT_EQ(PhyNotEnoughDialog::priceForLevel(20), 2400);
    EXPECT_EQ(PhyNotEnoughDialog::priceForLevel(50), 6000);
}

class StaminaBox : public HubPiecesStage {
protected:
    void SetUp() override { login(); }

    // Gold from a package on the service, so the player can pay.
    void buyGoldPackage() {
        ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startAddGoldRequest(7000, "buy gold", cb); }));
    }
    // The hub's part: open the box for the profile, and what its choices do.
    std::shared_ptr<PhyNotEnoughDialog> openBox() {
        StageLayer* stage = stage_.get();
        // As the hub does: the open box closes when a request of the hub goes out.
        hooks_.send = [this, send = sender()](std::string name, RequestFlow::Send s, RequestFlow::OnAnswer a) {
            closeBox();
            return send(std::move(name), std::move(s), std::move(a));
        };
        hooks_.showGold = [stage](int gold) { stage->calls.push_back("gold " + std::to_string(gold)); };
        hooks_.closeBox = [this] { closeBox(); };
        hooks_.showTips = [stage](const std::string& text) { stage->calls.push_back("tips " + text); };
        hooks_.showAboveAll = [stage](std::shared_ptr<Node> box) { stage->addChild(box, 100); };
        box_ = PhyNotEnoughDialog::createForProfile(
            *globalData, {.onBuy = [this](int price) { StaminaPurchase::buy(hooks_, price); },
                          .onBuyGold =
                              [stage, this] {
                                  closeBox();
                                  stage->calls.push_back("gold packages");
                              },
                          .onClose = [this] { closeBox(); }});
        stage_->addChild(box_, 7, box_->identifier());
        frame();
        return box_;
    }
    void closeBox() {
        if (box_) box_->removeFromParent();
    }
    bool boxShown() const { return box_ && box_->getParent(); }
    std::string message() {
        return std::dynamic_pointer_cast<Label>(box_->box()->getChildByTag(DialogOkCancelLayer::kMessageTag))->getString();
    }

    StaminaPurchase::Hooks hooks_;
    std::shared_ptr<PhyNotEnoughDialog> box_;
};

struct LevelCase {
    int level;
    int price;
};

class BuyingAtLevel : public StaminaBox, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BuyingAtLevel, SendsTheLevelsPriceThenGrantsTwentyOnce) {
    const LevelCase c = GetParam();
    reachLevel(c.level);
    buyGoldPackage();
    const int gold = globalData->getPlayerGold();
    const int stamina = globalData->getPlayerAP();
    faulty_.clearRequests();
    openBox();
    EXPECT_TRUE(box_->goldEnough());
    EXPECT_EQ(box_->identifier(), 1009);
    EXPECT_NE(message().find("需要" + std::to_string(c.price) + "金"), std::string::npos) << message();
    key(KeyCode::Center);
    ASSERT_TRUE(settle());
    // The purchase at the price, then the grant: the body the service was sent.
    const auto buys = faulty_.requestsTo(kBuy);
    ASSERT_EQ(buys.size(), 1u);
    const auto body = nlohmann::json::parse(buys[0].body);
    EXPECT_EQ(body["gameItem"], "体力");
    EXPECT_EQ(body["price"], c.price);
    EXPECT_EQ(body["num"], 1);
    ASSERT_EQ(faulty_.requestsTo(kGrant).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(faulty_.requestsTo(kGrant)[0].body)["power"], 20);
    // The profile holds the service's balances.
    EXPECT_EQ(globalData->getPlayerGold(), gold - c.price);
    EXPECT_EQ(g_lastGoldCount, gold - c.price);
    EXPECT_EQ(globalData->getPlayerAP(), stamina + 20);
    EXPECT_FALSE(boxShown());
    ASSERT_EQ(stage_->calls.size(), 1u);
    EXPECT_EQ(stage_->calls[0], "gold " + std::to_string(gold - c.price));
    // "恭喜获得" for 2 s, and the battle does not start by itself.
    auto success = boxOn(*stage_, DialogLayer::Kind::BoughtStamina);
    ASSERT_TRUE(success);
    env_.advance(2.1);
    EXPECT_FALSE(boxOn(*stage_, DialogLayer::Kind::BoughtStamina));
    EXPECT_EQ(ledgerRows("体力", "coin").size(), 1u);
    EXPECT_EQ(ledgerRows("buy phy", "power").size(), 1u);
    EXPECT_EQ(analyticsTwoPara(), (std::vector<std::string>{"12,1", "12,2", "12,3"}));
}

INSTANTIATE_TEST_SUITE_P(TenAndEleven, BuyingAtLevel, ::testing::Values(LevelCase{10, 1000}, LevelCase{11, 1320}));

TEST_F(StaminaBox, GoldEqualToThePriceIsEnoughOneLessIsShort) {
    globalData->savePlayerGold(1000);
    openBox();
    EXPECT_TRUE(box_->goldEnough());
    closeBox();
    globalData->savePlayerGold(999);
    openBox();
    EXPECT_FALSE(box_->goldEnough());
    EXPECT_EQ(box_->identifier(), 1010);
    EXPECT_NE(message().find("您的金币不够哦"), std::string::npos);
}

TEST_F(StaminaBox, LostPurchaseAnswerResentByOkChargesOnce) {
    buyGoldPackage();
    const int gold = globalData->getPlayerGold();
    openBox();
    loseEveryAttempt(kBuy);
    key(KeyCode::Center);
    ASSERT_TRUE(pump([this] { return retryBox() != nullptr; }));
    EXPECT_EQ(faulty_.requestsTo(kGrant).size(), 0u);
    key(KeyCode::Center);  // OK on "网络异常，是否重试"
    ASSERT_TRUE(settle());
    const auto buys = faulty_.requestsTo(kBuy);
    ASSERT_EQ(buys.size(), static_cast<size_t>(kAttempts) + 1);
    for (const auto& b : buys) {
        EXPECT_EQ(b.body, buys[0].body);
        EXPECT_EQ(b.header("X-Request-Id"), buys[0].header("X-Request-Id"));
    }
    EXPECT_EQ(ledgerRows("体力", "coin").size(), 1u);
    EXPECT_EQ(ledgerRows("buy phy", "power").size(), 1u);
    EXPECT_EQ(globalData->getPlayerGold(), gold - 1000);
    EXPECT_EQ(globalData->getPlayerAP(), 60 + 20);
}

TEST_F(StaminaBox, LostGrantAnswerResendsTheGrantNotThePurchase) {
    buyGoldPackage();
    const int gold = globalData->getPlayerGold();
    openBox();
    loseEveryAttempt(kGrant);
    key(KeyCode::Center);
    ASSERT_TRUE(pump([this] { return retryBox() != nullptr; }));
    // Paid already: the gold shows, the grant is what is missing.
    EXPECT_EQ(globalData->getPlayerGold(), gold - 1000);
    key(KeyCode::Center);
    ASSERT_TRUE(settle());
    EXPECT_EQ(faulty_.requestsTo(kBuy).size(), 1u);
    EXPECT_EQ(ledgerRows("体力", "coin").size(), 1u);
    EXPECT_EQ(ledgerRows("buy phy", "power").size(), 1u);
    EXPECT_EQ(globalData->getPlayerAP(), 60 + 20);
    EXPECT_EQ(globalData->getPlayerGold(), gold - 1000);
}

TEST_F(StaminaBox, RefusedPurchaseShowsTheTipsAndGrantsNothing) {
    // The profile thinks there is gold enough; the service knows better.
    globalData->savePlayerGold(5000);
    openBox();
    key(KeyCode::Center);
    ASSERT_TRUE(settle());
    EXPECT_EQ(stage_->calls, (std::vector<std::string>{"tips You gold are not enough to buy the weapon"}));
    EXPECT_TRUE(faulty_.requestsTo(kGrant).empty());
    EXPECT_TRUE(ledgerRows("体力", "coin").empty());
}

TEST_F(StaminaBox, PurchaseRefusedForAnotherReasonShowsTipsNotARetryLoop) {
    buyGoldPackage();
    faulty_.queue(kBuy, {Reply::json(R"({"code":500,"msg":"busy"})")});
    openBox();
    key(KeyCode::Center);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(retryBox());
    EXPECT_EQ(stage_->calls, (std::vector<std::string>{"tips 购买失败，请稍后再试"}));
    EXPECT_TRUE(faulty_.requestsTo(kGrant).empty());
}

TEST_F(StaminaBox, GoldShortOkOpensTheGoldPackagesAndBackCloses) {
    openBox();  // 60 gold: short
    key(KeyCode::Down);
    key(KeyCode::Up);  // any arrow swaps the focus, twice is back on "确定"
    EXPECT_EQ(box_->box()->getFocus(), DialogOkCancelLayer::Focus::Ok);
    key(KeyCode::Center);
    EXPECT_EQ(stage_->calls, (std::vector<std::string>{"gold packages"}));
    EXPECT_FALSE(boxShown());
    EXPECT_TRUE(faulty_.requestsTo(kBuy).empty());

    openBox();
    key(KeyCode::Back);
    EXPECT_FALSE(boxShown());
    // "取消" chosen by OK closes it the same way.
    openBox();
    key(KeyCode::Right);
    key(KeyCode::Center);
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(analyticsTwoPara(), (std::vector<std::string>{"12,5", "12,5", "12,6", "12,5", "12,6"}));
    // No key went past the box to the screen below.
    EXPECT_TRUE(stage_->keysHeard.empty());
}

TEST_F(StaminaBox, BackOnTheGoldEnoughBoxSendsItsOwnPoint) {
    globalData->savePlayerGold(4000);
    openBox();
    key(KeyCode::Back);
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(analyticsTwoPara(), (std::vector<std::string>{"12,1", "12,4"}));
}

}  // namespace
}  // namespace velmora::hubtest
