#pragma once
// The objects that live for the whole run once the splash has made them: the profile
// (globalData), the host objects (g_device, g_adManager), the stamina timer (g_phyManager)
// and the sound (g_music). The runtime owns the objects; the process-wide pointers only
// refer to them and are cleared when the run ends.
#include <memory>

#include "host/host_objects.h"
#include "hub/physical_manage.h"
#include "model/global_data.h"
#include "sound/music.h"

namespace velmora::shell {

struct ProcessObjects {
    std::unique_ptr<GlobalData> profile;
    std::unique_ptr<HostObjects> host;
    std::unique_ptr<hub::PhysicalManage> phyManager;
    std::unique_ptr<Music> music;

    ProcessObjects() = default;
    ProcessObjects(const ProcessObjects&) = delete;
    ProcessObjects& operator=(const ProcessObjects&) = delete;
    ~ProcessObjects() { clear(); }

    // Start-up step 3: every process-wide object starts empty.
    void clear() {
        globalData = nullptr;
        g_music = nullptr;
        music.reset();
        g_phyManager = nullptr;
        phyManager.reset();
        host.reset();
        profile.reset();
    }
};

}  // namespace velmora::shell
