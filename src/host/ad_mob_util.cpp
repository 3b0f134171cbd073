/*
 * Sends one argument-free static call to the host through the active bridge or one passed in.
 */
#include "host/ad_mob_util.h"

#include "host/host_call_void.h"

namespace velmora {

AdMobUtil::AdMobUtil() : bridge_(activeHostBridge()) {}
AdMobUtil::AdMobUtil(HostBridge& bridge) : bridge_(bridge) {}

bool AdMobUtil::hideAdMobUtil() { return host_detail::callVoid(bridge_, HostCall{"AdManage", "hideBannerAd", {}, "()V"}); }

}  // namespace velmora
