#pragma once
// Moving a menu's focus along a row that wraps round: past the last item comes the first.
namespace velmora::battle {

inline int wrapFocus(int index, int step, int count) { return ((index + step) % count + count) % count; }

}  // namespace velmora::battle
