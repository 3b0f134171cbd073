#include "server/wallet_api.h"

#include <algorithm>
#include <string>

#include "server/account_store.h"
#include "server/api_answers.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_router.h"
#include "server/authenticator.h"
#include "server/economy_rules.h"
#include "server/game_rules.h"
#include "server/json_body.h"
#include "server/server_clock.h"
#include "server/server_config.h"

namespace velmora::server {
namespace {

// Remarks the game sends with gold and stamina, and the names the ledger gives the others.
constexpr const char* kGamePass = "game pass";
constexpr const char* kGameFail = "game fail";
constexpr const char* kAutoAdd = "auto add";
constexpr const char* kSignAdd = "sign add";
constexpr const char* kBuyGold = "buy gold";
constexpr const char* kBuyPhy = "buy phy";
constexpr const char* kGameStart = "game start";
constexpr const char* kPassSave = "pass save";
constexpr const char* kLootSave = "loot save";

// What a path makes of its request's own fields: the remark of its ledger rows and the
// rule that changes the account.
struct PreparedChange {
    std::string remark;
    AccountRule rule;
};

using Preparer = PreparedChange (*)(const ApiRequest& request, ServiceContext& context);

// The token is checked with the change's first statement. The request's own fields are
// checked before it: when one is wrong, a caller who is not logged in still hears 401,
// as it would had the token been looked at first, and only that path pays a look-up of
// its own.
ApiAnswer signedInChange(const ApiRequest& request, ServiceContext& context, Preparer prepare) {
    Credentials who = Authenticator::read(request.fields());
    PreparedChange change;
    try {
        change = prepare(request, context);
    } catch (const ApiError&) {
        Authenticator::check(request.fields(), context.store);
        throw;
    }
    ChangeRequest changing{who.uid, request.path(), std::move(change.remark), request.requestId(),
                           context.clock.nowMillis(), std::move(who.token)};
    return context.store.change(changing, change.rule);
}

RuleOutcome applied(nlohmann::json data) { return RuleOutcome{true, ApiAnswers::ok(std::move(data))}; }

RuleOutcome refused(int code, const std::string& message) {
    return RuleOutcome{false, ApiAnswers::outcome(code, message)};
}

[[noreturn]] void implausible(const std::string& message) { throw ApiError(ApiError::kRefused, message); }

PreparedChange buy(const ApiRequest& request, ServiceContext&) {
    JsonBody body(request.body());
    std::string item = body.text("gameItem");
    int64_t price = body.whole("price", 0, GameRules::kMaxAmount);
    // The game buys one piece at a time; the price it sends is the price of that piece.
    body.whole("num", 1, 1);
    if (!GameRules::itemPrice(item, GameRules::kMinLevel)) throw ApiError(ApiError::kBadRequest, "unknown gameItem");
    auto rule = [=](AccountState& state) {
        int64_t expected = *GameRules::itemPrice(item, state.level);
        if (price != expected) {
            implausible("price " + std::to_string(price) + " is not the price of " + item + " at level " +
                        std::to_string(GameRules::effectiveLevel(state.level)) + " (" + std::to_string(expected) + ")");
        }
        if (state.coin < price) return refused(ApiAnswers::kCodeShort, "not enough gold");
        state.coin -= price;
        if (int kind = GameRules::lootKindOf(item); kind != 0) {
            if (state.loot[kind - 1] >= GameRules::kMaxLootStock) implausible("stock is full");
            state.loot[kind - 1] += 1;
        } else if (GameRules::isStaminaItem(item)) {
            state.powerCredits += 1;  // granted by recharge/power "buy phy"
        }
        return applied(state.coin);
    };
    return PreparedChange{item, rule};
}

PreparedChange rechargeCoin(const ApiRequest& request, ServiceContext& context) {
    JsonBody body(request.body());
    int64_t amount = body.whole("price", 0, GameRules::kMaxAmount);
    std::string remark = body.text("remark");
    bool battle = remark == kGamePass || remark == kGameFail;
    if (!battle && remark != kAutoAdd && remark != kSignAdd && remark != kBuyGold) {
        throw ApiError(ApiError::kBadRequest, "unknown remark");
    }
    if (remark == kSignAdd && !GameRules::isSignInAmount(amount)) implausible("not a sign-in amount");
    if (remark == kBuyGold && !GameRules::isGoldPackage(amount)) implausible("not a gold package");
    // The host's payment leaves no receipt that reaches the service.
    if (remark == kBuyGold && !context.config.acceptUnverifiedPayments) {
        implausible("this service does not accept payments it cannot verify");
    }
    auto rule = [=, &context](AccountState& state) {
        // Read while the account is held, so collections of one account see time in order.
        int64_t now = context.clock.nowMillis();
        int64_t credited = amount;
        if (battle) {
            if (amount > GameRules::battleGoldLimit(state.level)) implausible("more gold than a battle at this level pays");
            if ((state.battleFlags & BattleFlags::kPlaying) == 0) implausible("no battle is waiting for its reward");
            state.battleFlags &= ~BattleFlags::kPlaying;
            if (remark == kGamePass) state.battleFlags |= BattleFlags::kWinPowerDue | BattleFlags::kWinLevelDue;
        } else if (remark == kAutoAdd) {
            if (amount > GameRules::accrualCollectLimit(state.level)) implausible("more gold than accrues at this level");
            // The panel's figure is the device's; what has accrued is the service's, so a
            // claim beyond it is credited up to what the time since the last collection gives.
            credited = std::min(amount, EconomyRules::accrualAllowance(state.level, state.collectTimeMs, now));
            state.collectTimeMs = now;
        } else if (remark == kSignAdd) {
            if (!EconomyRules::signInAllowed(state.signInTimesMs, now)) implausible("no sign-in day is due yet");
            EconomyRules::recordSignIn(state.signInTimesMs, now);
        }
        state.coin += credited;
        return applied(state.coin);
    };
    return PreparedChange{remark, rule};
}

PreparedChange subPower(const ApiRequest& request, ServiceContext&) {
    // The game always sends the cost of one game as the body.
    JsonBody::checkWholeText(request.body(), GameRules::kGameCost);
    auto rule = [=](AccountState& state) {
        if (state.power < GameRules::kGameCost) return refused(ApiAnswers::kCodeShort, "not enough power");
        state.power -= GameRules::kGameCost;
        // One spend opens one battle for one reward; a battle left unrewarded stays open
        // (a restart from the leave menu plays it again without a spend).
        state.battleFlags |= BattleFlags::kPlaying;
        return applied(state.power);
    };
    return PreparedChange{kGameStart, rule};
}

PreparedChange rechargePower(const ApiRequest& request, ServiceContext&) {
    JsonBody body(request.body());
    int64_t amount = body.whole("power", 0, GameRules::kMaxAmount);
    std::string remark = body.text("remark");
    if (remark != kGamePass && remark != kBuyPhy) throw ApiError(ApiError::kBadRequest, "unknown remark");
    if (remark == kGamePass && amount != GameRules::kGamePassPower) implausible("a won game grants 5 power");
    if (remark == kBuyPhy && amount != GameRules::kBoughtPower) implausible("a bought refill grants 20 power");
    auto rule = [=](AccountState& state) {
        if (remark == kBuyPhy) {
            if (state.powerCredits < 1) implausible("no paid power purchase is waiting");
            state.powerCredits -= 1;
        } else {
            if ((state.battleFlags & BattleFlags::kWinPowerDue) == 0) implausible("no won battle is waiting for its bonus");
            state.battleFlags &= ~BattleFlags::kWinPowerDue;
        }
        state.power += amount;
        return applied(state.power);
    };
    return PreparedChange{remark, rule};
}

PreparedChange passSave(const ApiRequest& request, ServiceContext&) {
    int64_t level = request.fields().whole("num", GameRules::kMinLevel, GameRules::kMaxLevel);
    auto rule = [=](AccountState& state) {
        // A won battle raises the level by one; the passed level never goes down.
        if (level > GameRules::effectiveLevel(state.level) + 1) implausible("a level can only be passed one at a time");
        if (level > state.level) {
            if ((state.battleFlags & BattleFlags::kWinLevelDue) == 0) implausible("no won battle raises the level");
            state.battleFlags &= ~BattleFlags::kWinLevelDue;
        }
        state.level = std::max(state.level, level);
        return applied(state.level);
    };
    return PreparedChange{kPassSave, rule};
}

PreparedChange saveLoot(const ApiRequest& request, ServiceContext&) {
    int64_t count = request.fields().whole("num", 0, GameRules::kMaxLootStock);
    int kind = static_cast<int>(request.fields().whole("lootId", 1, kLootKinds));
    auto rule = [=](AccountState& state) {
        // Pieces come only from purchases; the game uploads its count after spending one.
        if (count > state.loot[kind - 1]) implausible("more pieces than were bought");
        state.loot[kind - 1] = count;
        return applied(count);
    };
    return PreparedChange{kLootSave, rule};
}

}  // namespace

void WalletApi::addRoutes(ApiRouter& router) {
    using M = ApiRouter::Method;
    using F = ApiRouter::Fields;
    auto change = [](Preparer prepare) {
        return [prepare](const ApiRequest& request, ServiceContext& context) {
            return signedInChange(request, context, prepare);
        };
    };
    router.add(M::Post, "/qeno/game/api/buy", F::Query, change(buy));
    router.add(M::Post, "/qeno/game/api/recharge/coin", F::Query, change(rechargeCoin));
    router.add(M::Post, "/qeno/game/api/subPower", F::Query, change(subPower));
    router.add(M::Post, "/qeno/game/api/recharge/power", F::Query, change(rechargePower));
    router.add(M::Get, "/qeno/game/api/pass/save", F::Query, change(passSave));
    router.add(M::Get, "/qeno/game/api/save/loot", F::Query, change(saveLoot));
}

}  // namespace velmora::server
