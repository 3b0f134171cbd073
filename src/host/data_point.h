#pragma once
// Analytics events forwarded to the host (host class "DataPoint"). The first number is the
// event code: 1 start, 2 exit confirmed, 3 sign-in gold granted, 4 sub-weapon prompt,
// 5 game start, 6 gold package chosen, 7 payment result, 8 and 9 purchase prompts,
// 10 sign-in screen opened by itself, 12 stamina prompt.
#include <cstdint>

#include "host/host_bridge.h"

namespace velmora {

inline constexpr const char* UPLOAD_ANALYSIC_ONE_PARA = "uploadAnalysisOnePara";
inline constexpr const char* UPLOAD_ANALYSIC_TWO_PARA = "uploadAnalysisTwoPara";
inline constexpr const char* UPLOAD_ANALYSIC_THREE_PARA = "uploadAnalysisThreePara";

class DataPoint {
public:
    DataPoint();
    explicit DataPoint(HostBridge& bridge);

    // True when the call went through (off the host nothing is called and nothing failed).
    bool uploadAnalysisOnePara(int32_t code);
    bool uploadAnalysisTwoPara(int32_t code, int32_t value);
    bool uploadAnalysisThreePara(int32_t code, int32_t first, int32_t second);

private:
    HostBridge& bridge_;
};

}  // namespace velmora
