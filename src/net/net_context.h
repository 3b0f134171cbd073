#pragma once
// What a client instance works with: the transport, the player profile it reads and writes,
// the device record it reports, the source of request ids, the visible screen, the
// stamina manager's hook and the time-outs of an attempt. The game has one such context
// for the whole process (the shell fills it); tests build their own.
#include <functional>

#include "model/rules.h"
#include "platform/http_transport.h"

namespace velmora {

class GlobalData;
class DeviceUtils;

namespace net {

class RequestIdSource;

struct NetContext {
    HttpTransport* transport = nullptr;
    GlobalData* profile = nullptr;          // nullptr: the process's globalData
    DeviceUtils* device = nullptr;          // nullptr: g_device
    RequestIdSource* requestIds = nullptr;  // nullptr: ids from the system's secure source
    // The visible screen in design units; empty: the size the profile was given.
    std::function<Size2()> visibleSize;
    // Told the seconds until the next stamina point whenever user info arrives; the
    // stamina manager registers it, so the client knows no screen.
    std::function<void(double seconds)> onPhyTime;
    int connectTimeoutMs = kHttpConnectTimeoutMs;
    int totalTimeoutMs = kHttpTotalTimeoutMs;
};

// The process's context, used by HttpRequest::create() without arguments.
NetContext& processNetContext();

// The stamina manager's hook on the process's context (setPhyTime of g_phyManager).
void setPhyTimeHook(std::function<void(double seconds)> hook);

}  // namespace net
}  // namespace velmora
