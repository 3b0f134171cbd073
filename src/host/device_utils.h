#pragma once
// Device facts from the host (host class "DeviceUtils"): the identities, versions and labels
// the game-service client sends with every request. One instance, g_device, made by the
// player profile; initDeviceData fills the record and may run again to refresh it.
#include <optional>
#include <string>

#include "host/host_bridge.h"

namespace velmora {

inline constexpr const char* DEVICE_GET_APP_VER_NAME = "getPackageVersionName";
inline constexpr const char* DEVICE_GET_OS_VER = "getOsVersion";
inline constexpr const char* DEVICE_GET_IMSI = "getIMSI";
inline constexpr const char* DEVICE_GET_IMEI = "getIMEI";
inline constexpr const char* DEVICE_GET_MODEL = "getSystemModel";
inline constexpr const char* DEVICE_GET_BRAND = "getDeviceBrand";
inline constexpr const char* DEVICE_GET_UUID = "getMyUUID";

// What a query yields off the host when it has no placeholder of its own.
inline constexpr const char* kOffHostDeviceInfo = "123456789";

// The cached facts; a failed query leaves its field empty.
struct DeviceRecord {
    std::string imsi;
    std::string imei;
    std::string sysVer;
    std::string gameVer;
    std::string hsman;
    std::string hstype;
    std::string customHsman;
    std::string customHstype;
    std::string sysLan;
    std::string macAddress;
    std::string apkname;
    std::string aboutName;
};

class DeviceUtils {
public:
    explicit DeviceUtils(HostBridge& bridge);

    // The instance the profile made (g_device); nullptr before the profile exists.
    static DeviceUtils* getInstance();

    // Logs "initDeviceData", then reads every field in order, logging "name:value" each.
    void initDeviceData();
    const DeviceRecord& device() const { return device_; }

    // One query per fact; each asks the host anew.
    std::optional<std::string> getDeviceImsi();
    std::optional<std::string> getDeviceImei();
    std::optional<std::string> getOsVersion();
    std::optional<std::string> getAPPVersionName();
    std::optional<std::string> getMyUUID();
    std::optional<std::string> getSystemModel();
    std::optional<std::string> getDeviceBrand();
    std::optional<std::string> getCustomHsman();
    std::optional<std::string> getCustomHstype();
    std::optional<std::string> getSysLanguage();
    std::optional<std::string> getMacAddress();
    std::optional<std::string> getApkPackageName();
    std::optional<std::string> getAboutVersionName();
    // Not cached: asked at each upload and at the update check.
    std::optional<std::string> getNetWorkState();
    std::optional<std::string> getAppDownloadSavePath();

    // The shared path of every query: calls the host method (no arguments, a string back);
    // on failure logs the error and gives no value. Off the host it gives "123456789".
    std::optional<std::string> getDeviceInfoFromAndroid(const std::string& method);

private:
    // Off the host: the placeholder; on it: the host's answer.
    std::optional<std::string> query(const char* method, const std::string& placeholder);

    HostBridge& bridge_;
    DeviceRecord device_;
};

}  // namespace velmora
