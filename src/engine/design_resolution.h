#pragma once
// How the 1920x1080 design screen maps onto a frame of any shape: frames at least 0.56
// as wide as high fit the width (the visible height follows the frame's shape), narrower
// ones fit the height. The whole frame shows design points; nothing is letterboxed.
#include "engine/affine_transform.h"
#include "engine/geometry.h"

namespace velmora {

enum class ResolutionPolicy { FitWidth, FitHeight };

struct DesignResolution {
    static constexpr Size kDesignSize{1920.0f, 1080.0f};
    static constexpr float kFitWidthMinRatio = 0.56f;

    ResolutionPolicy policy = ResolutionPolicy::FitWidth;
    float scale = 1.0f;  // frame pixels per design point
    Size frameSize = kDesignSize;
    Size visibleSize = kDesignSize;
    Vec2 visibleOrigin;

    // The policy for a frame of that many pixels.
    static DesignResolution forFrame(int frameWidth, int frameHeight, Size designSize = kDesignSize);
    // Design points (y up) to frame pixels (y down).
    AffineTransform designToFrame() const;
    // A point given as fractions of the frame (from the top left) in design points.
    Vec2 frameFractionToDesign(float fx, float fy) const;
};

}  // namespace velmora
