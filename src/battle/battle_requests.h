#pragma once
// The battle's one pending request to the game service, bound to the battle screen: its
// answer reaches the screen only while that screen is shown; once the player has left,
// nothing of it runs (the profile still takes the balance the service confirmed). A
// failure offers the retry box, whose OK sends the very same request again on the same
// instance (same body, same X-Request-Id), so the service applies it once.
#include <functional>
#include <memory>
#include <string>

#include "net/http_request.h"

namespace velmora {
class Node;
}

namespace velmora::battle {

class BattleRequests {
public:
    // Starts (isRetry false) or resends (isRetry true) the operation on the request.
    using Send = std::function<void(HttpRequest& request, HttpCallback done, bool isRetry)>;
    using OnAnswer = std::function<void(const HttpResult&)>;
    // The screen's side: what shows while waiting, what a failure shows.
    struct Screen {
        std::function<void()> showWaiting;
        std::function<void()> showRetry;
    };

    BattleRequests(std::weak_ptr<Node> owner, Screen screen);

    // Kept for the retry box: kind is one of the battle's HTTP_REQUEST_TYPE_*.
    void send(int kind, std::string name, Send send, OnAnswer onSuccess, bool showWaiting);
    // The retry box's OK: the pending request once more, as it was.
    void retry();
    // Nothing of the pending answer runs any more.
    void cancel();

    int pendingKind() const { return kind_; }
    // A request is out or its retry box is offered.
    bool busy() const { return busy_; }
    const std::shared_ptr<HttpRequest>& request() const { return request_; }

private:
    void attempt(bool isRetry);
    bool ownerShown() const;

    std::weak_ptr<Node> owner_;
    Screen screen_;
    int kind_ = 0;
    std::string name_;
    Send send_;
    OnAnswer onSuccess_;
    std::shared_ptr<HttpRequest> request_;
    bool busy_ = false;
    std::shared_ptr<bool> live_ = std::make_shared<bool>(true);
};

}  // namespace velmora::battle
