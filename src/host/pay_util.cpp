/*
 * Hands a package index and a wrapped callback to the host, which delivers the payment result
 * through the wrapper.
 */
#include "host/pay_util.h"

#include "host/host_call_void.h"
#include "platform/log.h"

namespace velmora {

PayUtil& PayUtil::getInstance() {
    static PayUtil instance;
    return instance;
}

bool PayUtil::pay(int index, std::function<void(const std::string& result)> callback) {
    // callVoid reports true off the host, so this check is what makes that case false.
    if (!onHost()) {
        log::warn("PayUtil: no payment service off the host");
        return false;
    }
    // The callback is held by value because the answer may come after pay has returned.
    HostCallback answer = [callback = std::move(callback)](const std::string& result) {
        log::info("PayUtil pay result:" + result);
        if (callback) callback(result);
    };
    log::info("PayUtil pay index:" + std::to_string(index));
    return host_detail::callVoid(bridge(), HostCall{"AppActivity", "pay", {static_cast<int32_t>(index), answer}, "(II)V"});
}

}  // namespace velmora
