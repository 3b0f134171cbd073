/*
 * Runs one request at a time through three states: Idle, Waiting while an answer is due, and
 * OfferingRetry after a failure. send puts up the waiting box and calls attempt, whose callback
 * leads to onAnswer; that either ends in the success handler or opens the retry box. From there
 * retryNow goes back to attempt, and cancelByPlayer sets the request aside for resendDeclined.
 * Success and the player's cancel both call reset before the screen's handler, so that handler can
 * send again at once.
 */
#include "dialogs/request_flow.h"

#include <utility>

#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "engine/node.h"
#include "engine/node_owner.h"
#include "platform/log.h"

namespace velmora {

std::shared_ptr<RequestFlow> RequestFlow::create(Node* owner, Setup setup) {
    // Worked out before setup is moved from in the call below. The parent is held weakly, so the
    // flow does not keep a closed screen alive.
    std::weak_ptr<Node> parent = setup.parent ? setup.parent->weak_from_this()
                                              : (owner ? owner->weak_from_this() : std::weak_ptr<Node>());
    return create(ownerOf(owner), parent, std::move(setup));
}

std::shared_ptr<RequestFlow> RequestFlow::create(AnswerOwner owner, std::weak_ptr<Node> parent, Setup setup) {
    return std::make_shared<RequestFlow>(std::move(owner), std::move(parent), std::move(setup));
}

RequestFlow::RequestFlow(AnswerOwner owner, std::weak_ptr<Node> parent, Setup setup)
    : owner_(std::move(owner)), parent_(std::move(parent)), setup_(std::move(setup)) {}

bool RequestFlow::send(std::string name, Send send, OnAnswer onSuccess, OnCancel onCancel) {
    if (pending()) {
        log::warn("RequestFlow: " + name + " not sent, " + name_ + " is still pending");
        return false;
    }
    if (!ownerPresent()) {
        log::info("RequestFlow: " + name + " not sent: " + owner_.absence());
        return false;
    }
    // A new send gives up the declined request for good, but only after both checks have passed; a
    // refused send leaves it available.
    declined_.reset();
    name_ = std::move(name);
    send_ = std::move(send);
    onSuccess_ = std::move(onSuccess);
    // The setup's handler is copied, not moved, so the next request still finds the default.
    onCancel_ = onCancel ? std::move(onCancel) : setup_.onCancel;
    net::NetContext& context = setup_.context ? *setup_.context : net::processNetContext();
    request_ = HttpRequest::create(context);
    request_->ownedBy(owner_);
    // The box goes up before the send, so an answer finds waitingBox_ set however soon it comes.
    showWaiting();
    attempt(false);
    return true;
}

bool RequestFlow::offerRetry(std::string name, Send send, OnAnswer onSuccess, OnCancel onCancel) {
    if (pending() || !ownerPresent()) {
        log::info("RequestFlow: no retry offered for " + name + (pending() ? ", " + name_ + " is pending" : ""));
        return false;
    }
    name_ = std::move(name);
    send_ = std::move(send);
    onSuccess_ = std::move(onSuccess);
    onCancel_ = onCancel ? std::move(onCancel) : setup_.onCancel;
    net::NetContext& context = setup_.context ? *setup_.context : net::processNetContext();
    request_ = HttpRequest::create(context);
    request_->ownedBy(owner_);
    // Nothing goes out yet: the first attempt happens in retryNow, when the player presses OK.
    showRetry();
    return true;
}

void RequestFlow::attempt(bool isRetry) {
    // onAnswer drops whatever arrives outside Waiting, so the state is set before the request
    // starts.
    state_ = State::Waiting;
    // The request keeps the flow alive until it answers; the box handlers after that.
    std::shared_ptr<RequestFlow> self = shared_from_this();
    std::shared_ptr<HttpRequest> request = request_;
    send_(*request, [self, request](const HttpResult& result) {
        // An answer of a request this flow has since let go of is not this flow's any more.
        if (self->request_ == request) self->onAnswer(result);
    }, isRetry);
}

void RequestFlow::onAnswer(const HttpResult& result) {
    // HttpRequest has already dropped answers of an absent owner or a cancelled request.
    if (state_ != State::Waiting || !ownerPresent()) return;
    takeDown(waitingBox_);
    if (result.result == HTTP_REQUEST_FAILE) {
        showRetry();
        return;
    }
    // Taken out first because reset clears onSuccess_. reset then comes before the call, as send
    // would otherwise find the flow pending and refuse the next step.
    OnAnswer done = std::move(onSuccess_);
    reset();
    // Last: the handler may start the next step of a chain on this flow.
    if (done) done(result);
}

void RequestFlow::retryNow() {
    if (state_ != State::OfferingRetry || !ownerPresent()) return;
    takeDown(retryBox_);
    showWaiting();
    attempt(true);
}

void RequestFlow::cancelByPlayer() {
    if (state_ != State::OfferingRetry || !ownerPresent()) return;
    takeDown(retryBox_);
    // Copied because the original moves into declined_ on the next line, where a later resend
    // needs it again.
    OnCancel cancelled = onCancel_;
    declined_ = Declined{name_, std::move(send_), std::move(onSuccess_), std::move(onCancel_)};
    reset();
    if (cancelled) cancelled();
}

bool RequestFlow::resendDeclined() {
    // request_ is reused here, not created anew, because this is the same request going out again
    // with isRetry true.
    if (pending() || !declined_ || !request_) return false;
    if (!ownerPresent()) {
        log::info("RequestFlow: " + declined_->name + " not sent again: " + owner_.absence());
        return false;
    }
    name_ = std::move(declined_->name);
    send_ = std::move(declined_->send);
    onSuccess_ = std::move(declined_->onSuccess);
    onCancel_ = std::move(declined_->onCancel);
    declined_.reset();
    showWaiting();
    attempt(true);
    return true;
}

void RequestFlow::cancel() {
    declined_.reset();
    if (request_) request_->cancel();
    // A flow whose owner is gone leaves its boxes alone: they went with the screen.
    if (ownerPresent()) {
        takeDown(waitingBox_);
        takeDown(retryBox_);
    }
    reset();
}

// Leaves name_, request_ and declined_ in place, because resendDeclined still needs request_.
// Clearing the handlers also releases whatever they captured.
void RequestFlow::reset() {
    state_ = State::Idle;
    send_ = nullptr;
    onSuccess_ = nullptr;
    onCancel_ = nullptr;
}

void RequestFlow::showWaiting() {
    std::shared_ptr<Node> parent = parent_.lock();
    if (!parent) return;
    auto box = DialogLayer::createWaitingLayer(setup_.waitingText);
    parent->addChild(box, setup_.waitingZOrder);
    waitingBox_ = box;
}

void RequestFlow::showRetry() {
    // Set before the parent check: without a parent no box opens, yet the flow stays pending until
    // retryNow, cancelByPlayer or cancel is called.
    state_ = State::OfferingRetry;
    std::shared_ptr<Node> parent = parent_.lock();
    if (!parent) return;
    // The box's buttons keep the flow alive as long as the box shows (it lives on the screen).
    std::shared_ptr<RequestFlow> self = shared_from_this();
    auto box = DialogLayer::createDialog(setup_.retryText, DIALOAG_STYLE_OK_CANCEL, [self] { self->retryNow(); },
                                         [self] { self->cancelByPlayer(); });
    parent->addChild(box, setup_.retryZOrder);
    retryBox_ = box;
}

// The box may already have gone with its screen; the weak pointer then locks to null and only the
// reset is left to do.
void RequestFlow::takeDown(std::weak_ptr<DialogLayer>& box) {
    if (auto shown = box.lock()) shown->removeFromParent();
    box.reset();
}

}  // namespace velmora
