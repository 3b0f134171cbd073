/*
 * Builds an Animation from a run of cached frames. The overload without a cache takes the current
 * director's and hands over to the other one, so both fill the fields the same way.
 */
#include "engine/animation.h"

#include "engine/director.h"
#include "engine/sprite_frame_cache.h"

namespace velmora {

std::shared_ptr<Animation> Animation::fromNumberedFrames(const SpriteFrameCache& cache, const std::string& prefix,
                                                         int maxFrames, float delayPerUnit,
                                                         bool restoreOriginalFrame) {
    auto animation = std::make_shared<Animation>();
    // loops is not set here and keeps its default of 1.
    animation->frames = cache.numberedFrames(prefix, maxFrames);
    animation->delayPerUnit = delayPerUnit;
    animation->restoreOriginalFrame = restoreOriginalFrame;
    return animation;
}

std::shared_ptr<Animation> Animation::fromNumberedFrames(const std::string& prefix, int maxFrames, float delayPerUnit,
                                                         bool restoreOriginalFrame) {
    Director* director = Director::current();
    // Without a director the result is an animation with no frames, not null, so callers can use
    // it unchecked; its duration comes to 0.
    if (director == nullptr) {
        auto empty = std::make_shared<Animation>();
        empty->delayPerUnit = delayPerUnit;
        empty->restoreOriginalFrame = restoreOriginalFrame;
        return empty;
    }
    return fromNumberedFrames(director->getSpriteFrameCache(), prefix, maxFrames, delayPerUnit, restoreOriginalFrame);
}

}  // namespace velmora
