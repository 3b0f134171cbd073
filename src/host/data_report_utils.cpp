/*
 * Builds host calls for play statistics, all passing through send, which adds the class name and
 * returns the call's outcome. The two duration reports also write their dates to the log.
 */
#include "host/data_report_utils.h"

#include "host/host_call_void.h"
#include "platform/log.h"

namespace velmora {
namespace {

constexpr const char* kHostClass = "DataReportUtils";
constexpr const char* kTwoDatesSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

void logDates(const char* name, const std::string& start, const std::string& end) {
    log::info(std::string("=== ") + name + " ===");
    log::info("startDate:" + start + ",endDate:" + end);
}

}  // namespace

DataReportUtils::DataReportUtils() : bridge_(activeHostBridge()) {}
// The bridge is kept by reference, so it must outlive this object.
DataReportUtils::DataReportUtils(HostBridge& bridge) : bridge_(bridge) {}

// Nothing here checks args against signature, so each caller has to keep the two in step.
bool DataReportUtils::send(const char* method, std::vector<HostArg> args, const char* signature) {
    return host_detail::callVoid(bridge_, HostCall{kHostClass, method, std::move(args), signature});
}

bool DataReportUtils::enterLevelUpload(int32_t level) { return send("enterLevelUpload", {level}, "(I)V"); }
bool DataReportUtils::failLevelUpload(int32_t level) { return send("failLevelUpload", {level}, "(I)V"); }

bool DataReportUtils::runAppDurationUpload(const std::string& startDate, const std::string& endDate) {
    // Logged before sending, so the dates are on record even when the host call fails.
    logDates("runAppDurationUpload", startDate, endDate);
    return send("runAppDurationUpload", {startDate, endDate}, kTwoDatesSignature);
}

bool DataReportUtils::everyGameDurationUpload(const std::string& startDate, const std::string& endDate) {
    logDates("everyGameDurationUpload", startDate, endDate);
    return send("everyGameDurationUpload", {startDate, endDate}, kTwoDatesSignature);
}

bool DataReportUtils::everyGameUseItemUpload(const std::string& result, int32_t level, int32_t pos01, int32_t pos02,
                                             int32_t pos03, int32_t pos04, int32_t pos05, int32_t pas01,
                                             int32_t pas02) {
    // Order matters, since the host receives the values by position: one string, then eight
    // integers, made up of the level, five pos and two pas values.
    return send("everyGameUseItemUpload", {result, level, pos01, pos02, pos03, pos04, pos05, pas01, pas02},
                "(Ljava/lang/String;IIIIIIII)V");
}

}  // namespace velmora
