#pragma once
// How the 1920x1080 design screen maps onto a frame of any shape.
//
// The layout is chosen once, from the frame the game starts in: frames at least 0.56 as
// wide as high and at most 16:9 fit the width (the visible height follows the frame's
// shape); narrower ones fit the height, and so do frames wider than 16:9, so a 2560x1080
// frame still shows all 1080 rows the screens were laid out for (the visible width grows
// instead). Screens place themselves from that visible size once and never again.
//
// When the frame changes later (a resize, full screen, another monitor) the layout stays:
// the visible area is scaled evenly into the new frame and centred in a viewport, with
// bars where the shapes differ. Touches map through the same viewport, bars included.
#include "engine/affine_transform.h"
#include "engine/geometry.h"

namespace velmora {

enum class ResolutionPolicy { FitWidth, FitHeight };

// A rectangle of frame pixels (y down).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct DesignResolution {
    static constexpr Size kDesignSize{1920.0f, 1080.0f};
    static constexpr float kFitWidthMinRatio = 0.56f;
    // Wider than this (16:9) fits the height.
    static constexpr int kWidestFitWidthW = 16;
    static constexpr int kWidestFitWidthH = 9;

    ResolutionPolicy policy = ResolutionPolicy::FitWidth;
    float scale = 1.0f;  // frame pixels per design point
    Size frameSize = kDesignSize;
    Size visibleSize = kDesignSize;
    Vec2 visibleOrigin;
    // Where the visible area lands in the frame; the whole frame unless resized since.
    PixelRect viewport{0, 0, static_cast<int>(kDesignSize.width), static_cast<int>(kDesignSize.height)};

    // The layout for a frame of that many pixels, filling it.
    static DesignResolution forFrame(int frameWidth, int frameHeight, Size designSize = kDesignSize);
    // The same layout shown in a frame of another size: scaled evenly, centred, with bars.
    DesignResolution refitTo(int frameWidth, int frameHeight) const;
    // Whether the viewport leaves bars in the frame.
    bool hasBars() const;

    // Design points (y up) to frame pixels (y down), viewport offset included.
    AffineTransform designToFrame() const;
    // Design points to pixels of the viewport (what a renderer drawing into it takes).
    AffineTransform designToViewport() const;
    // A point given as fractions of the frame (from the top left) in design points; a
    // point on a bar lies outside the visible area.
    Vec2 frameFractionToDesign(float fx, float fy) const;
};

}  // namespace velmora
