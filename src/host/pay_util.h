#pragma once
// The payment bridge: hands a gold package to the host's payment service (host class
// "AppActivity", method "pay") with the package index and a callback handle. The host
// answers once, later, on the main thread, with one of the four result strings; each is
// written to the log and passed on. One PayUtil is made at the first payment and kept.
#include <functional>
#include <string>

#include "host/host_bridge.h"

namespace velmora {

inline constexpr const char* PURCHASE_SUCCESS = "purchase_success";
inline constexpr const char* PURCHASE_CANCEL = "purchase_cancel";
inline constexpr const char* PURCHASE_FAIL = "purchase_fail";
inline constexpr const char* PURCHASE_INFO_FAIL = "purchase_info_fail";

class PayUtil {
public:
    // The kept instance; it calls whichever bridge is active when it pays.
    static PayUtil& getInstance();
    PayUtil() = default;
    explicit PayUtil(HostBridge& bridge) : bridge_(&bridge) {}

    bool onHost() const { return bridge().onHost(); }
    // False when the host call failed (logged); the callback then never runs. Off the host
    // nothing is called and the answer never comes: callers pay only on the host.
    bool pay(int index, std::function<void(const std::string& result)> callback);

private:
    HostBridge& bridge() const { return bridge_ ? *bridge_ : activeHostBridge(); }
    HostBridge* bridge_ = nullptr;
};

}  // namespace velmora
