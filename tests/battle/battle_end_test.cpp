// The end of a battle played as a player plays it, against the real game service: the
// result box, the reward chain under the waiting box, the settlement and the hub; the
// revive; the retry box after lost answers; leaving while an answer is on its way; the
// menus; and the practice start, which leaves the profile and the account alone.
#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_boxes.h"
#include "battle/game_exit_layer.h"
#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "battle/mweapon_sprite.h"
#include "battle/suspend_game_layer.h"
#include "battle_end_service.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/dialog_ok_cancel_layer.h"
#include "dialogs/request_flow.h"
#include "model/profile_keys.h"
#include "shell/main_scene.h"
#include "scenes/scene_flow.h"
#include "shop/gold_set_meal_item.h"
#include "shop/gold_set_meal_layer.h"

namespace velmora::battle::testing {
namespace {

GameLayer* battleOf(GameTestEnv& env) {
    auto* scene = env.runningScene<GameScene>();
    return scene ? scene->layer().get() : nullptr;
}

template <class T>
std::shared_ptr<T> boxOf(GameLayer* layer) {
    return layer ? std::dynamic_pointer_cast<T>(layer->msgBox()) : nullptr;
}

GameLayer* startBattle(ServiceRun& run, int level) {
    run.playerAt(level);
    replaceWithGameScene();
    run.env().advance(0.1);
    return battleOf(run.env());
}

// From the pause menu with sub-weapon 1 (none in stock) in focus: buy it, too little gold,
// buy gold: the packages.
std::shared_ptr<GoldSetMealLayer> packagesShortOfGold(ServiceRun& run, GameLayer* layer) {
    run.env().tapKey(KeyCode::Center);  // buy it?
    run.env().tapKey(KeyCode::Center);  // 确定: too little gold
    run.env().tapKey(KeyCode::Center);  // buy gold: the packages
    return std::dynamic_pointer_cast<GoldSetMealLayer>(layer->shownMenu());
}

// The level is decided: all alien life gone (a win) with this much gold earned.
void winWith(ServiceRun& run, double gold) {
    globalData->setCurLifePoint(0);
    globalData->setCurGold(gold);
    run.env().advance(0.35);
}

// Plays on in tenths of a second until done holds; at most `seconds` of game time.
bool playUntil(ServiceRun& run, const std::function<bool()>& done, double seconds = 5) {
    for (double t = 0; t < seconds && !done(); t += 0.1) run.env().advance(0.1);
    return done();
}

// The craft shot down: it explodes, then the level is decided.
bool downCraft(ServiceRun& run, GameLayer* layer) {
    layer->craft().underAttack(1000000);
    return playUntil(run, [&] { return layer->msgBox() != nullptr; });
}

// Downs the craft with 30 % of the alien life destroyed: the revive is offered.
std::shared_ptr<BattleBox> reviveOffer(ServiceRun& run, GameLayer* layer) {
    globalData->setCurLifePoint(globalData->getSumLifePoint() * 0.7);
    run.env().advance(0.3);
    layer->craft().underAttack(1000000);
    run.env().advance(0.2);
    auto offer = boxOf<BattleBox>(layer);
    return offer && offer->role() == BattleBox::Role::Revive ? offer : nullptr;
}

void loseFocus(ServiceRun& run) {
    InputEvent lost;
    lost.kind = InputEvent::Kind::FocusLost;
    run.env().director().handleInput(lost);
    run.env().step();
}

void shoot(ServiceRun& run, const std::string& name) {
    if (!run.env().options().drawPixels) return;
    ASSERT_TRUE(run.env().saveScreenshot(name));
}

TEST(BattleEnd, AWinAtLevel7With1234GoldIsOnePassRowOneStaminaRowAndLevel8) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 7);
    ASSERT_NE(layer, nullptr);
    winWith(run, 1234);
    auto result = boxOf<BattleBox>(layer);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->role(), BattleBox::Role::Result);
    EXPECT_EQ(result->getLabel(DialogLayer::kMessageTag)->getString(), "恭喜你赢了！");
    shoot(run, "battle_end_result_win");
    run.env().tapKey(KeyCode::Center);
    ASSERT_TRUE(run.until([&] {
        auto box = boxOf<BattleBox>(layer);
        return box && box->role() == BattleBox::Role::Settlement;
    }));
    EXPECT_EQ(boxOf<BattleBox>(layer)->getLabel(DialogLayer::kTitleTag)->getString(), "闯关成功");
    shoot(run, "battle_end_settlement_win");
    run.env().advance(2.1);
    EXPECT_NE(run.env().runningScene<MainScene>(), nullptr);

    const auto gold = run.battleRows("coin");
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].remark, "game pass");
    EXPECT_EQ(gold[0].amount, 1234);
    const auto stamina = run.battleRows("power");
    ASSERT_EQ(stamina.size(), 1u);
    EXPECT_EQ(stamina[0].amount, 5);
    const auto level = run.ledger("level");
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(level.back().balanceAfter, 8);
    // The profile holds the service's balances.
    EXPECT_EQ(globalData->getPlayerGold(), gold[0].balanceAfter);
    EXPECT_EQ(globalData->getPlayerAP(), stamina[0].balanceAfter);
}

