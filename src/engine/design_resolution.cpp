#include "engine/design_resolution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

DesignResolution DesignResolution::forFrame(int frameWidth, int frameHeight, Size designSize) {
    DesignResolution r;
    if (frameWidth <= 0 || frameHeight <= 0) return r;  // no frame yet: the design screen as it is
    r.frameSize = {static_cast<float>(frameWidth), static_cast<float>(frameHeight)};
    r.viewport = {0, 0, frameWidth, frameHeight};
    // Compared in whole numbers so that frames of exactly 0.56 and of exactly 16:9 fit the width.
    const int64_t w = frameWidth, h = frameHeight;
    const int64_t ratioPercent = static_cast<int64_t>(kFitWidthMinRatio * 100.0f + 0.5f);
    const bool tooNarrow = w * 100 < h * ratioPercent;
    const bool tooWide = w * kWidestFitWidthH > h * kWidestFitWidthW;
    if (!tooNarrow && !tooWide) {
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

DesignResolution DesignResolution::refitTo(int frameWidth, int frameHeight) const {
    if (frameWidth <= 0 || frameHeight <= 0) return *this;  // a minimised window keeps its last picture
    DesignResolution r = *this;
    r.frameSize = {static_cast<float>(frameWidth), static_cast<float>(frameHeight)};
    r.scale = std::min(r.frameSize.width / visibleSize.width, r.frameSize.height / visibleSize.height);
    // Whole pixels, so the picture's edges and the bars meet without a blurred seam; a
    // side within a pixel of the frame's takes the whole frame.
    const int w = std::clamp(static_cast<int>(std::lround(visibleSize.width * r.scale)), 1, frameWidth);
    const int h = std::clamp(static_cast<int>(std::lround(visibleSize.height * r.scale)), 1, frameHeight);
    r.viewport = {(frameWidth - w) / 2, (frameHeight - h) / 2, w, h};
    return r;
}

bool DesignResolution::hasBars() const {
    return viewport.x != 0 || viewport.y != 0 || viewport.width != static_cast<int>(frameSize.width) ||
           viewport.height != static_cast<int>(frameSize.height);
}

AffineTransform DesignResolution::designToViewport() const {
    AffineTransform t;
    t.a = scale;
    t.d = -scale;
    t.tx = -visibleOrigin.x * scale;
    t.ty = static_cast<float>(viewport.height) + visibleOrigin.y * scale;
    return t;
}

AffineTransform DesignResolution::designToFrame() const {
    AffineTransform t = designToViewport();
    t.tx += static_cast<float>(viewport.x);
    t.ty += static_cast<float>(viewport.y);
    return t;
}

Vec2 DesignResolution::frameFractionToDesign(float fx, float fy) const {
    const float px = fx * frameSize.width - static_cast<float>(viewport.x);
    const float py = fy * frameSize.height - static_cast<float>(viewport.y);
    return {visibleOrigin.x + px / scale, visibleOrigin.y + (static_cast<float>(viewport.height) - py) / scale};
}

}  // namespace velmora
