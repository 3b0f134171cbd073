#pragma once
// One request to the game service as every screen runs it: send it, show the waiting box,
// and on a failure show the screen's retry box, whose OK sends the very same request again
// (same body, same X-Request-Id: the service applies it at most once) and whose Cancel runs
// the screen's cancel. The flow remembers the pending request itself. A refusal (a code
// other than 200) is an answer: the success handler gets it and decides.
//
// Everything is bound to the owner node: once it is gone or no longer in the running scene,
// no handler runs and no box is touched (the log names the dropped answer once). What the
// service confirmed still reaches the profile (HttpRequest saves the balances).
//
//   flow_ = RequestFlow::create(this, {.retryText = "网络异常，是否重试", .onCancel = [this] { close(); }});
//   void HubLayer::buyGold(int gold) {              // a chain: each step starts the next
//       flow_->send("add gold", [gold](HttpRequest& r, HttpCallback done, bool again) {
//           r.startAddGoldRequest(gold, "buy gold", done, again);
//       }, [this](const HttpResult& r) {
//           setGoldCountLabel(r.data.value_or(0));
//           flow_->send("user info", [](HttpRequest& r, HttpCallback done, bool) {
//               r.startGetUserInfoRequest(done);
//           }, [this](const HttpResult&) { refreshStamina(); });
//       });
//   }
//   // closing: flow_->cancel();  nothing of the pending answer runs any more
//
// Capturing `this` in the handlers is safe: they run only while the owner is present.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/rules.h"
#include "net/http_request.h"
#include "platform/answer_owner.h"

namespace velmora {

class DialogLayer;
class Node;

class RequestFlow : public std::enable_shared_from_this<RequestFlow> {
public:
    // Starts (isRetry false) or resends (isRetry true) the operation on the request.
    using Send = std::function<void(HttpRequest& request, HttpCallback done, bool isRetry)>;
    using OnAnswer = std::function<void(const HttpResult&)>;
    using OnCancel = std::function<void()>;

    struct Setup {
        std::string retryText;             // the screen's retry box, e.g. "网络错误，是否重试"
        OnCancel onCancel;                 // the retry box's Cancel (Back too)
        int waitingZOrder = DIALOG_ZORDER;
        int retryZOrder = DIALOG_ZORDER;
        std::string waitingText;           // empty: "请稍候..."
        Node* parent = nullptr;            // where the boxes go; none: on the owner
        net::NetContext* context = nullptr;  // none: the process's
    };

    // owner must be held by a shared_ptr (any node made by create()).
    static std::shared_ptr<RequestFlow> create(Node* owner, Setup setup);
    // A flow on any owner (tests, or a screen that is no node).
    static std::shared_ptr<RequestFlow> create(AnswerOwner owner, std::weak_ptr<Node> parent, Setup setup);

    // Sends a new request, named for the log. onCancel, when given, replaces the setup's
    // for this request. False (and nothing sent) while another request is pending or when
    // the owner is already gone.
    bool send(std::string name, Send send, OnAnswer onSuccess, OnCancel onCancel = {});
    // A request that failed outside the flow (a timer's own background refresh): the retry
    // box opens for it as if the flow had sent it, and its OK sends it through the flow.
    // False (and no box) while another request is pending or when the owner is gone: a
    // box already open is never stacked.
    bool offerRetry(std::string name, Send send, OnAnswer onSuccess, OnCancel onCancel = {});
    // "Not now": the pending request's answer is dropped and its boxes come down; no
    // handler runs. The transfer already out still lands and updates the profile.
    void cancel();

    bool pending() const { return state_ != State::Idle; }
    bool waiting() const { return state_ == State::Waiting; }
    bool offeringRetry() const { return state_ == State::OfferingRetry; }
    const std::string& pendingName() const { return name_; }
    // The request of the pending (or last) send, and the boxes while they show.
    const std::shared_ptr<HttpRequest>& request() const { return request_; }
    std::shared_ptr<DialogLayer> waitingBox() const { return waitingBox_.lock(); }
    std::shared_ptr<DialogLayer> retryBox() const { return retryBox_.lock(); }

    // What the retry box's buttons do; public for screens that offer their own retry box.
    void retryNow();
    void cancelByPlayer();

    // A request whose retry box the player declined may still have been applied (only its
    // answer was lost). A screen that must not let the player ask twice for the same thing
    // (a paid package whose gold is owed) sends it again later with resendDeclined: the
    // same request (same body, same X-Request-Id), its handlers as before. False when
    // nothing was declined since the last send or cancel, or while a request is pending.
    bool resendDeclined();
    bool hasDeclined() const { return declined_.has_value(); }

    RequestFlow(AnswerOwner owner, std::weak_ptr<Node> parent, Setup setup);

private:
    enum class State { Idle, Waiting, OfferingRetry };

    bool ownerPresent() const { return owner_.present(); }
    void attempt(bool isRetry);
    void onAnswer(const HttpResult& result);
    void showWaiting();
    void showRetry();
    void takeDown(std::weak_ptr<DialogLayer>& box);
    void reset();

    AnswerOwner owner_;
    std::weak_ptr<Node> parent_;
    Setup setup_;
    State state_ = State::Idle;
    std::string name_;
    Send send_;
    OnAnswer onSuccess_;
    OnCancel onCancel_;
    std::shared_ptr<HttpRequest> request_;
    struct Declined {
        std::string name;
        Send send;
        OnAnswer onSuccess;
        OnCancel onCancel;
    };
    std::optional<Declined> declined_;
    std::weak_ptr<DialogLayer> waitingBox_;
    std::weak_ptr<DialogLayer> retryBox_;
};

}  // namespace velmora
