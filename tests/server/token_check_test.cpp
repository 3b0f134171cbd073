// Who may read and change an account: only the holder of its latest token. The store checks
// the token with the request's own first statement, so every way of presenting the wrong
// credentials must still get 401 "not logged in", on reads and changes alike, and leave
// balances, ledger and remembered request ids as they were, and a request id replayed by
// someone else must not hand out the answer stored under it.
#include <string>
#include <vector>

#include "both_stores.h"
#include "server/secure_token.h"

namespace velmora::server::testing {
namespace {

using TokenChecks = BothStores;

httplib::Headers withId(const std::string& id) { return {{"X-Request-Id", id}}; }

enum class Impostor { WrongToken, UnknownUid, MalformedToken };

struct ImpostorCase {
    const char* name;
    Impostor kind;
};

const std::vector<ImpostorCase> kImpostors = {
    {"a token of the right shape that is not the account's", Impostor::WrongToken},
    {"the account's token with a uid nobody has", Impostor::UnknownUid},
    // Its digest is made the account's below, so only its shape gives it away.
    {"a token of the wrong shape whose digest is the stored one", Impostor::MalformedToken},
};

constexpr const char* kMalformedToken = "0123456789ABCDEF0123456789ABCDEF";

TEST_P(TokenChecks, NoImpostorReadsOrChangesTheAccountOrHearsAStoredAnswer) {
    Session owner = login("owner");
    Reply stored = addCoin(owner, 800, "sign add", withId("known-1"));
    ASSERT_EQ(stored.data(), 860);
    const std::string ownDigest = SecureToken::digest(owner.token);
    auto books = [&] {
        auto rows = sql("SELECT coin, power, level, battle_flags FROM accounts WHERE uid = $1", {owner.uid});
        for (const char* table : {"SELECT count(*) FROM ledger", "SELECT count(*) FROM applied_requests"}) {
            rows.push_back(sql(table).at(0));
        }
        return rows;
    };
    const auto before = books();
    ASSERT_EQ(before.size(), 3u);

    for (const ImpostorCase& c : kImpostors) {
        SCOPED_TRACE(c.name);
        Session impostor = owner;
        if (c.kind == Impostor::WrongToken) {
            impostor.token.back() = impostor.token.back() == '0' ? '1' : '0';
        } else if (c.kind == Impostor::UnknownUid) {
            impostor.uid = std::to_string(std::stoll(owner.uid) + 1000);
        } else {
            impostor.token = kMalformedToken;
            sql("UPDATE accounts SET token_digest = $1 WHERE uid = $2", {SecureToken::digest(kMalformedToken), owner.uid});
        }
        const std::vector<std::pair<const char*, Reply>> replies = {
            {"user info", userInfo(impostor)},
            {"passed level", get("/qeno/game/api/pass?" + impostor.auth() + "&" + kCommonQuery)},
            {"owned sub-weapons", get("/qeno/game/api/get/loot?" + impostor.auth() + "&" + kCommonQuery)},
            {"gold added", addCoin(impostor, 1200, "sign add")},
            {"gold added under a fresh id", addCoin(impostor, 1200, "sign add", withId("fresh-1"))},
            {"the owner's request id replayed", addCoin(impostor, 800, "sign add", withId("known-1"))},
            {"a purchase", buy(impostor, "复活", 50)},
            {"stamina spent", subPower(impostor)},
            // Its fields are wrong too, but who is asking is answered first.
            {"a purchase of an unknown item", buy(impostor, "no such item", 50)},
        };
        for (const auto& [what, reply] : replies) {
            EXPECT_EQ(reply.status, 401) << what << ": " << reply.body.dump();
            EXPECT_EQ(reply.body.value("msg", ""), "not logged in") << what;
            EXPECT_TRUE(reply.body.value("data", nlohmann::json()).is_null()) << what << ": " << reply.body.dump();
        }
        EXPECT_EQ(books(), before) << "nothing was written";
        sql("UPDATE accounts SET token_digest = $1 WHERE uid = $2", {ownDigest, owner.uid});
    }

    // The owner's own retry still gets the stored answer, and the owner's account works.
    Reply retry = addCoin(owner, 800, "sign add", withId("known-1"));
    EXPECT_EQ(retry.status, stored.status);
    EXPECT_EQ(retry.body, stored.body);
    EXPECT_EQ(coinOf(owner), 860);
    EXPECT_EQ(buy(owner, "复活", 50).data(), 810);
}

TEST_P(TokenChecks, ATokenReplacedByALoginNoLongerChangesTheAccount) {
    Session first = login("device");
    ASSERT_EQ(addCoin(first, 800, "sign add", withId("before-login")).code(), 200);
    Session again = login("device");
    ASSERT_EQ(first.uid, again.uid);
    EXPECT_EQ(addCoin(first, 800, "sign add", withId("before-login")).status, 401);
    EXPECT_EQ(buy(first, "复活", 50).status, 401);
    EXPECT_EQ(userInfo(first).status, 401);
    EXPECT_EQ(coinOf(again), 860);
    EXPECT_EQ(addCoin(again, 800, "sign add", withId("before-login")).data(), 860) << "the stored answer, for its owner";
}

VELMORA_ON_BOTH_STORES(TokenChecks);

}  // namespace
}  // namespace velmora::server::testing
