#include "battle/battle_requests.h"

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/log.h"

namespace velmora::battle {

BattleRequests::BattleRequests(std::weak_ptr<Node> owner, Screen screen)
    : owner_(std::move(owner)), screen_(std::move(screen)) {}

bool BattleRequests::ownerShown() const {
    auto node = owner_.lock();
    if (!node || !node->isRunning()) return false;
    const Node* root = node.get();
    while (root->getParent()) root = root->getParent();
    Director* director = Director::current();
    return !director || director->getRunningScene().get() == root;
}

void BattleRequests::send(int kind, std::string name, Send send, OnAnswer onSuccess, bool showWaiting) {
    if (!ownerShown()) return;
    // A new request replaces the pending one: the old answer is not waited for any more.
    *live_ = false;
    live_ = std::make_shared<bool>(true);
    kind_ = kind;
    name_ = std::move(name);
    send_ = std::move(send);
    onSuccess_ = std::move(onSuccess);
    request_ = HttpRequest::create();
    if (showWaiting && screen_.showWaiting) screen_.showWaiting();
    attempt(false);
}

void BattleRequests::retry() {
    if (!send_ || !request_) return;
    attempt(true);
}

void BattleRequests::cancel() {
    *live_ = false;
    busy_ = false;
}

void BattleRequests::attempt(bool isRetry) {
    busy_ = true;
    std::shared_ptr<bool> live = live_;
    std::weak_ptr<Node> owner = owner_;
    // The answer holds no screen: it checks that the request is still the one waited for
    // and that the battle is still on screen before anything of the battle runs.
    auto self = this;
    // The request stays alive until it has answered, also once the battle has gone, so
    // the balance the service confirms still reaches the profile.
    send_(*request_,
          [live, owner, self, name = name_, keep = request_](const HttpResult& result) {
              if (!*live || owner.expired()) {
                  log::info("answer to " + name + " dropped: the battle is gone");
                  return;
              }
              if (!self->ownerShown()) {
                  log::info("answer to " + name + " dropped: the battle is no longer shown");
                  return;
              }
              if (result.result == HTTP_REQUEST_FAILE) {
                  if (self->screen_.showRetry) self->screen_.showRetry();
                  return;
              }
              self->busy_ = false;
              OnAnswer done = self->onSuccess_;
              if (done) done(result);
          },
          isRetry);
}

}  // namespace velmora::battle
