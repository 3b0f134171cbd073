#pragma once
// The game's one client of its remote services. Every operation a screen starts runs on a
// new instance (create), which lives until its last completion: an instance is shared only
// by the requests of one chain and by its own retries. A failed attempt is sent again at
// once, at most HTTP_MAX_RETRY_COUNT times, and each operation ends with exactly one call
// of its callback, always from the transport's poll() on the main thread.
//
//   HttpRequest::create()->startBuyPropRequest("weapon01", price, 1, [](const HttpResult& r) {
//       if (r.result == HTTP_REQUEST_FAILE) { /* network-error box */ }
//       else if (r.code == 200) { /* bought: r.data is the gold left */ }
//   });
//
// A screen binds the answer to itself, so nothing of it runs once the screen is gone or no
// longer shown, and may call the wait off (the one line of the log names the dropped answer):
//
//   auto request = HttpRequest::create();
//   request->ownedBy(ownerOf(this)).startGetUserInfoRequest([this](const HttpResult& r) { ... });
//   request->cancel();   // the screen closes: whatever comes back is dropped
//
// What the service confirmed reaches the profile whether or not the callback runs: user
// info writes gold and stamina, a bought item or added gold writes the gold left, spent or
// added stamina writes the stamina left (savePlayerGold, savePlayerAP), before the callback.
// Screens mostly send through RequestFlow (dialogs/request_flow.h), which does all this.
//
// The process's context (net::processNetContext) is filled by the shell: the transport,
// and by default globalData and g_device. The stamina manager registers its hook with
// net::setPhyTimeHook.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/net_constants.h"
#include "platform/answer_owner.h"
#include "net/net_context.h"
#include "platform/http_transport.h"

namespace velmora {

class GlobalData;
class DeviceUtils;

// What a callback receives. result is HTTP_REQUEST_SUCCESS or HTTP_REQUEST_FAILE; the other
// fields are filled where the operation names them and are left empty otherwise.
struct HttpResult {
    int result = HTTP_REQUEST_FAILE;
    int code = 0;               // the answer's code (buy, stamina spend, update check)
    std::optional<int> data;    // gold or stamina after the change; absent when not sent
    std::string downloadUrl;    // update check: where the newer package lies
    std::string fileName;       // update check: the package's file name
};
using HttpCallback = std::function<void(const HttpResult&)>;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    static constexpr const char* POST = "POST";
    static constexpr const char* GET = "GET";

    // A new instance on the process's context, or on a given one (which must outlive it).
    static std::shared_ptr<HttpRequest> create();
    static std::shared_ptr<HttpRequest> create(net::NetContext& context);

    // ---- who waits. The owner holds for every later operation of the instance; without
    // one the callback always runs. cancel() is final: the instance's callbacks never run
    // again, while the transfers already out still land and still update the profile.
    HttpRequest& ownedBy(AnswerOwner owner);
    // The callback goes at once: it may hold whoever waits (a request flow holds this
    // instance in turn), and it would never run again anyway.
    void cancel() {
        ticket_.cancel();
        callback = nullptr;
    }
    bool cancelled() const { return ticket_.cancelled(); }
    const AnswerTicket& ticket() const { return ticket_; }

    // ---- login chain: login, passed level, owned sub-weapons, user info, bind where needed.
    // forceImsi logs in with the SIM identity whatever the profile says.
    void startLoginRequest(HttpCallback callback, bool forceImsi = false);
    // Gold, stamina and the stamina timer; the chain's fourth step, also used alone.
    void startGetUserInfoRequest(HttpCallback callback);
    // The chain's other steps; only the chain starts them.
    void startBindRequest(HttpCallback callback);
    void getPassLevel(HttpCallback callback);
    void getPropCount(HttpCallback callback);

    // ---- account operations. With isRetry the instance sends again the body and request
    // id of its own earlier call (a screen's "try again" on the same instance), with a
    // fresh round of attempts; on a new instance it is an ordinary first call.
    // The callback gets the answer's code and data ("data" is the gold after a purchase).
    void startBuyPropRequest(const std::string& item, int price, int num, HttpCallback callback,
                             bool isRetry = false);
    void startAddGoldRequest(int gold, const std::string& remark, HttpCallback callback, bool isRetry = false);
    // The same credit as an earlier instance sent under requestId (kept in the profile
    // across a quit): the service answers it as the first time, or applies it once.
    void resumeAddGoldRequest(int gold, const std::string& remark, const std::string& requestId,
                              HttpCallback callback);
    // The body is always "5", the stamina one game costs, whatever amount is passed.
    void startSubPhyRequest(int amount, HttpCallback callback, bool isRetry = false);
    void startAddPhyRequest(int amount, const std::string& remark, HttpCallback callback, bool isRetry = false);
    // Sends the current level, read anew at every attempt. With isRetry, as above, the
    // instance sends again under its earlier request id (and, for the stock, its figures).
    void uploadPassLevel(HttpCallback callback, bool isRetry = false);
    void uploadPropCount(int count, int kind, HttpCallback callback, bool isRetry = false);

