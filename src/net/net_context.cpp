/*
 * Holds the one context the process shares, built on first use, and installs its hook.
 */
#include "net/net_context.h"

#include <utility>

namespace velmora::net {

NetContext& processNetContext() {
    static NetContext context;
    return context;
}

void setPhyTimeHook(std::function<void(double seconds)> hook) { processNetContext().onPhyTime = std::move(hook); }

}  // namespace velmora::net
