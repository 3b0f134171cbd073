#pragma once
// The plane list: five planes in a row, a plane still locked tinted grey, the frame of the
// player's plane highlighted, and the tips label that tells a locked plane's level.
#include <memory>

#include "hub/selection_list.h"

namespace velmora {
class Label;
}

namespace velmora::hub {

class PlayerPlaneLayer : public SelectionList {
public:
    static constexpr int kPlaneCount = 5;
    static constexpr float kTipsSize = 40.0f;
    static constexpr float kTipsDrop = 40.0f;
    static constexpr float kHideSeconds = 0.5f;
    static constexpr float kTipsInSeconds = 1.0f;
    static constexpr float kTipsOutSeconds = 0.7f;

    // createPlanesLayer: the list at `baseHeight`, hidden; each tile calls onTap with 0 to 4.
    static std::shared_ptr<PlayerPlaneLayer> createPlanesLayer(float baseHeight, TapHandler onTap);

    // Plane n (1 to 5) can be flown at the profile's level.
    static bool isPlaneUnlocked(int n);

    const std::shared_ptr<Label>& getTipsLabel() const { return tipsLabel_; }
    // Shows the tips label from transparent: in over 1 s, out over 0.7 s.
    void showTipsLabel();
    void showPlaneList();
    // Empties the tips label, fades the tiles out, then hides the list and highlights the
    // player's plane.
    void hidePlaneList();

private:
    void build(float baseHeight, TapHandler onTap);

    std::shared_ptr<Label> tipsLabel_;
};

}  // namespace velmora::hub
