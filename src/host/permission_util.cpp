/*
 * Asks the host for permissions and routes its answer through a shared callback slot, which each
 * request refills before the call goes out.
 */
#include "host/permission_util.h"

#include "host/host_call_void.h"
#include "platform/log.h"

namespace velmora {
namespace {

constexpr const char* kGranted = "success";

}  // namespace

PermissionUtil::PermissionUtil() : PermissionUtil(activeHostBridge()) {}
PermissionUtil::PermissionUtil(HostBridge& bridge)
    : bridge_(bridge), _callFunc(std::make_shared<std::function<void(const std::string&)>>()) {}

bool PermissionUtil::hasAllPermission(std::function<void(const std::string&)> callback, AnswerOwner owner) {
    *_callFunc = owner.bound() ? ownedHostCallback(std::move(owner), AnswerTicket(), "hasAllPermission", std::move(callback))
                               : std::move(callback);
    // The handle holds the slot, not this object, and reads it only when the answer comes: after
    // two requests in a row, both handles run the second callback.
    auto pending = _callFunc;
    HostCallback answer = [pending](const std::string& text) {
        log::info("hasAllPermission:" + text);
        if (*pending) (*pending)(text);
    };
    if (!bridge_.onHost()) {
        // No host to ask: everything counts as granted, at once.
        answer(kGranted);
        // The callback has already run by the time this returns.
        return true;
    }
    return host_detail::callVoid(bridge_, HostCall{"AppActivity", "hasAllPermission", {answer}, "(I)V"});
}

}  // namespace velmora
