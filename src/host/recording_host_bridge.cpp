/*
 * Plays the host in memory: callStatic records a call, picks its result from the answers set for
 * the method or from the placeholders, and then answers or holds the callbacks passed in. Answers,
 * callback texts and held callbacks are all keyed by method name alone, so two host classes with a
 * method of the same name share them. A test sets answers before the code under test makes its
 * call, and releases held callbacks afterwards.
 */
#include "host/recording_host_bridge.h"


namespace velmora {
namespace {

// A fixed UUID keeps recorded runs the same from one test run to the next.
constexpr const char* kRecordedUuid = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";

}  // namespace

RecordingHostBridge::RecordingHostBridge() {
    placeholders_.uuid = kRecordedUuid;
    callbackAnswers_["hasAllPermission"] = std::string("success");
}

void RecordingHostBridge::answer(const std::string& method, HostCallResult result) {
    answers_[method] = std::move(result);
}

void RecordingHostBridge::fail(const std::string& method, const std::string& error) {
    // Shares the map with answer, so whichever of the two was called last for a method decides its
    // result.
    answers_[method] = HostCallResult::failure(error);
}

void RecordingHostBridge::setCallbackAnswer(const std::string& method, std::optional<std::string> text) {
    // Affects later calls only; callbacks already held stay held until answerHeld releases them.
    callbackAnswers_[method] = std::move(text);
}

bool RecordingHostBridge::answerHeld(const std::string& method, const std::string& text) {
    auto it = held_.find(method);
    if (it == held_.end() || it->second.empty()) return false;
    // Taken out of the list before it runs, because the callback may call the same method again
    // and add to or shift this list.
    HostCallback callback = std::move(it->second.front());
    it->second.erase(it->second.begin());
    if (callback) callback(text);
    return true;
}

int RecordingHostBridge::heldCallbacks(const std::string& method) const {
    auto it = held_.find(method);
    return it == held_.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<RecordedHostCall> RecordingHostBridge::callsTo(const std::string& hostClass) const {
    std::vector<RecordedHostCall> out;
    for (const RecordedHostCall& c : calls_) {
        if (c.hostClass == hostClass) out.push_back(c);
    }
    return out;
}

std::vector<RecordedHostCall> RecordingHostBridge::callsOf(const std::string& method) const {
    std::vector<RecordedHostCall> out;
    for (const RecordedHostCall& c : calls_) {
        if (c.method == method) out.push_back(c);
    }
    return out;
}

HostCallResult RecordingHostBridge::defaultAnswer(const std::string& method) const {
    const DevicePlaceholders& p = placeholders_;
    // The table stores member pointers, not values, so a change made through mutablePlaceholders
    // shows in the next query.
    static const std::map<std::string, std::string DevicePlaceholders::*> kQueries = {
        {"getIMSI", &DevicePlaceholders::imsi},
        {"getIMEI", &DevicePlaceholders::imei},
        {"getOsVersion", &DevicePlaceholders::osVersion},
        {"getPackageVersionName", &DevicePlaceholders::gameVersion},
        {"getMyUUID", &DevicePlaceholders::uuid},
        {"getSystemModel", &DevicePlaceholders::model},
        {"getDeviceBrand", &DevicePlaceholders::brand},
        {"getCustomHsman", &DevicePlaceholders::customHsman},
        {"getCustomHstype", &DevicePlaceholders::customHstype},
        {"getSysLanguage", &DevicePlaceholders::sysLanguage},
        {"getMacAddress", &DevicePlaceholders::macAddress},
        {"getAboutVersionName", &DevicePlaceholders::aboutVersionName},
        {"getNetWorkState", &DevicePlaceholders::netWorkState},
        {"getAppDownloadSavePath", &DevicePlaceholders::appDownloadSavePath},
    };
    auto it = kQueries.find(method);
    if (it != kQueries.end()) return HostCallResult::text(p.*(it->second));
    if (method == "getApkPackageName") return HostCallResult::text("123456789");
    // Any other method succeeds without a value, which DeviceUtils would read as an empty string.
    return HostCallResult::success();
}

HostCallResult RecordingHostBridge::callStatic(const HostCall& call) {
    // Arguments are sorted by type, so their order across types is lost: 5, "a", 7 is kept as
    // numbers 5, 7 and texts "a".
    RecordedHostCall record{call.hostClass, call.method, {}, {}, false, call.signature};
    std::vector<HostCallback> callbacks;
    for (const HostArg& arg : call.args) {
        if (auto n = std::get_if<int32_t>(&arg)) record.numbers.push_back(*n);
        else if (auto s = std::get_if<std::string>(&arg)) record.texts.push_back(*s);
        else if (auto cb = std::get_if<HostCallback>(&arg)) {
            record.hadCallback = true;
            callbacks.push_back(*cb);
        }
    }
    // Recorded before the result is chosen, so failing calls appear in calls() too.
    calls_.push_back(record);

    auto given = answers_.find(call.method);
    HostCallResult result = given != answers_.end() ? given->second : defaultAnswer(call.method);
    // A failed call drops its callbacks, neither answering nor holding them, as PayUtil::pay
    // promises its callers.
    if (!result.ok) return result;

    auto auto_answer = callbackAnswers_.find(call.method);
    for (HostCallback& cb : callbacks) {
        // With a text set, the callback runs before callStatic returns, so the caller gets its
        // answer inside its own call. A missing entry and a stored nullopt both lead to holding.
        if (auto_answer != callbackAnswers_.end() && auto_answer->second) {
            if (cb) cb(*auto_answer->second);
        } else {
            held_[call.method].push_back(std::move(cb));
        }
    }
    return result;
}

}  // namespace velmora
