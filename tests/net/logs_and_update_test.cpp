// The login log, the feedback upload and the update check against scripted log and update
// services: what counts as done, what is retried, what is not sent at all, and what the
// update check makes of its answer.
#include <gtest/gtest.h>

#include "net/net_fixture.h"

namespace velmora::nettest {
namespace {

// The first two paths are scripted on logServer and the third on updateServer. An answer has to be
// set on the server its request goes to.
constexpr const char* kLoginLog = "/qeno/game/api/log/login";
constexpr const char* kSuggest = "/qeno/game/api/log/suggest";
constexpr const char* kUpdate = "/brev/apk/api/update";

// Gives the log and update requests servers of their own, apart from the game service, so that the
// requests recorded by each server show where a call went.
class LogsAndUpdateTest : public NetTest {
protected:
    // Runs after the NetTest constructor and before the test body, so the clients made in the
    // tests find the three scripted addresses in place.
    LogsAndUpdateTest() { net::setServiceUrls(server.baseUrl(), logServer.baseUrl(), updateServer.baseUrl()); }

    std::vector<HttpResult> checkUpdate() {
        return run([](HttpRequest& c, HttpCallback cb) { c.startCheckUpdate(cb); });
    }
    // std::nullopt stands for a rating or text that was not given, which is a different input from
    // an empty text. The lambda copies both values.
    std::vector<HttpResult> sendFeedback(std::optional<int> star, std::optional<std::string> text) {
        return run([=](HttpRequest& c, HttpCallback cb) { c.startUploadSuggestRequest(star, text, cb); });
    }
    // Sets the host's answer and reads the device facts again, since a new answer does not reach
    // g_device until initDeviceData runs.
    void setDeviceFact(const char* method, const std::string& value) {
        host.answer(method, HostCallResult::text(value));
        g_device->initDeviceData();
    }
};

TEST_F(LogsAndUpdateTest, ANewerPackageGivesItsDownloadUrlAndFileName) {
    // The two names have different uses. fileName ends the download URL, while the local name is
    // joined from apkName and ver: "game" and 2 give "game_2.apk".
    updateServer.standing(kUpdate, Reply::json(R"({"code":200,"data":{"fileName":"a.apk","ver":2,"apkName":"game"}})"));
    auto results = checkUpdate();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(results[0].code, 200);
    EXPECT_EQ(results[0].downloadUrl, updateServer.baseUrl() + "/brev/apk/api/download/a.apk");
    EXPECT_EQ(results[0].fileName, "game_2.apk");
    EXPECT_EQ(updateServer.requests().size(), 1u);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LogsAndUpdateTest, AnyOtherAnswerMeansNothingNewer) {
    // A code other than 200 means nothing newer even with a complete package beside it, and a 200
    // does too when the data or the version is missing. In the last row the raw string keeps four
    // backslashes, which JSON reads as two.
    const char* answers[] = {
        R"({"code":404})",
        R"({"code":305,"data":{"fileName":"a.apk","ver":"2","apkName":"game"}})",
        R"({"code":200})",
        R"({"code":200,"data":{"fileName":"a.apk","apkName":"game"}})",
        // Names that would climb out of the download folder are no package.
        R"({"code":200,"data":{"fileName":"../../etc/x.apk","ver":"2","apkName":"game"}})",
        R"({"code":200,"data":{"fileName":"a.apk","ver":"2","apkName":"../../home/p/game"}})",
        R"({"code":200,"data":{"fileName":"a.apk","ver":"1\\\\2","apkName":"game"}})",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        updateServer.clearRequests();
        updateServer.standing(kUpdate, Reply::json(answer));
        auto results = checkUpdate();
        ASSERT_EQ(results.size(), 1u);
        // Having nothing newer is a successful check reported with code 305, so it is answered by
        // one request and not retried.
        EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
        EXPECT_EQ(results[0].code, 305);
        EXPECT_TRUE(results[0].downloadUrl.empty());
        EXPECT_TRUE(results[0].fileName.empty());
        EXPECT_EQ(updateServer.requests().size(), 1u);
    }
}

TEST_F(LogsAndUpdateTest, AnUnansweredOrUnreadableCheckIsRetriedThenFails) {
    // The unreadable page and the dropped connection are used up first. The third attempt gets the
    // standing 404, a readable answer that ends the check with 305.
    updateServer.queue(kUpdate, {Reply::json("<html>"), Reply::drop()});
    updateServer.standing(kUpdate, Reply::json(R"({"code":404})"));
    auto results = checkUpdate();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, 305);
    EXPECT_EQ(updateServer.requests().size(), 3u);

    updateServer.clearRequests();
    // The HTTP status is judged before the body: a 500 counts as a failed attempt although its
    // JSON says 200.
    updateServer.standing(kUpdate, Reply::http(500, R"({"code":200})"));
    results = checkUpdate();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_FAILE);
    EXPECT_EQ(updateServer.requests().size(), 6u);
}

TEST_F(LogsAndUpdateTest, NothingIsSentWithoutWhatTheRequestNeeds) {
    logServer.standing(kSuggest, Reply::json("{}"));
    // The client is used directly because run() would supply a callback. With a null one the check
    // must not reach the transport, so pending() stays at zero.
    auto client = HttpRequest::create(context);
    client->startCheckUpdate(nullptr);
    EXPECT_EQ(transport.pending(), 0);
    // An empty result means that the callback was not called either: a caller without a rating or
    // text hears nothing. An empty text counts as missing, but a single space is sent, as later
    // tests show.
    EXPECT_TRUE(sendFeedback(std::nullopt, std::string("good")).empty());
    EXPECT_TRUE(sendFeedback(4, std::nullopt).empty());
    EXPECT_TRUE(sendFeedback(4, std::string("")).empty());
    EXPECT_TRUE(logServer.requests().empty());
    EXPECT_TRUE(updateServer.requests().empty());
}

