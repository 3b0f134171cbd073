#pragma once
// A bridge for tests that acts as the host: it records every call, answers device queries
// with the placeholders unless told otherwise, can make any method fail, and holds or
// answers the callbacks the game hands over ("hasAllPermission" answers "success" at once
// unless a test says to hold it).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host_bridge.h"

namespace velmora {

struct RecordedHostCall {
    std::string hostClass;
    std::string method;
    std::vector<int32_t> numbers;      // the whole-number arguments in order
    std::vector<std::string> texts;    // the string arguments in order
    bool hadCallback = false;
    std::string signature;
};

class RecordingHostBridge : public HostBridge {
public:
    RecordingHostBridge();

    bool onHost() const override { return onHost_; }
    HostCallResult callStatic(const HostCall& call) override;
    const DevicePlaceholders& placeholders() const override { return placeholders_; }

    // --- what the test sets
    void setOnHost(bool on) { onHost_ = on; }
    DevicePlaceholders& mutablePlaceholders() { return placeholders_; }
    // The method answers with this result from now on.
    void answer(const std::string& method, HostCallResult result);
    void fail(const std::string& method, const std::string& error);
    // Callbacks of this method are answered with text at once; nullopt holds them until
    // answerHeld.
    void setCallbackAnswer(const std::string& method, std::optional<std::string> text);
    // Calls the oldest held callback of the method with text; false if none is held.
    bool answerHeld(const std::string& method, const std::string& text);
    int heldCallbacks(const std::string& method) const;

    // --- what the test reads
    const std::vector<RecordedHostCall>& calls() const { return calls_; }
    std::vector<RecordedHostCall> callsTo(const std::string& hostClass) const;
    std::vector<RecordedHostCall> callsOf(const std::string& method) const;
    void clear() { calls_.clear(); }

private:
    HostCallResult defaultAnswer(const std::string& method) const;

    bool onHost_ = true;
    DevicePlaceholders placeholders_;
    std::map<std::string, HostCallResult> answers_;
    std::map<std::string, std::optional<std::string>> callbackAnswers_;
    std::map<std::string, std::vector<HostCallback>> held_;
    std::vector<RecordedHostCall> calls_;
};

}  // namespace velmora
