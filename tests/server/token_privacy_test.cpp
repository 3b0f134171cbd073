// Tokens: random, unguessable, kept only as digests, and never written to the log.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "server/secure_token.h"
#include "server/server_log.h"
#include "server/sqlite_connection.h"
#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

TEST(SecureToken, FreshTokensAreWellFormedAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::optional<std::string> token = SecureToken::generate();
        ASSERT_TRUE(token);
        EXPECT_TRUE(SecureToken::wellFormed(*token)) << *token;
        // insert reports false in second when the value is already in the set, so one repeat among
        // the 200 tokens fails here.
        EXPECT_TRUE(seen.insert(*token).second) << "repeated " << *token;
    }
}

TEST(SecureToken, DigestIsSha256AndComparisonIsExact) {
    // The expected text is the well-known SHA-256 of "abc" in lower-case hex, which pins both the
    // algorithm and the letter case that stored digests use.
    EXPECT_EQ(SecureToken::digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string d = SecureToken::digest("0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(SecureToken::digestsEqual(d, d));
    std::string flipped = d;
    // Changes only the last hex digit and always changes it: a final '0' becomes '1', anything
    // else becomes '0'. The length stays equal, so the comparison has to look at the last
    // character.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    EXPECT_FALSE(SecureToken::digestsEqual(d, flipped));
    EXPECT_FALSE(SecureToken::digestsEqual(d, d.substr(1)));
    // Among these are upper-case hex, 16 digits where 32 are needed, and 32 characters whose
    // first, 'g', is no hex digit.
    for (const char* bad : {"", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef", "g123456789abcdef0123456789abcdef"}) {
        EXPECT_FALSE(SecureToken::wellFormed(bad)) << bad;
    }
}

TEST(ServerLog, ScrubsTokenValuesInEveryForm) {
    struct Case {
        const char* line;
        const char* scrubbed;
    };
    // The cases fix where a value ends: at '&' in a query, and at the first unescaped quote in
    // JSON, so a\"b is hidden whole. The name must match whole too, which is why mytoken keeps its
    // value.
    const std::vector<Case> cases = {
        {"GET /pass?uid=1&token=abc123&imsi=4", "GET /pass?uid=1&token=<hidden>&imsi=4"},
        {"token=abc", "token=<hidden>"},
        {R"({"data":{"token":"f00d","uid":"1"}})", R"({"data":{"token":"<hidden>","uid":"1"}})"},
        {R"("token" : "a\"b" rest)", R"("token" : "<hidden>" rest)"},
        {"mytoken=keep&token=drop", "mytoken=keep&token=<hidden>"},
        {"no secrets here", "no secrets here"},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerLog::scrubSecrets(c.line), c.scrubbed) << c.line;
}

class LogCapture : public ServerFixture {
protected:
    void SetUp() override {
        // Installed before the base SetUp so that lines logged during it are kept as well. The
        // lambda holds this, so TearDown must put the previous sink back before the fixture is
        // destroyed.
        previous = ServerLog::setSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
        ServerFixture::SetUp();
    }
    void TearDown() override {
        ServerFixture::TearDown();
        ServerLog::setSink(previous);
    }
    // Logging is switched on through the config passed to start, hence the stop and restart. The
    // port can differ afterwards, so the client is rebuilt; call this before the requests whose
    // lines matter.
    void startLogging() {
        server.stop();
        config.logRequests = true;
        ASSERT_TRUE(server.start(config));
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }

    std::mutex mutex;
    std::vector<std::string> lines;
    ServerLog::Sink previous;
};

TEST_F(LogCapture, RequestLinesNameThePathButNeverTheToken) {
    startLogging();
    Session s = login("logged");
    ASSERT_EQ(userInfo(s).code(), 200);
    ASSERT_EQ(addCoin(s, 800, "sign add").code(), 200);
    ASSERT_EQ(get("/qeno/game/api/pass?" + s.auth()).code(), 200);
    // Guards lines against a server thread still logging. The lock ends with the test body, before
    // TearDown, so a line logged there can take the mutex.
    std::lock_guard<std::mutex> lock(mutex);
    bool sawBuyPath = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(s.token), std::string::npos) << line;
        sawBuyPath = sawBuyPath || line.find("/qeno/game/api/recharge/coin uid=" + s.uid + " -> 200") != std::string::npos;
    }
    EXPECT_TRUE(sawBuyPath) << "the request lines are written";
}

TEST_F(LogCapture, DatabaseHoldsOnlyTheTokensDigest) {
    Session s = login("stored");
    // Reads the database file through a second connection, so the check sees the stored column
    // itself and not an answer from the service.
    SqliteConnection db(config.dbPath);
    SqliteQuery q = db.query("SELECT token_digest FROM accounts WHERE uid = ?");
    q.bind(1, std::stoll(s.uid));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.text(0), SecureToken::digest(s.token));
    EXPECT_NE(q.text(0), s.token);
}

}  // namespace
}  // namespace velmora::server::testing
