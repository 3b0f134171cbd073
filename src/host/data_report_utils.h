#pragma once
// Play statistics forwarded to the host (host class "DataReportUtils"). Dates are local
// date-times in the "%c" form.
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_bridge.h"

namespace velmora {

class DataReportUtils {
public:
    DataReportUtils();
    explicit DataReportUtils(HostBridge& bridge);

    bool enterLevelUpload(int32_t level);
    bool failLevelUpload(int32_t level);
    // Both also log "=== <name> ===" and "startDate:<start>,endDate:<end>".
    bool runAppDurationUpload(const std::string& startDate, const std::string& endDate);
    bool everyGameDurationUpload(const std::string& startDate, const std::string& endDate);
    // result is "pass" or "fail"; then the level and the seven item counters in order.
    bool everyGameUseItemUpload(const std::string& result, int32_t level, int32_t pos01, int32_t pos02,
                                int32_t pos03, int32_t pos04, int32_t pos05, int32_t pas01, int32_t pas02);

private:
    bool send(const char* method, std::vector<HostArg> args, const char* signature);

    HostBridge& bridge_;
};

}  // namespace velmora
