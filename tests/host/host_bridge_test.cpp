// The host bridge: the placeholders off the host, the host calls and their log lines on it,
// failed calls, and what the analytics and statistics wrappers send.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/ad_mob_util.h"
#include "host/data_point.h"
#include "host/data_report_utils.h"
#include "host/desktop_host_bridge.h"
#include "host/device_utils.h"
#include "host/permission_util.h"
#include "host/recording_host_bridge.h"
#include "platform/log.h"

namespace velmora {
namespace {

// Captures the release log for one test.
class LogCapture {
public:
    // Capture and echo are process-wide switches that the destructor puts back, so two of these
    // must not live at once: the first to go would end the capture for the other. A test declares
    // it before the code whose lines it checks.
    LogCapture() {
        log::setEchoToStderr(false);
        log::setCapture(false);
        log::setCapture(true);
    }
    ~LogCapture() {
        log::setCapture(false);
        log::setEchoToStderr(true);
    }
    // The captured lines that contain `text`, in order.
    std::vector<std::string> with(const std::string& text) const {
        // The match is a plain substring test and the result holds copies. A count of 1 in a test
        // therefore also says that no second line contains the same text, so the searched text has
        // to be specific enough to belong to one line.
        std::vector<std::string> out;
        for (const std::string& line : log::captured()) {
            if (line.find(text) != std::string::npos) out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> lines() const { return log::captured(); }
};

// Off the host, initDeviceData fills the record from the bridge's placeholders. The two ids are
// checked by length and digits, 16 for imsi and 15 for imei, while the fixed texts are compared
// word for word.
TEST(DesktopDevice, HoldsThePlaceholdersAndCallsNothing) {
    DesktopHostBridge bridge;
    DeviceUtils device(bridge);
    device.initDeviceData();
    const DeviceRecord& d = device.device();
    EXPECT_EQ(d.imsi.size(), 16u);
    EXPECT_TRUE(std::all_of(d.imsi.begin(), d.imsi.end(), ::isdigit));
    EXPECT_EQ(d.imei.size(), 15u);
    EXPECT_TRUE(std::all_of(d.imei.begin(), d.imei.end(), ::isdigit));
    EXPECT_EQ(d.sysVer, "28");
    EXPECT_EQ(d.gameVer, "1000");
    EXPECT_EQ(d.hsman, "test");
    EXPECT_FALSE(d.hstype.empty());
    EXPECT_EQ(d.customHsman, "preinstalled");
    EXPECT_EQ(d.customHstype, "velmora");
    EXPECT_EQ(d.sysLan, "lan");
    EXPECT_EQ(d.macAddress, "macaddress");
    EXPECT_EQ(d.apkname, "123456789");
    EXPECT_EQ(d.aboutName, "5.3.1");
    // A name that no fact uses still gets an answer, the same text as apkname, rather than an
    // empty or failed result.
    EXPECT_EQ(device.getDeviceInfoFromAndroid("anything"), "123456789");
    EXPECT_EQ(device.getNetWorkState(), "WIFI");
    EXPECT_EQ(device.getAppDownloadSavePath(), "download");
    // The UUID keeps its value for the whole run.
    ASSERT_TRUE(device.getMyUUID().has_value());
    // The ASSERT above has to come first, because dereferencing an empty optional is undefined
    // behaviour.
    EXPECT_TRUE(isUuidForm(*device.getMyUUID())) << *device.getMyUUID();
    EXPECT_EQ(device.getMyUUID(), device.getMyUUID());
}

// A bridge built with no arguments draws a uuid of its own, and one given a text keeps it
// unchanged. Tests that look for an exact uuid in the log rely on the second form.
TEST(DesktopDevice, EveryBridgeDrawsItsOwnUuidUnlessOneIsGiven) {
    DesktopHostBridge a, b;
    EXPECT_TRUE(isUuidForm(a.placeholders().uuid));
    EXPECT_NE(a.placeholders().uuid, b.placeholders().uuid);
    // Index 14 is the first digit of the third group: 8 digits, a dash, 4 digits and a dash take
    // up indexes 0 to 13.
    EXPECT_EQ(a.placeholders().uuid[14], '4');  // a random (version 4) UUID
    DesktopHostBridge given("01234567-89ab-4cde-8f01-23456789abcd");
    EXPECT_EQ(given.placeholders().uuid, "01234567-89ab-4cde-8f01-23456789abcd");
    // Three ways to miss the 8-4-4-4-12 form: 35 characters instead of 36, an x where index 8
    // needs a dash, and a G, which is not a hex digit.
    EXPECT_FALSE(isUuidForm("01234567-89ab-4cde-8f01-23456789abc"));
    EXPECT_FALSE(isUuidForm("01234567x89ab-4cde-8f01-23456789abcd"));
    EXPECT_FALSE(isUuidForm("0123456G-89ab-4cde-8f01-23456789abcd"));
}

// The second constructor argument is the machine's identity. The same identity has to give the
// same imsi in separate bridge objects, or a desktop would log in to another account at its next
// start.
TEST(DesktopDevice, TheLoginImsiFollowsTheMachineSoDesktopsNeverShareAnAccount) {
    DesktopHostBridge first(std::nullopt, std::string("4c4c4544003a3510804ab4c04f4e3332"));
    DesktopHostBridge again(std::nullopt, std::string("4c4c4544003a3510804ab4c04f4e3332"));
    // Differs from the first identity in its last character alone, so an imsi built from a leading
    // part of the text would fail here.
    DesktopHostBridge other(std::nullopt, std::string("4c4c4544003a3510804ab4c04f4e3333"));
    const std::string imsi = first.placeholders().imsi;
    ASSERT_EQ(imsi.size(), 16u);
    EXPECT_TRUE(std::all_of(imsi.begin(), imsi.end(), ::isdigit)) << imsi;
    EXPECT_EQ(again.placeholders().imsi, imsi);
    EXPECT_NE(other.placeholders().imsi, imsi);
    // Without a machine identity the fixed placeholder stands.
    EXPECT_EQ(DesktopHostBridge().placeholders().imsi, DevicePlaceholders().imsi);
    // An identity that is present but empty is treated like an absent one, so both end at the same
    // imsi.
    EXPECT_EQ(DesktopHostBridge(std::nullopt, std::string()).placeholders().imsi, DevicePlaceholders().imsi);
}

// Names are looked for from the line after the initDeviceData heading, with one cursor that moves
// forward and is not reset. A name logged too early is therefore passed over and reported as
// missing, even though its line exists.
TEST(DeviceFacts, AreLoggedInTheirOrderOnLinesOfTheirOwn) {
    LogCapture capture;
    DesktopHostBridge bridge("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
    DeviceUtils device(bridge);
    device.initDeviceData();
    const std::vector<std::string> names = {"imsi", "imei", "OsVersion", "gameVersion", "UUID", "hsman", "hstype",
                                            "customHsman", "customHstype", "sysLan", "macAddress", "apkname",
                                            "aboutName"};
    std::vector<std::string> lines = capture.lines();
    auto start = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.find("initDeviceData") != std::string::npos; });
    // Without the heading there is no starting point: at would be one past lines.size() and all
    // thirteen names would fail with a misleading message.
    ASSERT_NE(start, lines.end());
    size_t at = static_cast<size_t>(start - lines.begin()) + 1;
    for (const std::string& name : names) {
        bool found = false;
        // The increment runs once more after a match, so the next name starts on the following
        // line and two facts sharing a line would fail. When a name is missing, the cursor reaches
        // the end and the names after it fail too, so the first failure is the one to look at.
        for (; at < lines.size() && !found; ++at) found = lines[at].find(name + ":") != std::string::npos;
        EXPECT_TRUE(found) << name << " missing or out of order";
    }
    // The login keys and device ids show only their last four characters.
    EXPECT_EQ(capture.with("UUID:********************************eeee").size(), 1u);
    // The 36-character uuid is shown as 32 stars and eeee. Looking for its start as well catches a
    // second line that prints the value unmasked.
    EXPECT_TRUE(capture.with("aaaaaaaa-bbbb").empty());
    EXPECT_TRUE(capture.with(device.device().imsi).empty());
    EXPECT_EQ(capture.with("apkname:123456789").size(), 1u);
}

// The bridge lists the calls in the order they were made, and answer() sets the reply for one
// method name. The methods run parallel to the names in the log test above, so
// getPackageVersionName supplies gameVersion and getSystemModel supplies hsman.
TEST(HostDevice, AsksTheHostForEveryFactInOrder) {
    RecordingHostBridge bridge;
    bridge.answer("getIMSI", HostCallResult::text("460077777777777"));
    DeviceUtils device(bridge);
    device.initDeviceData();
    const std::vector<std::string> methods = {"getIMSI", "getIMEI", "getOsVersion", "getPackageVersionName",
                                              "getMyUUID", "getSystemModel", "getDeviceBrand", "getCustomHsman",
                                              "getCustomHstype", "getSysLanguage", "getMacAddress",
                                              "getApkPackageName", "getAboutVersionName"};
    // Fatal on a mismatch, because the loop indexes calls() with positions taken from methods.
    ASSERT_EQ(bridge.calls().size(), methods.size());
    for (size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(bridge.calls()[i].hostClass, "DeviceUtils");
        EXPECT_EQ(bridge.calls()[i].method, methods[i]);
        EXPECT_TRUE(bridge.calls()[i].numbers.empty());
        // JNI notation for a method that takes no arguments and returns a String.
        EXPECT_EQ(bridge.calls()[i].signature, "()Ljava/lang/String;");
    }
    EXPECT_EQ(device.device().imsi, "460077777777777");
}

TEST(HostDevice, TheHostsAnswersForLoginKeysAreLoggedMasked) {
    LogCapture capture;
    RecordingHostBridge bridge;
    bridge.answer("getIMSI", HostCallResult::text("460077777777777"));
    bridge.answer("getMyUUID", HostCallResult::text("11111111-2222-4333-8444-555555556789"));
    DeviceUtils device(bridge);
    device.initDeviceData();
    EXPECT_TRUE(capture.with("460077777777777").empty());
    EXPECT_TRUE(capture.with("11111111-2222").empty());
    // 15 digits become 11 stars plus the last four digits.
    EXPECT_FALSE(capture.with("getIMSI: ***********7777").empty());
    EXPECT_FALSE(capture.with("6789").empty());
}

// The record flattens a failed call and an empty answer to the same empty string. The getters keep
// them apart: getDeviceImsi returns no value after the failure, while getSystemModel returns a
// value that is empty.
TEST(HostDevice, AFailedQueryLeavesItsFieldEmptyAndLogsTheError) {
    LogCapture capture;
    RecordingHostBridge bridge;
    bridge.fail("getIMSI", "no SIM service");
    bridge.answer("getSystemModel", HostCallResult::text(""));  // a device without a model label
    DeviceUtils device(bridge);
    device.initDeviceData();
    EXPECT_EQ(device.device().imsi, "");
    EXPECT_EQ(device.device().hsman, "");
    // A method with neither answer() nor fail() set replies with the bridge's placeholder, and the
    // failed first query does not stop the later ones.
    EXPECT_EQ(device.device().imei, bridge.placeholders().imei);
    EXPECT_FALSE(device.getDeviceImsi().has_value());
    EXPECT_EQ(device.getSystemModel(), "");
    EXPECT_FALSE(capture.with("no SIM service").empty());
}

TEST(Analytics, SendTheCodeAndItsValuesOnTheHost) {
    RecordingHostBridge bridge;
    DataPoint point(bridge);
    EXPECT_TRUE(point.uploadAnalysisOnePara(1));
    EXPECT_TRUE(point.uploadAnalysisTwoPara(3, 7));
    EXPECT_TRUE(point.uploadAnalysisThreePara(6, 4, 2));
    // callsTo selects by host class, callsOf by method name.
    const auto calls = bridge.callsTo("DataPoint");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, UPLOAD_ANALYSIC_ONE_PARA);
    EXPECT_EQ(calls[0].numbers, (std::vector<int32_t>{1}));
    EXPECT_EQ(calls[1].method, UPLOAD_ANALYSIC_TWO_PARA);
    EXPECT_EQ(calls[1].numbers, (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(calls[2].method, UPLOAD_ANALYSIC_THREE_PARA);
    EXPECT_EQ(calls[2].numbers, (std::vector<int32_t>{6, 4, 2}));
}

TEST(Analytics, OffTheHostNothingIsCalled) {
    RecordingHostBridge bridge;
    // The recording bridge is used off the host too, so the empty list below shows that no
    // wrapper's call got as far as being recorded.
    bridge.setOnHost(false);
    DataPoint(bridge).uploadAnalysisOnePara(1);
    DataReportUtils(bridge).enterLevelUpload(3);
    AdMobUtil(bridge).hideAdMobUtil();
    DeviceUtils device(bridge);
    device.initDeviceData();
    EXPECT_TRUE(bridge.calls().empty());
    // Skipping the calls does not leave the record empty: the placeholders fill it, as on a
    // desktop.
    EXPECT_EQ(device.device().apkname, "123456789");
}

// fail() is keyed by method name, so the two-value upload on the same bridge and host class still
// succeeds. A failure comes back as false and one log line, not as an exception.
TEST(Analytics, AFailedCallIsLoggedAndReportedAsFalse) {
    LogCapture capture;
    RecordingHostBridge bridge;
    bridge.fail("uploadAnalysisOnePara", "host class missing");
    bridge.fail("hideBannerAd", "no banner");
    EXPECT_FALSE(DataPoint(bridge).uploadAnalysisOnePara(2));
    EXPECT_FALSE(AdMobUtil(bridge).hideAdMobUtil());
    EXPECT_TRUE(DataPoint(bridge).uploadAnalysisTwoPara(5, 1));
    EXPECT_EQ(capture.with("host class missing").size(), 1u);
    EXPECT_EQ(capture.with("no banner").size(), 1u);
    // The host's names differ from the wrapper's: hideAdMobUtil of AdMobUtil calls hideBannerAd on
    // the host class AdManage. fail() and callsOf need the host's method name.
    EXPECT_EQ(bridge.callsOf("hideBannerAd")[0].hostClass, "AdManage");
}

// Numbers and texts are recorded in separate lists, so the last upload splits its nine arguments
// into one text and eight numbers, with the numbers in argument order.
TEST(PlayStatistics, SendTheirArgumentsAndLogTheDurations) {
    LogCapture capture;
    RecordingHostBridge bridge;
    DataReportUtils report(bridge);
    report.enterLevelUpload(12);
    report.failLevelUpload(13);
    report.runAppDurationUpload("Wed Dec 23 08:00:00 2026", "Wed Dec 23 09:00:00 2026");
    // A and B are not dates: the texts reach the log as given, with no parsing.
    report.everyGameDurationUpload("A", "B");
    report.everyGameUseItemUpload("pass", 11, 1, 2, 3, 4, 5, 6, 7);

    const auto calls = bridge.callsTo("DataReportUtils");
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].method, "enterLevelUpload");
    EXPECT_EQ(calls[0].numbers, (std::vector<int32_t>{12}));
    EXPECT_EQ(calls[1].method, "failLevelUpload");
    EXPECT_EQ(calls[1].numbers, (std::vector<int32_t>{13}));
    EXPECT_EQ(calls[2].texts, (std::vector<std::string>{"Wed Dec 23 08:00:00 2026", "Wed Dec 23 09:00:00 2026"}));
    EXPECT_EQ(calls[3].method, "everyGameDurationUpload");
    EXPECT_EQ(calls[4].texts, (std::vector<std::string>{"pass"}));
    EXPECT_EQ(calls[4].numbers, (std::vector<int32_t>{11, 1, 2, 3, 4, 5, 6, 7}));

