#pragma once
// The battle's way into the loaded sprite sheets.
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/sprite_frame.h"

namespace velmora::battle::frames {

bool has(const std::string& name);
// Which frame cache answers, and how many frames it holds: a lookup remembered by a caller
// stays good while both are unchanged.
const void* cacheIdentity();
size_t count();
// The untrimmed size of a frame; 0 by 0 when the sheets lack it.
Size sizeOf(const std::string& name);
// "prefix01.png", "prefix02.png", ... up to `most`, stopping at the first the sheets lack.
std::vector<std::shared_ptr<SpriteFrame>> numbered(const std::string& prefix, int most);

}  // namespace velmora::battle::frames
