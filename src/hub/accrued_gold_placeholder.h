#pragma once
// A stand-in for the accrued-gold panel until the full one is built: its background
// "coin_backgroung.png" (focus frame "coin_backgroung_fc.png") at the right edge, mid-
// height, with the coin and the amount gathered so far. It does not accrue.
#include <memory>

#include "hub/hub_panels.h"

namespace velmora {
class Label;
class Sprite;
}

namespace velmora::hub {

class AccruedGoldPlaceholder : public AccruedGoldPanel {
public:
    static constexpr float kEdgeGap = 10.0f;

    static std::shared_ptr<AccruedGoldPlaceholder> create();

    void setFocus(bool focused) override;
    bool hasFocus() const override { return focused_; }
    Rect getBoundSize() const override;

private:
    void build();

    std::shared_ptr<Sprite> bg_;
    std::shared_ptr<Label> amount_;
    bool focused_ = false;
};

}  // namespace velmora::hub
