#include "engine/design_resolution.h"

#include <cstdint>

namespace velmora {

DesignResolution DesignResolution::forFrame(int frameWidth, int frameHeight, Size designSize) {
    DesignResolution r;
    if (frameWidth <= 0 || frameHeight <= 0) return r;  // no frame yet: the design screen as it is
    r.frameSize = {static_cast<float>(frameWidth), static_cast<float>(frameHeight)};
    // Compared in whole numbers so that a frame of exactly 0.56 fits the width.
    const int64_t ratioPercent = static_cast<int64_t>(kFitWidthMinRatio * 100.0f + 0.5f);
    const bool fitWidth = static_cast<int64_t>(frameWidth) * 100 >= static_cast<int64_t>(frameHeight) * ratioPercent;
    if (fitWidth) {
        r.policy = ResolutionPolicy::FitWidth;
        r.scale = r.frameSize.width / designSize.width;
        r.visibleSize = {designSize.width, r.frameSize.height / r.scale};
    } else {
        r.policy = ResolutionPolicy::FitHeight;
        r.scale = r.frameSize.height / designSize.height;
        r.visibleSize = {r.frameSize.width / r.scale, designSize.height};
    }
    r.visibleOrigin = {0.0f, 0.0f};
    return r;
}

AffineTransform DesignResolution::designToFrame() const {
    AffineTransform t;
    t.a = scale;
    t.d = -scale;
    t.tx = -visibleOrigin.x * scale;
    t.ty = frameSize.height + visibleOrigin.y * scale;
    return t;
}

Vec2 DesignResolution::frameFractionToDesign(float fx, float fy) const {
    return {visibleOrigin.x + fx * visibleSize.width, visibleOrigin.y + (1.0f - fy) * visibleSize.height};
}

}  // namespace velmora
