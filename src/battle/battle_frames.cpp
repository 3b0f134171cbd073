/*
 * Answers questions about the loaded sprite frames by asking the current Director's frame cache
 * afresh on each call, keeping nothing itself. With no Director it answers false, null, zero or an
 * empty list.
 */
#include "battle/battle_frames.h"

#include "engine/director.h"

namespace velmora::battle::frames {

bool has(const std::string& name) {
    Director* director = Director::current();
    return director != nullptr && director->getSpriteFrameCache().hasSpriteFrame(name);
}

const void* cacheIdentity() {
    Director* director = Director::current();
    return director != nullptr ? &director->getSpriteFrameCache() : nullptr;
}

size_t count() {
    Director* director = Director::current();
    return director != nullptr ? director->getSpriteFrameCache().size() : 0;
}

Size sizeOf(const std::string& name) {
    // has() is also false without a Director, so the unchecked dereferences below run only with a
    // Director and a known frame.
    if (!has(name)) return {};
    return Director::current()->getSpriteFrameCache().getSpriteFrameByName(name)->originalSize;
}

std::vector<std::shared_ptr<SpriteFrame>> numbered(const std::string& prefix, int most) {
    Director* director = Director::current();
    if (director == nullptr) return {};
    return director->getSpriteFrameCache().numberedFrames(prefix, most);
}

}  // namespace velmora::battle::frames
