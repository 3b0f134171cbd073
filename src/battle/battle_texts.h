#pragma once
// The texts of the battle display: the gold counter and the share of alien life standing.
#include <string>

namespace velmora::battle {

// Below 1000 the plain whole number; from 1000 on the whole thousands, a point, the
// hundreds digit (both cut, never rounded) and " k": 12888 reads "12.8 k".
std::string goldCounterText(double gold);

// "外星人: 37%" while playing; the rush drops the space: "外星人:37%".
std::string progressText(int shownProcess, bool rush);

// The whole share of alien life still standing, cut toward zero: 99.9 % reads 99.
int processPercent(double lifeLeft, double lifeSum);

}  // namespace velmora::battle
