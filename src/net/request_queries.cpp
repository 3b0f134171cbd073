/*
 * Builds the query strings that describe the device, the screen and the network. The three
 * builders list their pairs in a fixed order and pass them through one joiner, which does the
 * escaping. The result starts with no "?" or "&", so the caller supplies whatever separates it
 * from the path.
 */
#include "net/request_queries.h"

#include <initializer_list>
#include <utility>

#include "net/url_codec.h"

namespace velmora::net {
namespace {

constexpr const char* kSysType = "android";
constexpr const char* kStoreChannelLabel = "google";
constexpr const char* kStoreChannel = "google";
constexpr const char* kOtherChannel = "push";

using Pair = std::pair<const char*, std::string>;

// Joins name=value pairs with "&", encoding each value; names are written as given.
std::string join(std::initializer_list<Pair> pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Only the first pair finds the output empty, so no separator leads or trails.
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

}  // namespace

// A size of 1136.5 by 640 gives "1136x640".
std::string screenText(Size2 visibleSize) {
    // A cast cuts toward zero, as the "%d" of a design size always has.
    return std::to_string(static_cast<long long>(visibleSize.width)) + "x" +
           std::to_string(static_cast<long long>(visibleSize.height));
}

std::string channelOf(const DeviceRecord& device) {
    // The comparison is exact and case-sensitive: "Google" would give "push".
    return device.customHsman == kStoreChannelLabel ? kStoreChannel : kOtherChannel;
}

std::string getEncodeCommonKey(const DeviceRecord& d, Size2 visibleSize) {
    // hsman and hstype come from the device's own fields here; the log queries send those as
    // syshsman and syshstype and put the custom labels under hsman and hstype.
    return join({{"imsi", d.imsi},
                 {"imei", d.imei},
                 {"gameVer", d.gameVer},
                 {"sysType", kSysType},
                 {"sysVer", d.sysVer},
                 {"screen", screenText(visibleSize)},
                 {"hsman", d.hsman},
                 {"hstype", d.hstype},
                 {"apkName", d.apkname}});
}

std::string getUploadLogCommonkey(const DeviceRecord& d, Size2 visibleSize, const std::string& network) {
    return join({{"hsman", d.customHsman},
                 {"hstype", d.customHstype},
                 {"syshsman", d.hsman},
                 {"syshstype", d.hstype},
                 {"screen", screenText(visibleSize)},
                 {"imsi", d.imsi},
                 {"network", network},
                 {"lan", d.sysLan},
                 {"imei", d.imei},
                 {"wifimac", d.macAddress},
                 {"android", d.sysVer},
                 {"apkName", d.apkname},
                 {"apkVer", d.gameVer},
                 {"channel", channelOf(d)}});
}

std::string getUploadSuggesCommonKey(const DeviceRecord& d, Size2 visibleSize, const std::string& network,
                                     int star, const std::string& suggest) {
    // The rating is digits with at most a minus sign and needs no escaping. The text may hold
    // anything, so it must be encoded: "a&b" goes out as "a%26b" and cannot start a pair of its
    // own.
    return join({{"hsman", d.customHsman},
                 {"hstype", d.customHstype},
                 {"syshsman", d.hsman},
                 {"syshstype", d.hstype},
                 {"screen", screenText(visibleSize)},
                 {"imsi", d.imsi},
                 {"network", network},
                 {"lan", d.sysLan},
                 {"imei", d.imei},
                 {"wifimac", d.macAddress},
                 {"android", d.sysVer},
                 {"apkname", d.apkname},
                 {"app_ver", d.gameVer},
                 {"channel", channelOf(d)}}) +
           "&star=" + std::to_string(star) + "&suggest=" + urlEncode(suggest);
}

}  // namespace velmora::net
