#pragma once
// The permission request (host class "AppActivity"). The host answers once, perhaps after
// asking the player; "success" means every permission is granted. Off the host the answer
// is "success" at once.
#include <functional>
#include <memory>
#include <string>

#include "host/host_bridge.h"

namespace velmora {

class PermissionUtil {
public:
    PermissionUtil();
    explicit PermissionUtil(HostBridge& bridge);

    // Logs "hasAllPermission:<answer>" when the answer comes and passes it on, while the
    // owner is present (a screen passes ownerOf(this)). A new request replaces the pending
    // callback of this instance.
    bool hasAllPermission(std::function<void(const std::string&)> callback, AnswerOwner owner = {});

private:
    HostBridge& bridge_;
    // Shared with the handle the host keeps, so an answer that comes after this wrapper is
    // gone still reaches the newest callback.
    std::shared_ptr<std::function<void(const std::string&)>> _callFunc;
};

}  // namespace velmora
