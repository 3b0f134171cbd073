// Every game path through real HTTP: a table of requests on a fresh account (60 gold,
// 60 stamina, level 1, no sub-weapons) and the answer each must get, with the gold and
// stamina afterwards, so a refused request is also seen to change nothing.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

// Runs a table of single requests, each on a newly logged-in account, and checks the answer
// together with the gold and stamina left behind. A case first brings its account to a given state
// through ordinary requests or by moving the clock, then has its placeholders filled in from the
// session, is sent with the chosen method and body type, and is compared field by field. A final
// user info request reads the balances, whether the request was accepted or refused. Separate
// login tests cover what one request cannot show: stable uids, replaced tokens, odd keys and
// tokens used across accounts.
enum class Verb { Get, PostJson, PostForm };
// What the account went through just before the request.
enum class Before { Nothing, BattleStarted, BattleWon, LongWait };

// The table fills this struct by position, so a field that is added or moved shifts the values in
// the rows. The last field has a default, which lets rows without a preceding battle or wait leave
// it out.
struct PathCase {
    // Also becomes part of the generated test name, so two names must still differ once their
    // punctuation and spaces have turned into underscores.
    const char* name;
    // Set up before the request: gold added by daily sign-ins, levels passed.
    int signIns;
    // A new account already stands at level 1, so 1 means that no level has to be won first.
    int level;
    Verb verb;
    // "{auth}" becomes uid and token, "{common}" the game's common query.
    std::string target;
    // Not sent for Verb::Get, where the rows leave it empty.
    std::string body;
    // The HTTP status, kept apart from the code in the JSON body because the two can differ:
    // buying without enough gold gives status 200 with code 400, and an update check with nothing
    // newer gives 200 with 305.
    int status;
    int code;
    // Without a value the reply's data is not compared at all; it does not mean that data must be
    // missing.
    std::optional<nlohmann::json> data;
    // The total balance, setup included, and not the change made by the request. With one sign-in
    // and a purchase for 200 it is 12888 + 60 - 200 = 12748.
    int64_t coinAfter;
    int64_t powerAfter;
    // Starting a battle costs 5 stamina, so rows that use BattleStarted or BattleWon count from 55
    // and not from 60.
    Before before = Before::Nothing;
};

constexpr int64_t kSignIn = 12888;  // the seventh day's gold