TEST(BattleEnd, ALossAbove80PercentOffersNoReviveAndIsOneFailRow) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 3);
    ASSERT_NE(layer, nullptr);
    globalData->setCurGold(40);
    ASSERT_TRUE(downCraft(run, layer));
    auto result = boxOf<BattleBox>(layer);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->role(), BattleBox::Role::Result);
    EXPECT_EQ(result->getLabel(DialogLayer::kMessageTag)->getString(), "抱歉，差100%就赢了！");
    shoot(run, "battle_end_result_loss");
    run.env().tapKey(KeyCode::Back);
    ASSERT_TRUE(run.until([&] {
        auto box = boxOf<BattleBox>(layer);
        return box && box->role() == BattleBox::Role::Settlement;
    }));
    EXPECT_EQ(boxOf<BattleBox>(layer)->getLabel(DialogLayer::kTitleTag)->getString(), "闯关失败");
    shoot(run, "battle_end_settlement_loss");
    const auto gold = run.battleRows("coin");
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].remark, "game fail");
    EXPECT_EQ(gold[0].amount, 40);
    EXPECT_TRUE(run.battleRows("power").empty());
}

TEST(BattleEnd, ARevivePlayedIsOnePurchaseRowAndTheCraftFliesOnShielded) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 6);
    ASSERT_NE(layer, nullptr);
    HttpResult paid = run.call([](HttpRequest& r, HttpCallback cb) { r.startAddGoldRequest(7000, "buy gold", cb); });
    ASSERT_TRUE(paid.data);
    globalData->savePlayerGold(*paid.data);
    auto offer = reviveOffer(run, layer);
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->getLabel(BattleBox::kPriceTag), nullptr);
    EXPECT_EQ(offer->getLabel(BattleBox::kPriceTag)->getString(), "   300");
    shoot(run, "battle_end_revive_offer");
    run.env().tapKey(KeyCode::Center);
    EXPECT_EQ(layer->msgBox(), nullptr);  // the waiting box took the offer's place
    EXPECT_NE(layer->requests().waitingBox(), nullptr);
    ASSERT_TRUE(run.until([&] { return !layer->requests().pending(); }));
    run.env().advance(0.1);
    EXPECT_FALSE(layer->craft().isResume());
    EXPECT_TRUE(layer->craft().hasShield());
    const auto bought = run.battleRows("coin");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].amount, -300);
    EXPECT_EQ(globalData->getPlayerGold(), bought[0].balanceAfter);
}

