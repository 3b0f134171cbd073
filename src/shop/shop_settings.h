#pragma once
// Settings of the shop's screens.
namespace velmora {

// Where players write to with comments; shown on the feedback screen after "发送至".
inline constexpr const char* kSupportEmail = "support@velmora.org";

}  // namespace velmora
