#pragma once
// The query strings every request carries, built from the device record and the visible
// screen: the common query of the game service, the log query of the login log and the
// update check, and the feedback query. Every value in them is URL-encoded.
#include <string>

#include "host/device_utils.h"
#include "model/rules.h"

namespace velmora::net {

// "%dx%d" of the visible size in design units, width first, fractions cut off.
std::string screenText(Size2 visibleSize);

// The channel the uploads name: "google" for the store build, "push" for every other one.
std::string channelOf(const DeviceRecord& device);

// imsi, imei, gameVer, sysType ("android"), sysVer, screen, hsman, hstype, apkName.
std::string getEncodeCommonKey(const DeviceRecord& device, Size2 visibleSize);

// hsman and hstype are the host's custom labels here, syshsman and syshstype the model and
// the brand; network is the state asked of the host for this request.
std::string getUploadLogCommonkey(const DeviceRecord& device, Size2 visibleSize, const std::string& network);

// The log query's values with the package keys spelt "apkname" and "app_ver", then the
// rating and the text.
std::string getUploadSuggesCommonKey(const DeviceRecord& device, Size2 visibleSize, const std::string& network,
                                     int star, const std::string& suggest);

}  // namespace velmora::net
