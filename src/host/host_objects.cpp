/*
 * Owns the device facts and the banner, and publishes them through two global pointers that own
 * nothing.
 */
#include "host/host_objects.h"

#include "host/ad_mob_util.h"
#include "host/device_utils.h"

namespace velmora {

DeviceUtils* g_device = nullptr;
AdMobUtil* g_adManager = nullptr;

HostObjects::HostObjects(HostBridge& bridge)
    : bridge_(bridge), device_(std::make_unique<DeviceUtils>(bridge)),
      adManager_(std::make_unique<AdMobUtil>(bridge)) {
    // Set before the facts are read, so DeviceUtils::getInstance already answers during
    // initDeviceData.
    g_device = device_.get();
    device_->initDeviceData();
    g_adManager = adManager_.get();
}

HostObjects::~HostObjects() {
    // Globals that a newer HostObjects has taken over are left alone.
    if (g_device == device_.get()) g_device = nullptr;
    if (g_adManager == adManager_.get()) g_adManager = nullptr;
}

}  // namespace velmora