TEST(BattleEnd, ReviveShortOfGoldGoesThroughThePackagesToAFreshOffer) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 6);  // 300 gold; the player has 60
    ASSERT_NE(layer, nullptr);
    auto offer = reviveOffer(run, layer);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLabel(DialogLayer::kMessageTag)->getString(), "复活金币不足，是否购买金币？");
    EXPECT_EQ(offer->getLabel(BattleBox::kPriceTag), nullptr);
    shoot(run, "battle_end_revive_short");
    run.env().tapKey(KeyCode::Center);
    auto packages = std::dynamic_pointer_cast<GoldSetMealLayer>(layer->shownMenu());
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->source(), 4);
    EXPECT_EQ(layer->msgBox(), nullptr);  // the countdown went with the offer
    run.env().tapKey(KeyCode::Center);    // the first package, credited off the host
    ASSERT_TRUE(run.until([&] { return boxOf<BattleBox>(layer) != nullptr; }));
    EXPECT_EQ(layer->shownMenu(), nullptr);
    auto fresh = boxOf<BattleBox>(layer);
    EXPECT_EQ(fresh->role(), BattleBox::Role::Revive);
    EXPECT_NE(fresh, offer);
    EXPECT_FLOAT_EQ(fresh->ringPercent(), 100);
    EXPECT_EQ(fresh->getLabel(DialogLayer::kMessageTag)->getString(), "真幸运，您有一次复活机会");
    EXPECT_EQ(globalData->getPlayerGold(), 60 + 7000);
    EXPECT_EQ(run.battleRows("coin").size(), 0u);  // the credit is "buy gold", no purchase yet
}

TEST(BattleEnd, BackFromThePackagesShortOfGoldGivesUpToTheLossResult) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 6);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(reviveOffer(run, layer), nullptr);
    run.env().tapKey(KeyCode::Center);
    ASSERT_NE(std::dynamic_pointer_cast<GoldSetMealLayer>(layer->shownMenu()), nullptr);
    run.env().tapKey(KeyCode::Back);
    EXPECT_EQ(layer->shownMenu(), nullptr);
    auto result = boxOf<BattleBox>(layer);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->role(), BattleBox::Role::Result);
    EXPECT_EQ(result->getLabel(DialogLayer::kMessageTag)->getString(),
              "抱歉，差" + std::to_string(layer->loop().shownProcess()) + "%就赢了！");
}

// The offer trusts the profile's gold; the service decides. A refusal ends the battle.
TEST(BattleEnd, ARevivePurchaseTheServiceRefusesIsALoss) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 6);
    ASSERT_NE(layer, nullptr);
    globalData->savePlayerGold(5000);  // the service holds 60
    globalData->setCurGold(25);
    ASSERT_NE(reviveOffer(run, layer), nullptr);
    run.env().tapKey(KeyCode::Center);
    ASSERT_TRUE(run.until([&] { return !layer->requests().pending(); }));
    auto result = boxOf<BattleBox>(layer);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->role(), BattleBox::Role::Result);
    EXPECT_EQ(result->getLabel(DialogLayer::kMessageTag)->getString(), "您的金币不足，游戏失败！");
    EXPECT_TRUE(layer->craft().isResume());
    EXPECT_TRUE(run.battleRows("coin").empty());
    run.env().tapKey(KeyCode::Center);
    ASSERT_TRUE(run.until([&] {
        auto box = boxOf<BattleBox>(layer);
        return box && box->role() == BattleBox::Role::Settlement;
    }));
    ASSERT_EQ(run.battleRows("coin").size(), 1u);
    EXPECT_EQ(run.battleRows("coin")[0].remark, "game fail");
    EXPECT_EQ(run.battleRows("coin")[0].amount, 25);
    EXPECT_EQ(globalData->getPlayerGold(), 60 + 25);  // the service's figure, not the profile's 5000
}