    EXPECT_EQ(capture.with("=== runAppDurationUpload ===").size(), 1u);
    EXPECT_EQ(capture.with("startDate:Wed Dec 23 08:00:00 2026,endDate:Wed Dec 23 09:00:00 2026").size(), 1u);
    EXPECT_EQ(capture.with("=== everyGameDurationUpload ===").size(), 1u);
    EXPECT_EQ(capture.with("startDate:A,endDate:B").size(), 1u);
}

TEST(Permission, OffTheHostSucceedsAtOnce) {
    LogCapture capture;
    DesktopHostBridge bridge;
    std::vector<std::string> answers;
    // The callback has run by the time hasAllPermission returns, so the temporary wrapper need not
    // outlive this statement.
    PermissionUtil(bridge).hasAllPermission([&](const std::string& a) { answers.push_back(a); });
    EXPECT_EQ(answers, std::vector<std::string>{"success"});
    EXPECT_EQ(capture.with("hasAllPermission:success").size(), 1u);
}

TEST(Permission, OnTheHostTheAnswerComesWhenTheHostGivesIt) {
    LogCapture capture;
    RecordingHostBridge bridge;
    // With nullopt the bridge holds the callback until answerHeld is called, as a host does while
    // the player has not decided yet.
    bridge.setCallbackAnswer("hasAllPermission", std::nullopt);
    std::vector<std::string> answers;
    {
        PermissionUtil permission(bridge);
        permission.hasAllPermission([&](const std::string& a) { answers.push_back("first " + a); });
        // A new request replaces the pending callback.
        permission.hasAllPermission([&](const std::string& a) { answers.push_back("second " + a); });
    }  // the wrapper is gone before the host answers
    EXPECT_TRUE(answers.empty());
    // Both requests reached the host. The replacing happens on the wrapper's side, so the bridge
    // still holds two callbacks.
    ASSERT_EQ(bridge.heldCallbacks("hasAllPermission"), 2);
    EXPECT_EQ(bridge.callsOf("hasAllPermission")[0].hostClass, "AppActivity");
    EXPECT_TRUE(bridge.callsOf("hasAllPermission")[0].hadCallback);
    // Held calls are answered oldest first, so this answer belongs to the first request, and yet
    // the second callback receives it: the pending callback is looked up when the answer arrives.
    // It also has to be kept outside the wrapper, which is already destroyed.
    ASSERT_TRUE(bridge.answerHeld("hasAllPermission", "denied"));
    EXPECT_EQ(answers, std::vector<std::string>{"second denied"});
    EXPECT_EQ(capture.with("hasAllPermission:denied").size(), 1u);
}

// A host answer (a payment, a permission) that lands after the screen that asked is gone,
// or after it called the wait off, runs nothing and is named once in the log.
TEST(OwnedHostCallback, AnAnswerForAGoneOrCancelledAskerIsDropped) {
    LogCapture capture;
    RecordingHostBridge bridge;
    bridge.setCallbackAnswer("pay", std::nullopt);
    std::vector<std::string> answers;
    // The int stands for the screen's state and this shared_ptr is its sole owner. The AnswerOwner
    // must not keep it alive, or the reset below would not count as the asker going away.
    auto screen = std::make_shared<int>(0);
    AnswerOwner owner(screen);
    AnswerTicket cancelled;
    // The raw pointer keeps the closure from extending the screen's life. It is valid only while
    // screen holds the int, so the owner has to be checked before the closure runs.
    auto record = [&answers, state = screen.get()](const std::string& a) {
        ++*state;  // touches the screen: ASan reports a run after it died
        answers.push_back(a);
    };
    for (int i = 0; i < 3; ++i) {
        // The third call gets a copy of the cancelled ticket, the first two a fresh ticket each.
        // Copies share their state, so cancelling the original later reaches the callback already
        // handed over.
        AnswerTicket ticket = i == 2 ? cancelled : AnswerTicket();
        bridge.callStatic(HostCall{"PayUtil", "pay", {ownedHostCallback(owner, ticket, "pay", record)}, "(I)V"});
    }
    cancelled.cancel();
    ASSERT_EQ(bridge.heldCallbacks("pay"), 3);
    ASSERT_TRUE(bridge.answerHeld("pay", "paid"));  // the asker is still there
    ASSERT_TRUE(bridge.answerHeld("pay", "paid"));
    EXPECT_EQ(answers, (std::vector<std::string>{"paid", "paid"}));
    ASSERT_TRUE(bridge.answerHeld("pay", "paid"));  // the cancelled one
    // answerHeld returned true although nothing ran: it tells that a held callback was answered,
    // not that the asker received the answer.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(capture.with("host call pay dropped: it was cancelled").size(), 1u);

    PermissionUtil permission(bridge);
    bridge.setCallbackAnswer("hasAllPermission", std::nullopt);
    // Passing an owner ties the answer to the screen. The wrapper itself stays alive here, so the
    // drop comes from the screen's end and not from the wrapper's.
    permission.hasAllPermission(record, owner);
    screen.reset();
    ASSERT_TRUE(bridge.answerHeld("hasAllPermission", "success"));
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(capture.with("host call hasAllPermission dropped: its owner is gone").size(), 1u);
}

// A DataPoint made without an argument uses the active bridge. The first upload goes to the
// recording bridge and the second to the desktop one, which leaves the recorded count at 1.
TEST(ActiveBridge, FallsBackToTheDesktopAndFollowsTheOneInstalled) {
    setActiveHostBridge(nullptr);
    EXPECT_FALSE(activeHostBridge().onHost());
    RecordingHostBridge bridge;
    setActiveHostBridge(&bridge);
    DataPoint().uploadAnalysisOnePara(1);
    // The installed bridge is a local of this test, so the pointer has to be cleared before the
    // test returns or it would dangle.
    setActiveHostBridge(nullptr);
    DataPoint().uploadAnalysisOnePara(1);
    EXPECT_EQ(bridge.callsTo("DataPoint").size(), 1u);
}

}  // namespace
}  // namespace velmora
