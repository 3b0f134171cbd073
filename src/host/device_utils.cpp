/*
 * Reads device facts through the host bridge, one static call per fact, and keeps a set of them in
 * a record that can be read without a new call. Each getter names a host method; those with a
 * placeholder go through query, which gives that placeholder off the host and otherwise hands over
 * to getDeviceInfoFromAndroid. initDeviceData runs getters in a fixed order and stores their
 * answers, so the record holds only empty strings until it has run. Two lists of names decide
 * which answers are masked in the log.
 */
#include "host/device_utils.h"

#include "host/host_objects.h"
#include "platform/log.h"

namespace velmora {
namespace {

constexpr const char* kHostClass = "DeviceUtils";
constexpr const char* kStringQuerySignature = "()Ljava/lang/String;";

// The IMSI and the device UUID are what the game service logs a player in with, and the IMEI
// and MAC address identify the device: the log shows only their last four characters.
bool isIdentifying(const std::string& name) {
    // These are the labels initDeviceData logs under, matched by exact spelling and case; a label
    // renamed there but not here would have its value logged in full.
    return name == "imsi" || name == "imei" || name == "UUID" || name == "macAddress";
}

// On the host a fact is logged twice, first under its method name and then under its label, so
// this list must cover the same facts as isIdentifying.
bool isIdentifyingQuery(const std::string& method) {
    return method == "getIMSI" || method == "getIMEI" || method == "getMyUUID" || method == "getMacAddress";
}

// Keeps the length visible: the 15-digit "861234567890123" becomes eleven asterisks and "0123". A
// value of four characters or fewer is starred completely, which also keeps the subtraction below
// from wrapping around.
std::string masked(const std::string& value) {
    constexpr size_t kShown = 4;
    if (value.size() <= kShown) return std::string(value.size(), '*');
    return std::string(value.size() - kShown, '*') + value.substr(value.size() - kShown);
}

void logFact(const char* name, const std::optional<std::string>& value) {
    const std::string text = value.value_or("");
    log::info(std::string(name) + ":" + (isIdentifying(name) ? masked(text) : text));
}

}  // namespace

DeviceUtils::DeviceUtils(HostBridge& bridge) : bridge_(bridge) {}

DeviceUtils* DeviceUtils::getInstance() { return g_device; }

void DeviceUtils::initDeviceData() {
    log::info("initDeviceData");
    // A failed query leaves its field empty; login treats a missing IMSI as no SIM.
    auto fill = [](std::string& field, const char* name, std::optional<std::string> value) {
        // The field is overwritten even without a value, so a query that fails on a later run
        // clears what an earlier run stored.
        field = value.value_or("");
        logFact(name, value);
    };
    fill(device_.imsi, "imsi", getDeviceImsi());
    fill(device_.imei, "imei", getDeviceImei());
    fill(device_.sysVer, "OsVersion", getOsVersion());
    fill(device_.gameVer, "gameVersion", getAPPVersionName());
    // Logged but not kept: login asks for the UUID again when it needs it.
    logFact("UUID", getMyUUID());
    fill(device_.hsman, "hsman", getSystemModel());
    fill(device_.hstype, "hstype", getDeviceBrand());
    fill(device_.customHsman, "customHsman", getCustomHsman());
    fill(device_.customHstype, "customHstype", getCustomHstype());
    fill(device_.sysLan, "sysLan", getSysLanguage());
    fill(device_.macAddress, "macAddress", getMacAddress());
    fill(device_.apkname, "apkname", getApkPackageName());
    fill(device_.aboutName, "aboutName", getAboutVersionName());
}

// Testing onHost here keeps facts with their own placeholder from getting the shared off-host
// answer of getDeviceInfoFromAndroid. An empty placeholder still counts as a value, not as a
// failure.
std::optional<std::string> DeviceUtils::query(const char* method, const std::string& placeholder) {
    if (!bridge_.onHost()) return placeholder;
    return getDeviceInfoFromAndroid(method);
}

std::optional<std::string> DeviceUtils::getDeviceInfoFromAndroid(const std::string& method) {
    if (!bridge_.onHost()) return std::string(kOffHostDeviceInfo);
    const HostCallResult r = bridge_.callStatic(HostCall{kHostClass, method, {}, kStringQuerySignature});
    if (!r.ok) {
        log::warn("getDeviceInfoFromAndroid " + method + " failed: " + r.error);
        return std::nullopt;
    }
    // A successful call that returned nothing or a number gives an empty string; only a failed
    // call gives no value, so callers can tell the two apart.
    const std::string* text = std::get_if<std::string>(&r.value);
    const std::string value = text ? *text : std::string();
    log::info("getDeviceInfoFromAndroid " + method + ": " + (isIdentifyingQuery(method) ? masked(value) : value));
    return value;
}

// The placeholder argument is evaluated before query tests onHost, so a bridge must return a valid
// placeholders reference on the host too.
std::optional<std::string> DeviceUtils::getDeviceImsi() { return query(DEVICE_GET_IMSI, bridge_.placeholders().imsi); }
std::optional<std::string> DeviceUtils::getDeviceImei() { return query(DEVICE_GET_IMEI, bridge_.placeholders().imei); }
std::optional<std::string> DeviceUtils::getOsVersion() {
    return query(DEVICE_GET_OS_VER, bridge_.placeholders().osVersion);
}
std::optional<std::string> DeviceUtils::getAPPVersionName() {
    return query(DEVICE_GET_APP_VER_NAME, bridge_.placeholders().gameVersion);
}
std::optional<std::string> DeviceUtils::getMyUUID() { return query(DEVICE_GET_UUID, bridge_.placeholders().uuid); }
std::optional<std::string> DeviceUtils::getSystemModel() {
    return query(DEVICE_GET_MODEL, bridge_.placeholders().model);
}
std::optional<std::string> DeviceUtils::getDeviceBrand() {
    return query(DEVICE_GET_BRAND, bridge_.placeholders().brand);
}
std::optional<std::string> DeviceUtils::getCustomHsman() {
    return query("getCustomHsman", bridge_.placeholders().customHsman);
}
std::optional<std::string> DeviceUtils::getCustomHstype() {
    return query("getCustomHstype", bridge_.placeholders().customHstype);
}
std::optional<std::string> DeviceUtils::getSysLanguage() {
    return query("getSysLanguage", bridge_.placeholders().sysLanguage);
}
std::optional<std::string> DeviceUtils::getMacAddress() {
    return query("getMacAddress", bridge_.placeholders().macAddress);
}
// The package name has no placeholder of its own: off the host it is the shared answer.
std::optional<std::string> DeviceUtils::getApkPackageName() { return getDeviceInfoFromAndroid("getApkPackageName"); }
std::optional<std::string> DeviceUtils::getAboutVersionName() {
    return query("getAboutVersionName", bridge_.placeholders().aboutVersionName);
}
std::optional<std::string> DeviceUtils::getNetWorkState() {
    return query("getNetWorkState", bridge_.placeholders().netWorkState);
}
std::optional<std::string> DeviceUtils::getAppDownloadSavePath() {
    return query("getAppDownloadSavePath", bridge_.placeholders().appDownloadSavePath);
}

}  // namespace velmora
