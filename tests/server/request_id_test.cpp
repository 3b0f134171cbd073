// A change sent twice with the same X-Request-Id — a retry after a lost answer — is applied
// once, and the second time gets the first answer back.
#include "server/ledger_audit.h"

#include "both_stores.h"

namespace velmora::server::testing {
namespace {

using RequestIds = BothStores;

httplib::Headers withId(const std::string& id) { return {{"X-Request-Id", id}}; }

TEST_P(RequestIds, RetriedPurchaseIsChargedOnce) {
    Session s = login("retry");
    ASSERT_EQ(addCoin(s, 800, "sign add").code(), 200);
    Reply first = buy(s, "weapon01", 200, withId("buy-0001"));
    ASSERT_EQ(first.code(), 200);
    // Gold moves in between; the retry must still answer what the first attempt answered.
    ASSERT_EQ(addCoin(s, 1200, "sign add").code(), 200);
    // The balance is 1860 by now, so an answer worked out afresh would differ from the first one.
    Reply retry = buy(s, "weapon01", 200, withId("buy-0001"));
    EXPECT_EQ(retry.status, first.status);
    EXPECT_EQ(retry.body, first.body);
    // The price is taken off once. A second charge would leave 1660.
    EXPECT_EQ(coinOf(s), 60 + 800 - 200 + 1200);
    Reply loot = get("/qeno/game/api/get/loot?" + s.auth() + "&" + kCommonQuery);
    EXPECT_EQ(loot.data()[0]["num"], 1);
}

TEST_P(RequestIds, RetriedGoldAndStaminaAreBookedOnce) {
    Session s = login("retry2");
    // Each of the three sends must answer 860. Booking the second one would give 1660.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(addCoin(s, 800, "sign add", withId("coin-1")).data(), 860);
    for (int i = 0; i < 3; ++i) {
        // Stamina falls from 60 to 55 once, and a second spend would answer 50.
        EXPECT_EQ(postJson("/qeno/game/api/subPower?&" + s.auth() + "&" + kCommonQuery, "5", withId("sub-1")).data(),
                  55);
    }
    EXPECT_EQ(coinOf(s), 860);
    EXPECT_EQ(powerOf(s), 55);
    LedgerAuditResult audit = LedgerAudit::run(config.dbPath);
    EXPECT_TRUE(audit.mismatches.empty());
}

TEST_P(RequestIds, IdsBelongToTheirAccount) {
    Session a = login("a");
    Session b = login("b");
    EXPECT_EQ(addCoin(a, 800, "sign add", withId("same")).data(), 860);
    // Account b gets its own 60 + 1200 = 1260, not the 860 remembered for account a under the same
    // id.
    EXPECT_EQ(addCoin(b, 1200, "sign add", withId("same")).data(), 1260);
}

TEST_P(RequestIds, IdReusedOnAnotherPathIsAConflictNotAStaleAnswer) {
    Session s = login("mixup");
    ASSERT_EQ(addCoin(s, 800, "sign add", withId("id-9")).code(), 200);
    // The id already belongs to a gold addition. Replaying that answer would make the purchase
    // look done, so the service answers 409 and the 860 gold stays untouched.
    Reply other = buy(s, "复活", 50, withId("id-9"));
    EXPECT_EQ(other.status, 409);
    EXPECT_EQ(coinOf(s), 860);
}

TEST_P(RequestIds, RefusalIsNotRememberedSoTheRetryCanSucceedLater) {
    Session s = login("short");
    // 60 gold cannot pay 200. This 400 is the code in the body, and it must not be stored under
    // the id, or the same request would fail again once there is gold.
    EXPECT_EQ(buy(s, "weapon01", 200, withId("later")).code(), 400);
    ASSERT_EQ(addCoin(s, 800, "sign add").code(), 200);
    EXPECT_EQ(buy(s, "weapon01", 200, withId("later")).code(), 200);
    // 60 + 800 - 200, so the later attempt was really charged.
    EXPECT_EQ(coinOf(s), 660);
}

TEST_P(RequestIds, MalformedIdIsBadInput) {
    Session s = login("odd");
    // Here 400 is the HTTP status, unlike the refusal for too little gold. A space inside the id
    // and a length of 65 are both refused before any gold is booked, so the balance stays at 60.
    EXPECT_EQ(addCoin(s, 800, "sign add", withId("has space")).status, 400);
    EXPECT_EQ(addCoin(s, 800, "sign add", withId(std::string(65, 'a'))).status, 400);
    EXPECT_EQ(coinOf(s), 60);
}

VELMORA_ON_BOTH_STORES(RequestIds);

}  // namespace
}  // namespace velmora::server::testing
