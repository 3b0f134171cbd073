/*
 * Packs event numbers into host calls, one method for each argument count, and passes back whether
 * the call went through.
 */
#include "host/data_point.h"

#include "host/host_call_void.h"

namespace velmora {
namespace {

constexpr const char* kHostClass = "DataPoint";

}  // namespace

DataPoint::DataPoint() : bridge_(activeHostBridge()) {}
DataPoint::DataPoint(HostBridge& bridge) : bridge_(bridge) {}

bool DataPoint::uploadAnalysisOnePara(int32_t code) {
    return host_detail::callVoid(bridge_, HostCall{kHostClass, UPLOAD_ANALYSIC_ONE_PARA, {code}, "(I)V"});
}

bool DataPoint::uploadAnalysisTwoPara(int32_t code, int32_t value) {
    return host_detail::callVoid(bridge_, HostCall{kHostClass, UPLOAD_ANALYSIC_TWO_PARA, {code, value}, "(II)V"});
}

bool DataPoint::uploadAnalysisThreePara(int32_t code, int32_t first, int32_t second) {
    return host_detail::callVoid(bridge_,
                                 HostCall{kHostClass, UPLOAD_ANALYSIC_THREE_PARA, {code, first, second}, "(III)V"});
}

}  // namespace velmora
