#pragma once
// The device facts that stand in for the host's answers when the game runs off the host.
#include <string>

namespace velmora {

struct DevicePlaceholders {
    std::string imsi = "4600012345678901";   // 16 digits, IMSI form
    std::string imei = "861234567890123";    // 15 digits, IMEI form
    std::string osVersion = "28";
    std::string gameVersion = "1000";
    std::string uuid;                        // 8-4-4-4-12 hexadecimal digits
    std::string model = "test";
    std::string brand = "testbrand";
    std::string customHsman = "preinstalled";
    std::string customHstype = "velmora";
    std::string sysLanguage = "lan";
    std::string macAddress = "macaddress";
    std::string aboutVersionName = "5.3.1";
    std::string netWorkState = "WIFI";
    std::string appDownloadSavePath = "download";
};

}  // namespace velmora
