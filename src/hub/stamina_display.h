#pragma once
// The hub's stamina display, rewritten every frame (updateAddTime): the count from the
// profile, and under it the time to the next point, hidden at 60 or more.
namespace velmora {
class GlobalData;
class Label;
}  // namespace velmora

namespace velmora::hub {

class PhysicalManage;

void updateAddTime(Label& countdown, Label& count, const GlobalData& profile, const PhysicalManage& timer);

}  // namespace velmora::hub
