// The three query strings: their keys in their order and spelling, every value URL-encoded,
// the screen as whole design units, the channel taken from the custom model label.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "net/request_queries.h"
#include "net/url_codec.h"

namespace velmora::net {
namespace {

// Holds only unreserved characters, so encoding leaves each value as it is, and no two fields
// share a value, so a field written under the wrong key shows up in the expected string.
DeviceRecord placeholderDevice() {
    DeviceRecord d;
    d.imsi = "4600012345678901";
    d.imei = "861234567890123";
    d.sysVer = "28";
    d.gameVer = "1000";
    d.hsman = "test";
    d.hstype = "testbrand";
    d.customHsman = "preinstalled";
    d.customHstype = "velmora";
    d.sysLan = "lan";
    d.macAddress = "macaddress";
    d.apkname = "123456789";
    return d;
}

// Values a real device may report: spaces, Chinese, and the query's own separators.
DeviceRecord awkwardDevice() {
    DeviceRecord d = placeholderDevice();
    // An empty value keeps its key: the expected query begins "imsi=&imei=", so the order of keys
    // does not depend on the device.
    d.imsi = "";
    d.hsman = "Mi Box 4S";
    d.hstype = "小米";
    // Left raw, this would end the parameter at "&" and open a new one named "y"; encoded, it
    // stays one value, com.x%26y%3Dz.
    d.apkname = "com.x&y=z";
    d.macAddress = "aa:bb:cc:dd:ee:ff";
    d.sysLan = "zh_CN";
    // The exact label that turns the channel from push to google in the log and feedback queries.
    d.customHsman = "google";
    d.customHstype = "tv/box+1";
    return d;
}

TEST(RequestQueries, CommonQueryHasItsNineKeysInOrderWithEncodedValues) {
    struct Case {
        DeviceRecord device;
        Size2 screen;
        const char* expected;
    };
    // The second screen has a fractional height: 1440.75 must come out as 1440, with no decimal
    // point in the query.
    const Case cases[] = {
        {placeholderDevice(), {1920, 1080},
         "imsi=4600012345678901&imei=861234567890123&gameVer=1000&sysType=android&sysVer=28"
         "&screen=1920x1080&hsman=test&hstype=testbrand&apkName=123456789"},
        {awkwardDevice(), {1920, 1440.75},
         "imsi=&imei=861234567890123&gameVer=1000&sysType=android&sysVer=28"
         "&screen=1920x1440&hsman=Mi%20Box%204S&hstype=%E5%B0%8F%E7%B1%B3&apkName=com.x%26y%3Dz"},
    };
    for (const Case& c : cases) EXPECT_EQ(getEncodeCommonKey(c.device, c.screen), c.expected);
}

// The custom labels go under hsman and hstype, and the system's own move to syshsman and
// syshstype. The common query puts the system's values under hsman and hstype, so the same key
// means different things in the two.
TEST(RequestQueries, LogQueryPutsTheCustomLabelsFirstAndNamesTheChannel) {
    EXPECT_EQ(getUploadLogCommonkey(placeholderDevice(), {1920, 1080}, "WIFI"),
              "hsman=preinstalled&hstype=velmora&syshsman=test&syshstype=testbrand&screen=1920x1080"
              "&imsi=4600012345678901&network=WIFI&lan=lan&imei=861234567890123&wifimac=macaddress"
              "&android=28&apkName=123456789&apkVer=1000&channel=push");
    EXPECT_EQ(getUploadLogCommonkey(awkwardDevice(), {1920, 1080}, "4G LTE"),
              "hsman=google&hstype=tv%2Fbox%2B1&syshsman=Mi%20Box%204S&syshstype=%E5%B0%8F%E7%B1%B3"
              "&screen=1920x1080&imsi=&network=4G%20LTE&lan=zh_CN&imei=861234567890123"
              "&wifimac=aa%3Abb%3Acc%3Add%3Aee%3Aff&android=28&apkName=com.x%26y%3Dz&apkVer=1000&channel=google");
}

// Feedback writes apkname and app_ver where the log query writes apkName and apkVer, then adds
// star and suggest after the channel.
TEST(RequestQueries, FeedbackQuerySpellsItsPackageKeysApartAndEncodesTheText) {
    EXPECT_EQ(getUploadSuggesCommonKey(placeholderDevice(), {1920, 1080}, "WIFI", 4, " "),
              "hsman=preinstalled&hstype=velmora&syshsman=test&syshstype=testbrand&screen=1920x1080"
              "&imsi=4600012345678901&network=WIFI&lan=lan&imei=861234567890123&wifimac=macaddress"
              "&android=28&apkname=123456789&app_ver=1000&channel=push&star=4&suggest=%20");
    std::string q = getUploadSuggesCommonKey(awkwardDevice(), {1920, 1080}, "WIFI", 5, "很 好玩&more=1");
    EXPECT_NE(q.find("&channel=google&star=5&suggest=%E5%BE%88%20%E5%A5%BD%E7%8E%A9%26more%3D1"), std::string::npos)
        << q;
    // The encoded text contains "more%3D1", so a raw "more=1" could only come from an unencoded
    // suggestion.
    EXPECT_EQ(q.find("more=1"), std::string::npos) << "the text must not add a key of its own";
}

// The match is case-sensitive and covers the whole label: "Google" and "googleplay" both fall back
// to push, as does an empty label.
TEST(RequestQueries, OnlyTheExactStoreLabelGivesTheStoreChannel) {
    struct Case {
        const char* label;
        const char* channel;
    };
    const Case cases[] = {{"google", "google"}, {"Google", "push"}, {"googleplay", "push"}, {"", "push"},
                          {"preinstalled", "push"}};
    for (const Case& c : cases) {
        DeviceRecord d = placeholderDevice();
        d.customHsman = c.label;
        EXPECT_EQ(channelOf(d), c.channel) << c.label;
    }
}

TEST(RequestQueries, ScreenSizeIsCutTowardZero) {
    EXPECT_EQ(screenText({1920, 1080}), "1920x1080");
    // Rounding would give 1920x1081 here; cutting gives 1919x1080.
    EXPECT_EQ(screenText({1919.99, 1080.5}), "1919x1080");
    EXPECT_EQ(screenText({2560, 1440}), "2560x1440");
}

TEST(UrlCodec, EncodesAllButUnreservedAndDecodesBack) {
    EXPECT_EQ(urlEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(urlEncode("a b+c/d?e&f=g%"), "a%20b%2Bc%2Fd%3Fe%26f%3Dg%25");
    // The last text is built with an explicit length of 2, so its leading NUL byte is part of the
    // round trip.
    for (const std::string& text : std::vector<std::string>{"", "体力 复活", "tok+/=%", std::string("\0x", 2)})
        EXPECT_EQ(urlDecode(urlEncode(text)), text);
    // Log lines show what a person typed: "+" is no space, a stray "%" stays as it is.
    const std::pair<std::string, std::string> decoded[] = {
        {"%41%6a%2b", "Aj+"}, {"a+b", "a+b"}, {"100%", "100%"}, {"%4", "%4"}, {"%zz%41", "%zzA"}, {"%%41", "%A"},
    };
    // Only "%" followed by two hex digits is decoded. In "%%41" the first "%" is followed by "%4",
    // so it stays, and the scan goes on at the next character, where "%41" becomes "A".
    for (const auto& [text, plain] : decoded) EXPECT_EQ(urlDecode(text), plain) << text;
}

}  // namespace
}  // namespace velmora::net
