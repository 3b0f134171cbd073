#pragma once
// The accrued-gold panel at the right edge of the hub: the gold gathered by itself (see
// gold_accrual.h), a coin, the cap ("Max:"), and above it a bar that counts down to the
// next step. Made anew after each login or profile refresh; making it catches up the time
// since the last step (also the time the game was closed), and its first frame adds one
// step at once. The amount lives in g_goldAddTime / g_goldGotCount and is stored with the
// profile on every change, in one write, so a kill at any moment keeps both or neither.
//
// The hub: addChild(AutoAddGoldNode::create(), z); Right from the start button setFocus(true),
// Left setFocus(false); getBoundSize() for its touch test; OK opens the collect dialog
// (AccruedGoldCollect).
#include <memory>

#include "engine/geometry.h"
#include "hub/hub_panels.h"

namespace velmora {
class Clock;
class GlobalData;
class Label;
class ProgressTimer;
class Sprite;
}  // namespace velmora

namespace velmora::hub {

class AutoAddGoldNode : public AccruedGoldPanel {
public:
    static constexpr float kEdgeGap = 10.0f;
    static constexpr float kStepSeconds = 5.0f;

    // On the process's profile and clock.
    static std::shared_ptr<AutoAddGoldNode> create();
    // On a given profile (its clock and level); it must outlive the node.
    static std::shared_ptr<AutoAddGoldNode> create(GlobalData& profile);

    // The focus frame on or off.
    void setFocus(bool focused) override;
    bool hasFocus() const override { return focused_; }
    // The background's rectangle in the parent's space, for the hub's touch test.
    Rect getBoundSize() const override;

    void update(float dt) override;

    // ---- for tests and the hub
    float timeLeft() const { return timeLeft_; }
    const std::shared_ptr<Sprite>& background() const { return bg_; }
    const std::shared_ptr<Label>& goldGotLabel() const { return goldGotLabel_; }
    const std::shared_ptr<Label>& maxCountLabel() const { return maxCountLabel_; }
    const std::shared_ptr<ProgressTimer>& timeBar() const { return timeBar_; }

    explicit AutoAddGoldNode(GlobalData& profile);

private:
    void build();
    // Catch-up at now, stored.
    void initCurGoldCount(int64_t now);
    void store();
    void show(int64_t amount);

    GlobalData& profile_;
    float timeLeft_ = 0.0f;
    int64_t createTime_ = 0;
    bool focused_ = false;
    std::shared_ptr<Sprite> bg_;
    std::shared_ptr<Label> goldGotLabel_;
    std::shared_ptr<Sprite> goldItem_;
    std::shared_ptr<Label> maxCountLabel_;
    std::shared_ptr<Sprite> barFrame_;
    std::shared_ptr<ProgressTimer> timeBar_;
};

}  // namespace velmora::hub