TEST(BattleEnd, LostAnswersOfferTheRetryBoxAndOkCompletesTheSameRequestOnce) {
    ServiceRun run(true, true);
    GameLayer* layer = startBattle(run, 4);
    ASSERT_NE(layer, nullptr);
    // The first attempt and all five retries reach the service; every answer is lost.
    run.front().loseAnswers("/qeno/game/api/recharge/coin", 1 + HTTP_MAX_RETRY_COUNT);
    globalData->setCurGold(30);
    ASSERT_TRUE(downCraft(run, layer));
    run.env().tapKey(KeyCode::Center);
    ASSERT_TRUE(run.until([&] { return layer->requests().retryBox() != nullptr; }));
    EXPECT_EQ(layer->requests().retryBox()->getLabel(DialogLayer::kMessageTag)->getString(), "网络错误，是否重试");
    EXPECT_EQ(layer->requests().pendingName(), "add coin");
    shoot(run, "battle_end_retry_box");
    run.env().tapKey(KeyCode::Center);  // OK
    ASSERT_TRUE(run.until([&] {
        auto box = boxOf<BattleBox>(layer);
        return box && box->role() == BattleBox::Role::Settlement;
    }));
    const auto ids = run.front().idsTo("/qeno/game/api/recharge/coin");
    ASSERT_EQ(ids.size(), 2u + HTTP_MAX_RETRY_COUNT);
    for (const auto& id : ids) EXPECT_EQ(id, ids.front());
    EXPECT_FALSE(ids.front().empty());
    EXPECT_EQ(run.battleRows("coin").size(), 1u);  // applied once
}

TEST(BattleEnd, LeavingUnderTheWaitingBoxKeepsTheConfirmedBalanceAndTouchesNoGoneScreen) {
    ServiceRun run(true);
    GameLayer* layer = startBattle(run, 5);
    ASSERT_NE(layer, nullptr);
    run.front().delayAnswers("/qeno/game/api/recharge/coin", 300);
    winWith(run, 500);
    run.env().tapKey(KeyCode::Center);
    ASSERT_NE(layer->requests().waitingBox(), nullptr);
    run.env().tapKey(KeyCode::Back);  // the leave menu, above the waiting box
    ASSERT_NE(std::dynamic_pointer_cast<GameExitLayer>(layer->shownMenu()), nullptr);
    run.env().tapKey(KeyCode::Up);  // to "返回首页"
    run.env().tapKey(KeyCode::Center);
    run.env().advance(0.1);
    ASSERT_NE(run.env().runningScene<MainScene>(), nullptr);
    ASSERT_TRUE(run.until([&] { return !run.battleRows("coin").empty(); }));
    const auto gold = run.battleRows("coin");
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_TRUE(run.until([&] { return globalData->getPlayerGold() == gold[0].balanceAfter; }))
        << globalData->getPlayerGold() << " != " << gold[0].balanceAfter;
    EXPECT_TRUE(run.battleRows("power").empty());  // the chain stopped with the battle
}

// The pause menu's focus frame stands where its corners are placed and goes round its
// sub-weapon (the real pictures): the frame and the picture share a centre, and the
// picture fits inside.
TEST(BattleEnd, PauseMenuFocusFramesSurroundTheirSubWeapons) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 3);
    ASSERT_NE(layer, nullptr);
    run.env().tapKey(KeyCode::Center);
    auto menu = std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu());
    ASSERT_NE(menu, nullptr);
    for (int kind = 1; kind <= SuspendGameLayer::kWeapons; ++kind) {
        SCOPED_TRACE(kind);
        menu->setSelected(kind);
        const Rect frame = menu->weaponFrame(kind)->boundingBox();
        const Rect weapon = menu->weapon(kind)->boundingBox();
        ASSERT_GT(frame.size.width, 0);
        EXPECT_NEAR(frame.getMidX(), weapon.getMidX(), 2);
        EXPECT_NEAR(frame.getMidY(), weapon.getMidY(), 2);
        EXPECT_TRUE(frame.containsPoint(Vec2(weapon.getMinX(), weapon.getMinY())) &&
                    frame.containsPoint(Vec2(weapon.getMaxX(), weapon.getMaxY())));
    }
}

