#include "host/host_bridge.h"

#include "host/desktop_host_bridge.h"

namespace velmora {
namespace {

HostBridge* g_activeBridge = nullptr;

}  // namespace

HostBridge& activeHostBridge() {
    if (g_activeBridge) return *g_activeBridge;
    // Made on first use, so a wrapper used before the shell installs its bridge still works.
    static DesktopHostBridge fallback;
    return fallback;
}

void setActiveHostBridge(HostBridge* bridge) { g_activeBridge = bridge; }

}  // namespace velmora
