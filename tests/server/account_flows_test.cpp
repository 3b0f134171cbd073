// The multi-step flows of the game: stamina bought with gold and then granted, sub-weapons
// bought and then spent, a UUID account bound to the SIM's identity, the passed level.
#include "server_fixture.h"

namespace velmora::server::testing {
namespace {



// Walks accounts through request sequences in which a later answer depends on what earlier
// requests left on the server. The tests log in, add gold where a purchase needs it, then buy,
// upload counts or levels, or bind an identity, and compare both the replies and the stored state.
// The fixture adds the loot and binding requests to those inherited from ServerFixture. The four
// aliases name this same class, so they only group the results by topic.
class FlowHelpers : public ServerFixture {
protected:
    Reply saveLoot(const Session& s, int count, int kind) {
        return get("/qeno/game/api/save/loot?num=" + std::to_string(count) + "&lootId=" + std::to_string(kind) + "&" +
                   s.auth() + "&" + kCommonQuery);
    }
    // Looks the kind up in the account's loot list. The -1 for a kind that is not listed keeps a
    // missing entry from passing as a count of zero.
    int64_t stock(const Session& s, int kind) {
        Reply loot = get("/qeno/game/api/get/loot?" + s.auth() + "&" + kCommonQuery);
        for (const auto& entry : loot.data()) {
            if (entry["lootId"] == kind) return entry["num"].get<int64_t>();
        }
        return -1;
    }
    Reply bind(const Session& s, const std::string& imsi) {
        return postForm("/qeno/game/api/bind/imsi", s.auth() + "&imsi=" + imsi + "&imei=1&gameVer=1000");
    }
};

using StaminaPurchase = FlowHelpers;
using SubWeaponStock = FlowHelpers;
using Binding = FlowHelpers;
using PassedLevel = FlowHelpers;

TEST_F(StaminaPurchase, OnePaidPurchaseGrantsTwentyPointsOnce) {
    Session s = login("buyer");
    ASSERT_EQ(addCoin(s, 2000, "sign add").code(), 200);
    Reply bought = buy(s, "体力", 1000);
    ASSERT_EQ(bought.code(), 200);
    // 60 starting gold + 2000 added - 1000 spent = 1060; the reply carries the new balance, not
    // the price.
    EXPECT_EQ(bought.data(), 1060);

    Reply granted = addPower(s, 20, "buy phy");
    EXPECT_EQ(granted.code(), 200);
    EXPECT_EQ(granted.data(), 80) << "a purchase may carry stamina past the refill cap";
    // The same purchase cannot be granted twice.
    EXPECT_EQ(addPower(s, 20, "buy phy").status, 403);
    EXPECT_EQ(powerOf(s), 80);
}

TEST_F(StaminaPurchase, StaminaPriceFollowsTheLevel) {
    Session s = login("buyer11");
    ASSERT_EQ(addCoin(s, 2000, "sign add").code(), 200);
    winLevelsUpTo(s, 11);
    EXPECT_EQ(buy(s, "体力", 1000).status, 403) << "level 11 no longer pays the flat price";
    EXPECT_EQ(buy(s, "体力", 1320).code(), 200);
}

TEST_F(SubWeaponStock, BoughtPiecesCanBeSpentButNotInvented) {
    Session s = login("gunner");
    ASSERT_EQ(addCoin(s, 800, "sign add").code(), 200);
    ASSERT_EQ(buy(s, "weapon02", 300).code(), 200);
    EXPECT_EQ(stock(s, 2), 1);
    // The game uploads the new count after a purchase: the same figure is fine.
    EXPECT_EQ(saveLoot(s, 1, 2).code(), 200);
    EXPECT_EQ(saveLoot(s, 2, 2).status, 403);
    // Starting a game with it uploads one less.
    EXPECT_EQ(saveLoot(s, 0, 2).code(), 200);
    EXPECT_EQ(stock(s, 2), 0);
    // The count is now 0, so the earlier purchase cannot be used to raise it back to 1.
    EXPECT_EQ(saveLoot(s, 1, 2).status, 403);
    EXPECT_EQ(stock(s, 1), 0) << "other kinds untouched";
}

TEST_F(Binding, BoundImsiLogsIntoTheUuidAccount) {
    Session byUuid = login("3f2b8a10-1c2d-4e5f-8a9b-0c1d2e3f4a5b");
    ASSERT_EQ(addCoin(byUuid, 800, "sign add").code(), 200);
    Reply bound = bind(byUuid, "460001111111111");
    EXPECT_EQ(bound.status, 200);
    EXPECT_EQ(bound.code(), 200);
    EXPECT_EQ(bind(byUuid, "460001111111111").code(), 200) << "binding again is harmless";

    Session byImsi = login("460001111111111");
    EXPECT_EQ(byImsi.uid, byUuid.uid);
    // 60 starting gold plus the 800 added through the UUID login, which shows that the balance is
    // shared and not only the uid.
    EXPECT_EQ(coinOf(byImsi), 860);
}

TEST_F(Binding, ImsiWithAnAccountOfItsOwnAnswers401) {
    Session owner = login("460002222222222");
    Session newcomer = login("7a6b5c4d-0000-4000-8000-000000000001");
    Reply taken = bind(newcomer, "460002222222222");
    EXPECT_EQ(taken.status, 200) << "an answered refusal, so the game logs in by IMSI instead";
    EXPECT_EQ(taken.code(), 401);
    // The refused binding must leave the IMSI with its first account, so a new login still yields
    // the owner's uid.
    EXPECT_EQ(login("460002222222222").uid, owner.uid);
}

TEST_F(Binding, EmptyImsiIsBadInput) {
    Session s = login("no-sim-device");
    EXPECT_EQ(bind(s, "").status, 400);
}

TEST_F(PassedLevel, NeverGoesDownAndStopsAtFifty) {
    Session s = login("climber");
    winLevelsUpTo(s, 50);
    // A win at level 50 uploads 50 again.
    EXPECT_EQ(passSave(s, 50).data(), 50);
    Reply lower = passSave(s, 7);
    EXPECT_EQ(lower.code(), 200);
    EXPECT_EQ(lower.data(), 50);
    EXPECT_EQ(get("/qeno/game/api/pass?" + s.auth() + "&" + kCommonQuery).data(), 50);
    // Prices follow: a revive at level 50 costs 2500.
    EXPECT_EQ(buy(s, "复活", 50).status, 403);
}

}  // namespace
}  // namespace velmora::server::testing
