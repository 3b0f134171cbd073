#pragma once
// The process's host objects: the device facts (g_device) and the banner (g_adManager).
// The shell makes them right after the player profile, on the bridge it chose; tests make
// their own beside the profile they build. While an instance lives, the two globals point
// at its objects; it clears them when it goes.
#include <memory>

namespace velmora {

class AdMobUtil;
class DeviceUtils;
class HostBridge;

// The instances of the running process; nullptr while no HostObjects lives.
extern DeviceUtils* g_device;
extern AdMobUtil* g_adManager;

class HostObjects {
public:
    // Reads the device facts once (initDeviceData) before anything asks for them.
    explicit HostObjects(HostBridge& bridge);
    ~HostObjects();
    HostObjects(const HostObjects&) = delete;
    HostObjects& operator=(const HostObjects&) = delete;

    DeviceUtils& device() { return *device_; }
    AdMobUtil& adManager() { return *adManager_; }
    HostBridge& bridge() { return bridge_; }

private:
    HostBridge& bridge_;
    std::unique_ptr<DeviceUtils> device_;
    std::unique_ptr<AdMobUtil> adManager_;
};

}  // namespace velmora
