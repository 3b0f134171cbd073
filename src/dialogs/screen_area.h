#pragma once
// The visible part of the design screen that the boxes lay themselves out on: its size
// (w, h) and centre (cx, cy). Without a running director the boxes fall back to the
// 1920x1080 design screen, so they can still be built and measured.
#include "engine/design_resolution.h"
#include "engine/director.h"
#include "engine/geometry.h"

namespace velmora::dialog_kit {

struct ScreenArea {
    Vec2 origin;
    Size size = DesignResolution::kDesignSize;

    static ScreenArea current() {
        ScreenArea area;
        if (const Director* director = Director::current()) {
            area.origin = director->getVisibleOrigin();
            area.size = director->getVisibleSize();
        }
        return area;
    }

    float w() const { return size.width; }
    float h() const { return size.height; }
    float cx() const { return origin.x + size.width * 0.5f; }
    float cy() const { return origin.y + size.height * 0.5f; }
    Vec2 centre() const { return {cx(), cy()}; }
    // The x that mirrors `x` across the screen's vertical centre line (w - x on a screen
    // that starts at 0).
    float mirrorX(float x) const { return 2.0f * cx() - x; }
};

}  // namespace velmora::dialog_kit
