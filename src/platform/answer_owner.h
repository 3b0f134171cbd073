#pragma once
// Who waits for an answer that comes later (a service reply, a host callback), and how the
// wait is called off. An answer is delivered only while its owner is present: the object
// still exists and, when a "still shown" test was given, that test holds. A ticket lets the
// asker drop an answer it no longer wants. Both are plain values, copied freely; all of it
// runs on the main thread.
//
//   AnswerOwner owner(weakScreen, [weakScreen] { return shownNow(weakScreen); });
//   AnswerTicket ticket;
//   auto onAnswer = guardAnswer<const std::string&>(owner, ticket, "payment", [](const std::string& t) { ... });
//   ticket.cancel();   // from now on onAnswer drops what it gets
//
// Screens make their owner with ownerOf(node) (engine/node_owner.h).
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/log.h"

namespace velmora {

class AnswerOwner {
public:
    // Nobody in particular: always present (the process itself asks).
    AnswerOwner() = default;
    explicit AnswerOwner(std::weak_ptr<const void> anchor, std::function<bool()> stillShown = {})
        : bound_(true), anchor_(std::move(anchor)), stillShown_(std::move(stillShown)) {}

    bool bound() const { return bound_; }
    // False once the owner is destroyed or no longer shown.
    bool present() const {
        if (!bound_) return true;
        if (anchor_.expired()) return false;
        return !stillShown_ || stillShown_();
    }
    // Why an answer for this owner would be dropped now; empty while it is present.
    std::string absence() const {
        if (!bound_) return {};
        if (anchor_.expired()) return "its owner is gone";
        if (stillShown_ && !stillShown_()) return "its owner is no longer shown";
        return {};
    }

private:
    bool bound_ = false;
    std::weak_ptr<const void> anchor_;
    std::function<bool()> stillShown_;
};

// A handle to call off one wait. Copies share it; a default ticket is live.
class AnswerTicket {
public:
    AnswerTicket() : cancelled_(std::make_shared<bool>(false)) {}
    void cancel() { *cancelled_ = true; }
    bool cancelled() const { return *cancelled_; }

private:
    std::shared_ptr<bool> cancelled_;
};

// Why an answer must be dropped: cancelled, or its owner absent; empty when it may run.
inline std::string answerDropReason(const AnswerOwner& owner, const AnswerTicket& ticket) {
    if (ticket.cancelled()) return "it was cancelled";
    return owner.absence();
}

// fn wrapped so that it runs only for a present owner and a live ticket. The first call it
// drops writes one log line naming what; later drops of the same wrapper stay silent.
template <class... Args>
std::function<void(Args...)> guardAnswer(AnswerOwner owner, AnswerTicket ticket, std::string what,
                                         std::function<void(Args...)> fn) {
    auto logged = std::make_shared<bool>(false);
    return [owner = std::move(owner), ticket = std::move(ticket), what = std::move(what), fn = std::move(fn),
            logged](Args... args) {
        const std::string reason = answerDropReason(owner, ticket);
        if (reason.empty()) {
            if (fn) fn(std::forward<Args>(args)...);
            return;
        }
        if (!*logged) {
            *logged = true;
            log::info("answer to " + what + " dropped: " + reason);
        }
    };
}

}  // namespace velmora
