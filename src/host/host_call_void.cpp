/*
 * Makes a host call whose returned value is ignored; false means the call was made and failed,
 * never that it was skipped.
 */
#include "host/host_call_void.h"

#include "platform/log.h"

namespace velmora::host_detail {

bool callVoid(HostBridge& bridge, HostCall call) {
    if (!bridge.onHost()) return true;
    const std::string name = call.hostClass + "." + call.method;
    const HostCallResult r = bridge.callStatic(call);
    if (!r.ok) {
        log::warn("host call " + name + " failed: " + r.error);
        return false;
    }
    return true;
}

}  // namespace velmora::host_detail
