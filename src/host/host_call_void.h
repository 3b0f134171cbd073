#pragma once
// The shared tail of every wrapper whose host method returns nothing.
#include <string>

#include "host/host_bridge.h"

namespace velmora::host_detail {

// Off the host: no call, nothing failed. On it: the call, its error logged when it fails.
bool callVoid(HostBridge& bridge, HostCall call);

}  // namespace velmora::host_detail