    // ---- logs and the update check.
    // Fire and forget: no callback, a failure is dropped silently.
    void startUploadLoginLogRequest();
    // Not sent (and no callback) when the rating or the text is missing or the text empty.
    void startUploadSuggestRequest(std::optional<int> star, std::optional<std::string> suggest,
                                   HttpCallback callback);
    // Not sent without a callback. code 200 with downloadUrl and fileName, or 305: nothing newer.
    void startCheckUpdate(HttpCallback callback);

    // ---- state, for the screens' retry boxes and for tests
    int retryCount() const { return retryCount_; }
    std::optional<bool> isLoginByImsi() const { return isLoginByImsi_; }
    const std::string& postData() const { return postData_; }
    const std::string& requestId() const { return requestId_; }

    explicit HttpRequest(net::NetContext& context);

private:
    // One attempt as it goes out, and the same with the token masked for the log.
    struct Wire {
        std::string method;
        std::string url;
        std::string logUrl;
        std::string body;
        std::string logBody;
        bool jsonContentType = false;
        bool carriesRequestId = false;
    };
    using Handler = void (HttpRequest::*)(const HttpResponse&);

    // ---- plumbing (http_request.cpp)
    GlobalData& profile();
    DeviceUtils& device();
    Size2 visibleSize();
    std::string commonQuery();
    std::string newRequestId();
    // uid and token as a query: "uid=<enc>&token=<enc>", and the same with the mask.
    std::string accountQuery(bool forLog);
    void send(const Wire& wire, Handler handler);
    // Writes prefix and text to the release log, the token and the device identities masked.
    void note(const std::string& prefix, const std::string& text);
    // The answer's ready state and status, as every handler writes them.
    void logState(const HttpResponse& response);
    std::string loggable(const HttpResponse& response);
    static bool answered(const HttpResponse& response);
    // Counts a retry and runs again(), or tells that the retries are spent.
    bool retry(void (HttpRequest::*again)());
    // A paid package's credit kept in the profile under this request's id is answered.
    void settleOwedPackage();
    // Takes the callback and names the operation for the log.
    void begin(const char* operation, HttpCallback done);
    void finish(const HttpResult& result);
    void finishFailed();

    // ---- login chain (http_request_login.cpp)
    void loginAttempt();
    void passLevelAttempt();
    void propCountAttempt();
    void userInfoAttempt();
    void bindAttempt();
    void onLoginAnswer(const HttpResponse& response);
    void onPassLevelAnswer(const HttpResponse& response);
    void onPropCountAnswer(const HttpResponse& response);
    void onUserInfoAnswer(const HttpResponse& response);
    void onBindAnswer(const HttpResponse& response);
    Wire accountGet(const char* path);

    // ---- account operations (http_request_account.cpp)
    void keepBody(const std::string& body, bool isRetry);
    void buyAttempt();
    void addGoldAttempt();
    void subPhyAttempt();
    void addPhyAttempt();
    void passSaveAttempt();
    void propSaveAttempt();
    void onBuyAnswer(const HttpResponse& response);
    void onAddGoldAnswer(const HttpResponse& response);
    void onSubPhyAnswer(const HttpResponse& response);
    void onAddPhyAnswer(const HttpResponse& response);
    void onPassSaveAnswer(const HttpResponse& response);
    void onPropSaveAnswer(const HttpResponse& response);
    Wire accountPost(const char* path);

    // ---- logs and update check (http_request_logs.cpp)
    void loginLogAttempt();
    void suggestAttempt();
    void checkUpdateAttempt();
    void onLoginLogAnswer(const HttpResponse& response);
    void onSuggestAnswer(const HttpResponse& response);
    void onCheckUpdateAnswer(const HttpResponse& response);
    Wire serviceGet(const std::string& url);

    net::NetContext& context_;
    HttpCallback callback;
    AnswerOwner owner_;
    AnswerTicket ticket_;
    std::string operation_;
    int retryCount_ = 0;
    std::string postData_;
    std::string requestId_;
    std::optional<bool> isLoginByImsi_;
    // A forced login stays forced on its retries: dropping the force would log in with
    // the device account again, bind again, meet the same refusal and start over.
    bool forceImsi_ = false;
    std::string loginKey_;  // the key of the last login attempt, kept out of the log
    int propNum = 0;
    int propId = 0;
    int star = 0;
    std::string suggest;
};

}  // namespace velmora
