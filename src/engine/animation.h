#pragma once
// Frames shown one after another, each for delayPerUnit seconds.
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite_frame.h"

namespace velmora {

class SpriteFrameCache;

struct Animation {
    std::vector<std::shared_ptr<SpriteFrame>> frames;
    float delayPerUnit = 0.1f;
    unsigned loops = 1;
    // Put back the frame the sprite showed before, once the animation ends or is stopped.
    bool restoreOriginalFrame = false;

    float duration() const { return delayPerUnit * static_cast<float>(frames.size()) * static_cast<float>(loops); }

    // The frames "prefix01.png", "prefix02.png", ... of the cache, at most maxFrames,
    // stopping at the first one the cache lacks.
    static std::shared_ptr<Animation> fromNumberedFrames(const SpriteFrameCache& cache, const std::string& prefix,
                                                         int maxFrames, float delayPerUnit,
                                                         bool restoreOriginalFrame = false);
    // The same from the running director's cache.
    static std::shared_ptr<Animation> fromNumberedFrames(const std::string& prefix, int maxFrames,
                                                         float delayPerUnit, bool restoreOriginalFrame = false);
};

}  // namespace velmora
