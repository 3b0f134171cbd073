#pragma once
// How the hub's pieces send a request: through the hub's one request flow (MainLayer's
// sendRequest), so the waiting box, the network-error box whose OK resends the very same
// request (same body, same X-Request-Id) and its Cancel are the hub's. False when nothing
// was sent (another request of the hub is out).
#include <functional>
#include <string>

#include "dialogs/request_flow.h"

namespace velmora::hub {

using SendHubRequest = std::function<bool(std::string name, RequestFlow::Send send, RequestFlow::OnAnswer onAnswer)>;

}  // namespace velmora::hub