TEST(BattleEnd, MenusByKeysPauseMenuGreysEmptyStockAndEquipsWithTheStockUpload) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 3);
    ASSERT_NE(layer, nullptr);
    globalData->saveWeaponCountByKind(SK_WEAPON02, 1);
    run.env().tapKey(KeyCode::Center);
    auto menu = std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(globalData->getGameSceneSlowState());
    EXPECT_EQ(menu->weapon(SK_WEAPON01)->getColor(), SuspendGameLayer::kGreyed);
    EXPECT_NE(menu->weapon(SK_WEAPON02)->getColor(), SuspendGameLayer::kGreyed);
    run.env().tapKey(KeyCode::Left);  // nothing from the plate
    EXPECT_EQ(menu->focus(), SuspendGameLayer::kPlate);
    run.env().tapKey(KeyCode::Right);
    run.env().tapKey(KeyCode::Left);  // 1 -> 3
    EXPECT_EQ(menu->focus(), 3);
    run.env().tapKey(KeyCode::Right);
    run.env().tapKey(KeyCode::Right);
    shoot(run, "battle_end_pause_menu");
    run.env().tapKey(KeyCode::Center);  // equip sub-weapon 2
    ASSERT_TRUE(run.until([&] { return layer->shownMenu() == nullptr; }));
    EXPECT_EQ(globalData->getWeaponCountByKind(SK_WEAPON02), 0);
    EXPECT_FALSE(globalData->getGameSceneSlowState());

    run.env().tapKey(KeyCode::Back);
    auto leave = std::dynamic_pointer_cast<GameExitLayer>(layer->shownMenu());
    ASSERT_NE(leave, nullptr);
    run.env().tapKey(KeyCode::Up);
    EXPECT_EQ(leave->focus(), GameExitLayer::kHome);
    run.env().tapKey(KeyCode::Down);
    EXPECT_EQ(leave->focus(), GameExitLayer::kStay);
    shoot(run, "battle_end_leave_menu");
    run.env().tapKey(KeyCode::Back);  // resumes, never leaves
    EXPECT_EQ(layer->shownMenu(), nullptr);
    EXPECT_FALSE(globalData->getGameSceneSlowState());
    EXPECT_EQ(battleOf(run.env()), layer);

    // A lifted finger holds the battle; the keyboard player resumes it from the pause menu.
    run.env().touchDown(900, 400);
    run.env().touchUp(900, 400);
    run.env().advance(0.3);
    EXPECT_TRUE(globalData->getGameSceneSlowState());
    run.env().tapKey(KeyCode::Center);
    run.env().tapKey(KeyCode::Center);  // the plate
    EXPECT_FALSE(globalData->getGameSceneSlowState());

    // The window loses the focus: the pause menu, as centre would open it.
    loseFocus(run);
    EXPECT_NE(std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu()), nullptr);
    EXPECT_TRUE(globalData->getGameSceneSlowState());
    run.env().advance(1);
    EXPECT_TRUE(globalData->getGameSceneSlowState());  // nothing resumes by itself
}

// The music stops on every focus loss; only a battle in play opens the pause menu, and
// nothing comes back until the player acts.
TEST(BattleEnd, FocusLossUnderAMenuOrInADecidedBattleStopsTheMusicAndChangesNothingElse) {
    ServiceRun run(false, false);
    GameLayer* layer = startBattle(run, 3);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(run.env().audio().musicPlaying());

    run.env().tapKey(KeyCode::Back);
    auto leave = std::dynamic_pointer_cast<GameExitLayer>(layer->shownMenu());
    ASSERT_NE(leave, nullptr);
    loseFocus(run);
    EXPECT_FALSE(run.env().audio().musicPlaying());
    EXPECT_EQ(layer->shownMenu(), leave);  // the leave menu stays, no pause menu over it
    run.env().advance(1);
    EXPECT_FALSE(run.env().audio().musicPlaying());
    EXPECT_TRUE(globalData->getGameSceneSlowState());
    run.env().tapKey(KeyCode::Back);  // resume
    EXPECT_EQ(layer->shownMenu(), nullptr);
    EXPECT_TRUE(run.env().audio().musicPlaying());

    winWith(run, 200);
    auto result = boxOf<BattleBox>(layer);
    ASSERT_NE(result, nullptr);
    loseFocus(run);
    EXPECT_FALSE(run.env().audio().musicPlaying());
    EXPECT_EQ(layer->shownMenu(), nullptr);
    run.env().advance(1);
    EXPECT_EQ(boxOf<BattleBox>(layer), result);  // still waiting for the player
    EXPECT_FALSE(run.env().audio().musicPlaying());
    run.env().tapKey(KeyCode::Center);
    ASSERT_TRUE(run.until([&] {
        auto box = boxOf<BattleBox>(layer);
        return box && box->role() == BattleBox::Role::Settlement;
    }));
    loseFocus(run);
    EXPECT_EQ(layer->shownMenu(), nullptr);
    run.env().advance(2.1);
    ASSERT_NE(run.env().runningScene<MainScene>(), nullptr);
    EXPECT_TRUE(run.env().audio().musicPlaying());  // back with the hub
}