// Takes the text by value because the rows are const and shared; the filled-in copy is returned.
// Text without placeholders comes back unchanged.
std::string expand(std::string text, const Session& session) {
    auto replace = [&text](const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text, at + to.size(), so a replacement that
        // contained its own placeholder could not loop forever.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    };
    replace("{auth}", session.auth());
    replace("{common}", kCommonQuery);
    return text;
}

// These targets keep their placeholders because no session exists yet when they are built. They
// must stay above kCases, which copies them during static initialization, and that runs in order
// of definition within one source file.
const std::string kBuy = "/qeno/game/api/buy?{auth}&{common}";
const std::string kCoin = "/qeno/game/api/recharge/coin?{auth}&{common}";
const std::string kPower = "/qeno/game/api/recharge/power?{auth}&{common}";
// The & straight after the ? leaves an empty first parameter, which the server has to accept in
// this path.
const std::string kSub = "/qeno/game/api/subPower?&{auth}&{common}";

// Rows often come in pairs around a limit, so that both sides are pinned: battle gold at level 1
// is accepted at 400 and refused at 401, accrued gold at 201 and 202. Accrued gold claimed
// straight after login is answered with 200 but leaves the balance at 60, which the data and coin
// columns catch and the status alone would not. For "won game grants 5 stamina" the battle takes
// 60 to 55 and the bonus brings it back to 60. Rows for refused requests list the balances as the
// setup left them.
const std::vector<PathCase> kCases = {
    // reads of the login chain
    {"passed level of a new account", 0, 1, Verb::Get, "/qeno/game/api/pass?{auth}&{common}", "", 200, 200, 1, 60, 60},
    {"owned sub-weapons", 0, 1, Verb::Get, "/qeno/game/api/get/loot?{auth}&{common}", "", 200, 200,
     nlohmann::json::parse(R"([{"lootId":1,"num":0},{"lootId":2,"num":0},{"lootId":3,"num":0}])"), 60, 60},
    {"user info", 0, 1, Verb::PostForm, "/qeno/game/api/user/info", "{auth}&{common}", 200, 200,
     nlohmann::json{{"coin", 60}, {"power", 60}, {"nextUpdatePower", 300000}}, 60, 60},
    {"user info with the fields in the query", 0, 1, Verb::PostForm, "/qeno/game/api/user/info?{auth}", "{common}", 200,
     200, std::nullopt, 60, 60},
    {"bind the IMSI of a new account", 0, 1, Verb::PostForm, "/qeno/game/api/bind/imsi", "{auth}&imsi=460009999999999",
     200, 200, std::nullopt, 60, 60},
    // stamina
    {"spend stamina in the subPower?& form", 0, 1, Verb::PostJson, kSub, "5", 200, 200, 55, 60, 55},
    {"spend stamina with another body", 0, 1, Verb::PostJson, kSub, "7", 400, 400, std::nullopt, 60, 60},
    {"spend stamina with a text body", 0, 1, Verb::PostJson, kSub, "five", 400, 400, std::nullopt, 60, 60},
    {"won game grants 5 stamina", 0, 1, Verb::PostJson, kPower, R"({"power":5,"remark":"game pass"})", 200, 200, 60,
     60, 60, Before::BattleWon},
    {"stamina bonus without a won battle", 0, 1, Verb::PostJson, kPower, R"({"power":5,"remark":"game pass"})", 403,
     403, std::nullopt, 60, 60},
    {"stamina bonus of a lost battle", 0, 1, Verb::PostJson, kPower, R"({"power":5,"remark":"game pass"})", 403, 403,
     std::nullopt, 60, 55, Before::BattleStarted},
    {"won game asks for 6 stamina", 0, 1, Verb::PostJson, kPower, R"({"power":6,"remark":"game pass"})", 403, 403,
     std::nullopt, 60, 60},
    {"bought stamina never paid for", 0, 1, Verb::PostJson, kPower, R"({"power":20,"remark":"buy phy"})", 403, 403,
     std::nullopt, 60, 60},
    {"stamina with an unknown remark", 0, 1, Verb::PostJson, kPower, R"({"power":5,"remark":"free"})", 400, 400,
     std::nullopt, 60, 60},
    // buying with gold
    {"sub-weapon 1 without enough gold", 0, 1, Verb::PostJson, kBuy, R"({"gameItem":"weapon01","price":200,"num":1})",
     200, 400, std::nullopt, 60, 60},
    {"sub-weapon 1 at level 1", 1, 1, Verb::PostJson, kBuy, R"({"gameItem":"weapon01","price":200,"num":1})", 200, 200,
     kSignIn + 60 - 200, kSignIn + 60 - 200, 60},
    {"sub-weapon 3 at level 3", 1, 3, Verb::PostJson, kBuy, R"({"gameItem":"weapon03","price":750,"num":1})", 200, 200,
     kSignIn + 60 - 750, kSignIn + 60 - 750, 60},
    {"sub-weapon 2 at the price of another level", 1, 3, Verb::PostJson, kBuy,
     R"({"gameItem":"weapon02","price":300,"num":1})", 403, 403, std::nullopt, kSignIn + 60, 60},
    {"stamina at level 1 costs 1000", 1, 1, Verb::PostJson, kBuy, R"({"gameItem":"体力","price":1000,"num":1})", 200,
     200, kSignIn + 60 - 1000, kSignIn + 60 - 1000, 60},
    {"revive at level 1 costs 50", 0, 1, Verb::PostJson, kBuy, R"({"gameItem":"复活","price":50,"num":1})", 200, 200,
     10, 10, 60},
    {"revive at the price of level 2", 0, 1, Verb::PostJson, kBuy, R"({"gameItem":"复活","price":100,"num":1})", 403,
     403, std::nullopt, 60, 60},
    {"unknown item", 1, 1, Verb::PostJson, kBuy, R"({"gameItem":"weapon04","price":200,"num":1})", 400, 400,
     std::nullopt, kSignIn + 60, 60},
    {"price given as text", 1, 1, Verb::PostJson, kBuy, R"({"gameItem":"weapon01","price":"200","num":1})", 400, 400,
     std::nullopt, kSignIn + 60, 60},
    {"negative price", 1, 1, Verb::PostJson, kBuy, R"({"gameItem":"weapon01","price":-200,"num":1})", 400, 400,
     std::nullopt, kSignIn + 60, 60},
    {"price beyond 64 bits", 1, 1, Verb::PostJson, kBuy,
     R"({"gameItem":"weapon01","price":123456789012345678901234,"num":1})", 400, 400, std::nullopt, kSignIn + 60, 60},
    {"price with a fraction", 1, 1, Verb::PostJson, kBuy, R"({"gameItem":"weapon01","price":200.5,"num":1})", 400, 400,
     std::nullopt, kSignIn + 60, 60},
    {"two pieces at once", 1, 1, Verb::PostJson, kBuy, R"({"gameItem":"weapon01","price":200,"num":2})", 400, 400,
     std::nullopt, kSignIn + 60, 60},
    {"body that is not JSON", 1, 1, Verb::PostJson, kBuy, "gameItem=weapon01", 400, 400, std::nullopt, kSignIn + 60, 60},
    {"body that is a JSON list", 1, 1, Verb::PostJson, kBuy, R"(["weapon01",200,1])", 400, 400, std::nullopt,
     kSignIn + 60, 60},
    {"item name far too long", 1, 1, Verb::PostJson, kBuy,
     R"({"gameItem":")" + std::string(500, 'w') + R"(","price":200,"num":1})", 400, 400, std::nullopt, kSignIn + 60, 60},
    // adding gold, per remark
    {"battle won at level 1 pays at most twice its 200 life", 0, 1, Verb::PostJson, kCoin,
     R"({"price":400,"remark":"game pass"})", 200, 200, 460, 460, 55, Before::BattleStarted},
    {"battle won pays more than its aliens hold", 0, 1, Verb::PostJson, kCoin, R"({"price":401,"remark":"game pass"})",
     403, 403, std::nullopt, 60, 55, Before::BattleStarted},
    {"battle at level 10 pays up to 2200", 0, 10, Verb::PostJson, kCoin, R"({"price":2200,"remark":"game fail"})", 200,
     200, 2260, 2260, 55, Before::BattleStarted},
    {"battle with nothing killed", 0, 1, Verb::PostJson, kCoin, R"({"price":0,"remark":"game fail"})", 200, 200, 60, 60,
     55, Before::BattleStarted},
    {"battle gold without a battle", 0, 1, Verb::PostJson, kCoin, R"({"price":10,"remark":"game pass"})", 403, 403,
     std::nullopt, 60, 60},
    {"battle gold paid twice", 0, 1, Verb::PostJson, kCoin, R"({"price":10,"remark":"game fail"})", 403, 403,
     std::nullopt, 60, 55, Before::BattleWon},
    {"accrued gold at the cap plus one step", 0, 1, Verb::PostJson, kCoin, R"({"price":201,"remark":"auto add"})", 200,
     200, 261, 261, 60, Before::LongWait},
    {"accrued gold claimed at once after opening is not credited", 0, 1, Verb::PostJson, kCoin,
     R"({"price":200,"remark":"auto add"})", 200, 200, 60, 60, 60},
    {"accrued gold above the cap", 0, 1, Verb::PostJson, kCoin, R"({"price":202,"remark":"auto add"})", 403, 403,
     std::nullopt, 60, 60},
    {"accrued gold at level 41", 0, 41, Verb::PostJson, kCoin, R"({"price":8205,"remark":"auto add"})", 200, 200, 8265,
     8265, 60, Before::LongWait},
    {"first day's sign-in", 0, 1, Verb::PostJson, kCoin, R"({"price":800,"remark":"sign add"})", 200, 200, 860, 860, 60},
    {"sign-in amount of no day", 0, 1, Verb::PostJson, kCoin, R"({"price":801,"remark":"sign add"})", 403, 403,
     std::nullopt, 60, 60},
    {"largest gold package", 0, 1, Verb::PostJson, kCoin, R"({"price":28888,"remark":"buy gold"})", 200, 200, 28948,
     28948, 60},
    {"gold package that is not sold", 0, 1, Verb::PostJson, kCoin, R"({"price":30000,"remark":"buy gold"})", 403, 403,
     std::nullopt, 60, 60},
    {"gold with an unknown remark", 0, 1, Verb::PostJson, kCoin, R"({"price":10,"remark":"gift"})", 400, 400,
     std::nullopt, 60, 60},
    {"gold with a numeric remark", 0, 1, Verb::PostJson, kCoin, R"({"price":800,"remark":7})", 400, 400, std::nullopt,
     60, 60},
    {"gold without an amount", 0, 1, Verb::PostJson, kCoin, R"({"remark":"sign add"})", 400, 400, std::nullopt, 60, 60},
    // passed level and stock
    {"level passed one up", 0, 1, Verb::Get, "/qeno/game/api/pass/save?num=2&{auth}&{common}", "", 200, 200, 2, 60, 55,
     Before::BattleWon},
    {"level raised without a won battle", 0, 1, Verb::Get, "/qeno/game/api/pass/save?num=2&{auth}&{common}", "", 403,
     403, std::nullopt, 60, 60},
    {"level raised after a lost battle", 0, 1, Verb::Get, "/qeno/game/api/pass/save?num=2&{auth}&{common}", "", 403, 403,
     std::nullopt, 60, 55, Before::BattleStarted},
    {"level that skips ahead", 0, 1, Verb::Get, "/qeno/game/api/pass/save?num=3&{auth}&{common}", "", 403, 403,
     std::nullopt, 60, 60},
    {"level beyond the last", 0, 50, Verb::Get, "/qeno/game/api/pass/save?num=51&{auth}&{common}", "", 400, 400,
     std::nullopt, 60, 60},
    {"level that is no number", 0, 1, Verb::Get, "/qeno/game/api/pass/save?num=2x&{auth}&{common}", "", 400, 400,
     std::nullopt, 60, 60},
    {"level missing", 0, 1, Verb::Get, "/qeno/game/api/pass/save?{auth}&{common}", "", 400, 400, std::nullopt, 60, 60},
    {"stock never bought", 0, 1, Verb::Get, "/qeno/game/api/save/loot?num=1&lootId=1&{auth}&{common}", "", 403, 403,
     std::nullopt, 60, 60},
    {"stock of an unknown kind", 0, 1, Verb::Get, "/qeno/game/api/save/loot?num=0&lootId=4&{auth}&{common}", "", 400,
     400, std::nullopt, 60, 60},
    {"negative stock", 0, 1, Verb::Get, "/qeno/game/api/save/loot?num=-1&lootId=1&{auth}&{common}", "", 400, 400,
     std::nullopt, 60, 60},
    // who is asking
    {"wrong token", 0, 1, Verb::Get, "/qeno/game/api/pass?uid=1&token=00000000000000000000000000000000&{common}", "",
     401, 401, std::nullopt, 60, 60},
    {"token of the wrong shape", 0, 1, Verb::PostJson, "/qeno/game/api/recharge/coin?uid=1&token=x&{common}",
     R"({"price":800,"remark":"sign add"})", 401, 401, std::nullopt, 60, 60},
    {"no token at all", 0, 1, Verb::PostJson, "/qeno/game/api/subPower?&uid=1&{common}", "5", 400, 400, std::nullopt,
     60, 60},
    {"uid that is no number", 0, 1, Verb::Get, "/qeno/game/api/get/loot?uid=1%27%20OR%201=1&token=x&{common}", "", 400,
     400, std::nullopt, 60, 60},
    {"uid given twice", 0, 1, Verb::PostForm, "/qeno/game/api/user/info?uid=2", "{auth}&{common}", 400, 400,
     std::nullopt, 60, 60},
    {"over-long IMSI to bind", 0, 1, Verb::PostForm, "/qeno/game/api/bind/imsi",
     "{auth}&imsi=" + std::string(300, '4'), 400, 400, std::nullopt, 60, 60},
    {"malformed escape in a query", 0, 1, Verb::Get, "/qeno/game/api/pass?{auth}&hsman=%zz", "", 400, 400, std::nullopt,
     60, 60},
    // log and update services
    {"login log", 0, 1, Verb::Get,
     "/qeno/game/api/log/login?hsman=Box&hstype=Brand&screen=1920x1080&imsi=4600&network=WIFI&channel=push", "", 200,
     200, std::nullopt, 60, 60},
    {"feedback with a space", 0, 1, Verb::Get, "/qeno/game/api/log/suggest?hsman=Box&star=5&suggest=%20", "", 200, 200,
     std::nullopt, 60, 60},
    {"feedback with six stars", 0, 1, Verb::Get, "/qeno/game/api/log/suggest?star=6&suggest=%20", "", 400, 400,
     std::nullopt, 60, 60},
    {"feedback without text", 0, 1, Verb::Get, "/qeno/game/api/log/suggest?star=3", "", 400, 400, std::nullopt, 60, 60},
    {"update check with nothing newer configured", 0, 1, Verb::Get, "/brev/apk/api/update?apkName=game&apkVer=1000", "",
     200, 305, std::nullopt, 60, 60},
    {"unknown path", 0, 1, Verb::Get, "/qeno/game/api/free/gold?{auth}", "", 404, 404, std::nullopt, 60, 60},
    {"purchase sent as GET", 0, 1, Verb::Get, "/qeno/game/api/buy?{auth}", "", 404, 404, std::nullopt, 60, 60},
};

using LoginTest = ServerFixture;

// Joins the server fixture with a table row as parameter. GoogleTest builds a new fixture object
// for each row, so rows do not depend on the order in which they run.
class PathTable : public ServerFixture, public ::testing::WithParamInterface<PathCase> {};

// The setup order matters: gold and levels come first, then the battle or the wait, so that this
// last state is still in force when the tested request arrives.
TEST_P(PathTable, AnswersAndBalancesAfterwards) {
    const PathCase& c = GetParam();
    Session session = login("device-under-test");
    // An ASSERT inside the loop ends the test at the first failed setup step, so a broken setup is
    // not reported as a wrong answer of the tested path.
    for (int i = 0; i < c.signIns; ++i) ASSERT_EQ(addCoin(session, kSignIn, "sign add").code(), 200);
    // The expected balances rely on this helper leaving gold and stamina as they were: the row at
    // level 10 starts its battle from 60 of each, ending at 60 + 2200 gold and 60 - 5 stamina.
    winLevelsUpTo(session, c.level);
    // A won battle has to be started as well, so both states spend the stamina here and only the
    // won one goes on to report a result.
    if (c.before == Before::BattleStarted || c.before == Before::BattleWon) {
        ASSERT_EQ(subPower(session).code(), 200);
    }
    if (c.before == Before::BattleWon) {
        // Reporting the win with 0 gold leaves the balance at 60 but still uses up the battle's
        // one payout. The row "battle gold paid twice" depends on that, as its own claim of 10
        // must then be refused.
        ASSERT_EQ(addCoin(session, 0, "game pass").code(), 200);
    }
    // Moves the fixture's clock ahead by 24 hours without really waiting. It has to happen after
    // the login, so that the time counts as elapsed for this account.
    if (c.before == Before::LongWait) clock->advance(24LL * 3600 * 1000);

    // Expanded only now because uid and token come from the login above. The body needs it too,
    // since form requests may carry the credentials there.
    std::string target = expand(c.target, session);
    std::string body = expand(c.body, session);
    Reply reply;
    switch (c.verb) {
        case Verb::Get: reply = get(target); break;
        case Verb::PostJson: reply = postJson(target, body); break;
        case Verb::PostForm: reply = postForm(target, body); break;
    }
    // The whole reply is printed on failure, since its code and message tell more than the bare
    // status does.
    EXPECT_EQ(reply.status, c.status) << reply.body.dump();
    EXPECT_EQ(reply.code(), c.code) << reply.body.dump();
    // ASSERT rather than EXPECT: the checks below read members of the answer and would add only
    // noise if it were not an object.
    ASSERT_TRUE(reply.body.is_object()) << "every answer is a JSON object";
    EXPECT_TRUE(reply.body.contains("msg"));
    if (c.data) {
        EXPECT_EQ(reply.data(), *c.data);
    }

    // Uses the session from the login, even when the tested request carried a wrong token or none,
    // so the balances can be read after a refused request as well. In the LongWait rows the token
    // must therefore still be good a day later.
    Reply info = userInfo(session);
    EXPECT_EQ(info.data()["coin"].get<int64_t>(), c.coinAfter);
    EXPECT_EQ(info.data()["power"].get<int64_t>(), c.powerAfter);
}

// ValuesIn copies the rows, and the lambda gives each one a readable name in place of its index.
INSTANTIATE_TEST_SUITE_P(GamePaths, PathTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // GoogleTest allows only letters, digits and underscores here, so
                                 // "first day's sign-in" becomes "first_day_s_sign_in". The cast
                                 // is needed because std::isalnum is undefined for negative char
                                 // values.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Both logins with the first key must come before the token checks, because it is the second login
// that makes the first token invalid.
TEST_F(LoginTest, KeepsTheAccountOfAKeyAndIssuesAFreshTokenEachTime) {
    Session first = login("uuid-0001");
    Session again = login("uuid-0001");
    Session other = login("uuid-0002");
    EXPECT_EQ(first.uid, again.uid);
    EXPECT_NE(first.uid, other.uid);
    EXPECT_NE(first.token, again.token);
    EXPECT_EQ(first.token.size(), 32u) << "128 bits as hex";
    // Only the latest token of an account is good.
    EXPECT_EQ(userInfo(first).status, 401);
    EXPECT_EQ(userInfo(again).code(), 200);
}

// Covers a form without ukey, one with an empty value and one with 200 characters. They are posted
// directly because the test is about the refusal's status and needs no session.
TEST_F(LoginTest, RefusesMissingEmptyAndOverlongKeys) {
    EXPECT_EQ(postForm("/qeno/game/api/autoLogin", kCommonQuery).status, 400);
    EXPECT_EQ(postForm("/qeno/game/api/autoLogin", "ukey=&" + kCommonQuery).status, 400);
    EXPECT_EQ(postForm("/qeno/game/api/autoLogin", "ukey=" + std::string(200, 'k') + "&" + kCommonQuery).status, 400);
}

TEST_F(LoginTest, KeysThatLookLikeSqlAreJustKeys) {
    // x'); DROP TABLE accounts;--
    const std::string key = "x%27%29%3B%20DROP%20TABLE%20accounts%3B--";
    // The key is already percent-encoded because it goes into a form body; the server sees the
    // decoded text with its quote and semicolon.
    Session first = login(key);
    Session again = login(key);
    EXPECT_EQ(first.uid, again.uid);
    EXPECT_EQ(coinOf(again), 60) << "the accounts table is still there";
    // Had the key been cut off at its quote, it would have ended up as plain "x" and shared that
    // account.
    EXPECT_NE(login("x").uid, first.uid);
}

TEST_F(LoginTest, TokenOfOneAccountDoesNotOpenAnother) {
    Session alice = login("alice");
    Session bob = login("bob");
    // Both halves are genuine and current, only from different accounts, so a 401 shows that the
    // token is checked against the uid it is sent with and not just for existing.
    Session forged{bob.uid, alice.token};
    EXPECT_EQ(addCoin(forged, 800, "sign add").status, 401);
    // Bob still has his starting gold, so the forged request was refused before anything was
    // credited.
    EXPECT_EQ(coinOf(bob), 60);
}

}  // namespace
}  // namespace velmora::server::testing