TEST_F(LogsAndUpdateTest, FeedbackIsDoneOnAnyAnswerAndResendsItsRatingOnRetry) {
    // The silence forces one retry. The 203 with a body that is not JSON then ends the upload as a
    // success, so the body is not examined.
    logServer.queue(kSuggest, {Reply::silence(), Reply::http(203, "not even json")});
    auto results = sendFeedback(2, std::string("太 难了"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    auto sent = logServer.requestsTo(kSuggest);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].target, sent[1].target);
    // The text goes out as percent-encoded UTF-8 with the space as %20, not as a plus sign.
    EXPECT_NE(sent[1].target.find("&star=2&suggest=%E5%A4%AA%20%E9%9A%BE%E4%BA%86"), std::string::npos);

    logServer.clearRequests();
    // A 500 does not count as an answer, so this upload is tried six times and then reported as
    // failed.
    logServer.standing(kSuggest, Reply::http(500));
    results = sendFeedback(5, std::string(" "));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_FAILE);
    EXPECT_EQ(logServer.requestsTo(kSuggest).size(), 6u);
}

TEST_F(LogsAndUpdateTest, TheLoginLogLivesOnItsOwnAndGivesUpSilently) {
    logServer.standing(kLoginLog, Reply::json("{}"));
    // The pointer returned by create() is gone at the end of this statement, so the request has to
    // stay alive by itself until its answer arrives.
    HttpRequest::create(context)->startUploadLoginLogRequest();  // nobody keeps the instance
    ASSERT_TRUE(drain());
    EXPECT_EQ(logServer.requestsTo(kLoginLog).size(), 1u);
    EXPECT_NE(capturedLog().find("uploadLoginLogRequestCB success"), std::string::npos);
    // rfind with position 0 checks that the URL starts with this text; it does not search further
    // on.
    EXPECT_EQ(testUrl.rfind(logServer.baseUrl() + "/qeno/game/api/log/login?hsman=", 0), 0u) << testUrl;

    // The success line of the first upload must go, or the last check of this test would find it
    // and fail.
    log::clearCaptured();
    logServer.clearRequests();
    logServer.standing(kLoginLog, Reply::drop());
    HttpRequest::create(context)->startUploadLoginLogRequest();
    ASSERT_TRUE(drain());
    EXPECT_EQ(logServer.requestsTo(kLoginLog).size(), 6u);
    EXPECT_EQ(capturedLog().find("uploadLoginLogRequestCB success"), std::string::npos);
}

TEST_F(LogsAndUpdateTest, TheStoreChannelIsNamedByAllThreeUploads) {
    setDeviceFact("getCustomHsman", "google");
    logServer.standing(kLoginLog, Reply::json("{}"));
    logServer.standing(kSuggest, Reply::json("{}"));
    updateServer.standing(kUpdate, Reply::json(R"({"code":404})"));
    HttpRequest::create(context)->startUploadLoginLogRequest();
    ASSERT_TRUE(drain());
    sendFeedback(5, std::string(" "));
    checkUpdate();
    std::vector<RecordedRequest> all = logServer.requests();
    for (const auto& r : updateServer.requests()) all.push_back(r);
    ASSERT_EQ(all.size(), 3u);
    for (const auto& r : all) {
        // Equal positions mean that hsman comes first in the query, directly after the question
        // mark.
        EXPECT_EQ(r.target.find("?hsman=google&"), r.target.find('?')) << r.target;
        EXPECT_NE(r.target.find("&channel=google"), std::string::npos) << r.target;
    }
}

TEST_F(LogsAndUpdateTest, TheNetworkStateIsAskedForEachUpload) {
    logServer.standing(kLoginLog, Reply::json("{}"));
    setDeviceFact("getNetWorkState", "WIFI");
    HttpRequest::create(context)->startUploadLoginLogRequest();
    ASSERT_TRUE(drain());
    // The second upload must show MOBILE although the device facts were not read again, so the
    // network state has to be fetched when the upload is made.
    host.answer("getNetWorkState", HostCallResult::text("MOBILE"));  // not refreshed by initDeviceData
    HttpRequest::create(context)->startUploadLoginLogRequest();
    ASSERT_TRUE(drain());
    auto sent = logServer.requestsTo(kLoginLog);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].target.find("&network=WIFI&"), std::string::npos);
    EXPECT_NE(sent[1].target.find("&network=MOBILE&"), std::string::npos);
}

TEST_F(LogsAndUpdateTest, TheLoginLogLineShowsTheUrlDecoded) {
    // The spaces in this model name make the difference visible: an encoded URL would show %20 in
    // the log, and the text searched for below would not be found.
    setDeviceFact(DEVICE_GET_MODEL, "Mi Box 4S");
    logServer.standing(kLoginLog, Reply::json("{}"));
    HttpRequest::create(context)->startUploadLoginLogRequest();
    ASSERT_TRUE(drain());
    std::string all = capturedLog();
    EXPECT_NE(all.find("startUploadLoginLogRequest url=" + logServer.baseUrl() +
                       "/qeno/game/api/log/login?hsman=preinstalled&hstype=velmora&syshsman=Mi Box 4S&"),
              std::string::npos)
        << all;
}

}  // namespace
}  // namespace velmora::nettest
