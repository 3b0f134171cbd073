#pragma once
// The host's advertising banner (host class "AdManage"): the game only ever hides it.
#include "host/host_bridge.h"

namespace velmora {

class AdMobUtil {
public:
    AdMobUtil();
    explicit AdMobUtil(HostBridge& bridge);

    // Hides the banner so nothing stands over a battle. True when the call went through
    // (off the host nothing is called and nothing failed).
    bool hideAdMobUtil();

private:
    HostBridge& bridge_;
};

}  // namespace velmora