TEST(BattleEnd, GreyedSubWeaponShortOfGoldLeadsToThePackagesAndBackToThePauseMenu) {
    ServiceRun run(false, true);
    GameLayer* layer = startBattle(run, 3);
    ASSERT_NE(layer, nullptr);
    run.env().tapKey(KeyCode::Center);
    run.env().tapKey(KeyCode::Right);  // sub-weapon 1, none in stock
    run.env().tapKey(KeyCode::Center);
    ASSERT_NE(std::dynamic_pointer_cast<DialogOkCancelLayer>(layer->shownMenu()), nullptr);
    run.env().tapKey(KeyCode::Center);  // 确定: 600 gold, the player has 60
    run.env().tapKey(KeyCode::Center);  // buy gold: the packages
    auto packages = std::dynamic_pointer_cast<GoldSetMealLayer>(layer->shownMenu());
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->source(), 2);
    run.env().tapKey(KeyCode::Left);  // wraps to the third
    EXPECT_EQ(packages->focusIndex(), 2);
    shoot(run, "battle_end_packages");
    run.env().tapKey(KeyCode::Center);  // off the host: credited through the service
    ASSERT_TRUE(run.until([&] {
        return std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu()) != nullptr;
    }));
    EXPECT_EQ(std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu())->focus(), 1);
    EXPECT_EQ(globalData->getPlayerGold(), 60 + 28888);
}

// A package paid for whose credit answer was lost: the retry box offers to send it again;
// declined, the gold stays owed, and the next centre sends the same credit (no new
// payment), which the service counts once.
TEST(BattleEnd, APackageCreditWhoseAnswerWasLostIsCountedOnceWhenSentAgain) {
    ServiceRun run(true, true);
    GameLayer* layer = startBattle(run, 3);
    ASSERT_NE(layer, nullptr);
    run.env().tapKey(KeyCode::Center);
    run.env().tapKey(KeyCode::Right);  // sub-weapon 1, none in stock
    auto packages = packagesShortOfGold(run, layer);
    ASSERT_NE(packages, nullptr);
    const std::string path = "/qeno/game/api/recharge/coin";
    run.front().loseAnswers(path, 1 + HTTP_MAX_RETRY_COUNT);
    run.env().tapKey(KeyCode::Right);   // the second package, 15000
    run.env().tapKey(KeyCode::Center);  // off the host: paid at once, the credit goes out
    ASSERT_TRUE(run.until([&] { return packages->credits().offeringRetry(); }));
    auto retry = packages->credits().retryBox();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->getLabel(DialogLayer::kMessageTag)->getString(), "支付失败，请重试");
    shoot(run, "battle_end_packages_credit_retry");
    run.env().tapKey(KeyCode::Back);  // not now
    EXPECT_EQ(layer->shownMenu(), packages);
    EXPECT_EQ(globalData->getPlayerGold(), 60);  // nothing confirmed yet
    run.env().tapKey(KeyCode::Left);    // the focus moves, but the owed package is the second
    run.env().tapKey(KeyCode::Center);  // the same credit again
    EXPECT_EQ(packages->focusIndex(), 1);
    ASSERT_TRUE(run.until([&] {
        return std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu()) != nullptr;
    }));
    EXPECT_EQ(globalData->getPlayerGold(), 60 + 15000);
    const auto ids = run.front().idsTo(path);
    ASSERT_EQ(ids.size(), 2u + HTTP_MAX_RETRY_COUNT);
    for (const auto& id : ids) EXPECT_EQ(id, ids.front());
    int credits = 0;
    for (const auto& row : run.ledger("coin")) credits += row.remark == "buy gold";
    EXPECT_EQ(credits, 1);
}

