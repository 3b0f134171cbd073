#pragma once
// The whole part of a number, its fraction dropped toward zero: 3.9 gives 3, -3.9 gives -3.
// Every whole-number part the battle, the hub and the dialogs take is this one.
#include <cstdint>

namespace velmora {

int64_t getIntPart(double x);

}  // namespace velmora
