#pragma once
// The one way into the host application's native layer: a static call on a host class,
// by method name, with 32-bit whole numbers, strings and callback handles as arguments.
// Off the Android host no call is made; each wrapper then answers with the placeholders
// its backend gives.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/device_placeholders.h"
#include "platform/answer_owner.h"

namespace velmora {

// A game function the host keeps and later calls once, on the main thread, with a text.
using HostCallback = std::function<void(const std::string&)>;
using HostArg = std::variant<int32_t, std::string, HostCallback>;

// A callback for the host that runs only while its owner is present and its ticket live;
// a later answer is dropped with one log line naming what. Every screen hands the host its
// callbacks this way (a payment may answer long after the screen closed):
//
//   AnswerTicket payment;
//   HostCallback done = ownedHostCallback(ownerOf(this), payment, "pay", [this](const std::string& r) {...});
inline HostCallback ownedHostCallback(AnswerOwner owner, AnswerTicket ticket, std::string what, HostCallback fn) {
    return guardAnswer<const std::string&>(std::move(owner), std::move(ticket), "host call " + what, std::move(fn));
}

struct HostCall {
    std::string hostClass;  // simple name: "DeviceUtils", "AdManage", "DataPoint", ...
    std::string method;
    std::vector<HostArg> args;
    std::string signature;  // the method's signature in the host's own notation
};

struct HostCallResult {
    bool ok = false;
    // What the method returned: nothing, a text or a whole number.
    std::variant<std::monostate, std::string, int32_t> value;
    std::string error;  // set when ok is false

    static HostCallResult success() { return {true, std::monostate{}, {}}; }
    static HostCallResult text(std::string value) { return {true, std::move(value), {}}; }
    static HostCallResult number(int32_t value) { return {true, value, {}}; }
    static HostCallResult failure(std::string error) { return {false, std::monostate{}, std::move(error)}; }
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // True only inside the Android host application; the wrappers make calls only then.
    virtual bool onHost() const = 0;
    virtual HostCallResult callStatic(const HostCall& call) = 0;
    // The values the device queries give off the host.
    virtual const DevicePlaceholders& placeholders() const = 0;
    // Delivers host callbacks that arrived since the last frame; the frame loop calls it.
    virtual void poll() {}
};

// The bridge the wrappers use when none is handed to them. The shell installs the one it
// built before anything calls the host; until then (and after nullptr) a desktop bridge
// made on first use answers.
HostBridge& activeHostBridge();
void setActiveHostBridge(HostBridge* bridge);

}  // namespace velmora