// Declined and then left with Back, a paid package's credit is not lost: the profile keeps
// it under its request id, and the packages screen, opened again (as after a restart, it
// reads the profile), sends that same credit before any new payment.
TEST(BattleEnd, APaidPackageWhoseCreditWasLostStaysOwedAfterBackAndIsCreditedOnceLater) {
    ServiceRun run(true, true);
    GameLayer* layer = startBattle(run, 3);
    ASSERT_NE(layer, nullptr);
    run.env().tapKey(KeyCode::Center);
    run.env().tapKey(KeyCode::Right);  // sub-weapon 1, none in stock
    auto packages = packagesShortOfGold(run, layer);
    ASSERT_NE(packages, nullptr);
    const std::string path = "/qeno/game/api/recharge/coin";
    run.front().loseAnswers(path, 1 + HTTP_MAX_RETRY_COUNT);
    run.env().tapKey(KeyCode::Right);   // the second package, 15000
    run.env().tapKey(KeyCode::Center);  // off the host: paid at once, the credit goes out
    ASSERT_TRUE(run.until([&] { return packages->credits().offeringRetry(); }));
    run.env().tapKey(KeyCode::Back);  // not now
    run.env().tapKey(KeyCode::Back);  // and away from the packages
    ASSERT_NE(std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu()), nullptr);
    const auto ids = run.front().idsTo(path);
    ASSERT_FALSE(ids.empty());
    KeyValueStore& store = run.env().store();
    EXPECT_EQ(store.getInt(profile_keys::kOwedPackageGold, 0), 15000);
    EXPECT_EQ(store.getString(profile_keys::kOwedPackageRequestId), ids.front());
    EXPECT_EQ(globalData->getPlayerGold(), 60);

    packages = packagesShortOfGold(run, layer);
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->focusIndex(), 1);  // opens on the owed package
    shoot(run, "battle_end_packages_owed");
    run.env().tapKey(KeyCode::Left);       // the focus moves, but the owed credit goes first
    run.env().tapKey(KeyCode::Center);
    ASSERT_TRUE(run.until([&] {
        return std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu()) != nullptr;
    }));
    EXPECT_EQ(globalData->getPlayerGold(), 60 + 15000);
    const auto all = run.front().idsTo(path);
    ASSERT_EQ(all.size(), ids.size() + 1);
    for (const auto& id : all) EXPECT_EQ(id, ids.front());
    int credits = 0;
    for (const auto& row : run.ledger("coin")) credits += row.remark == "buy gold";
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(store.getInt(profile_keys::kOwedPackageGold, 0), 0);
    EXPECT_EQ(store.getString(profile_keys::kOwedPackageRequestId), "");
}

TEST(BattleEnd, APracticeWinChangesNeitherTheStoredProfileNorTheAccount) {
    GameTestEnv::Options options;
    options.launch.battleLevel = 1;
    options.onHost = false;
    options.embeddedServer = true;
    GameTestEnv env(options);
    env.store().setBool("isFirstIn", false);
    env.start();
    env.advance(0.2);
    GameLayer* layer = battleOf(env);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->isPractice());
    // The player's own profile has reached level 30.
    env.store().setInt(profile_keys::kCurLevel, 30);
    globalData->setCurLifePoint(0);
    env.advance(0.35);
    ASSERT_NE(boxOf<BattleBox>(layer), nullptr);
    env.tapKey(KeyCode::Center);
    env.advance(0.1);
    EXPECT_EQ(boxOf<BattleBox>(layer)->role(), BattleBox::Role::Settlement);
    // Checked as the hub takes over: from then on its own log-in brings the service's level
    // into the profile, in whatever tick its answer happens to arrive.
    for (double t = 0; t < 2.5 && !env.runningScene<MainScene>(); t += GameTestEnv::kTick) env.step();
    ASSERT_NE(env.runningScene<MainScene>(), nullptr);
    EXPECT_EQ(env.store().getInt(profile_keys::kCurLevel, 0), 30);
}

}  // namespace
}  // namespace velmora::battle::testing
