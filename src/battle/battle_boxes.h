#pragma once
// The boxes that end a battle, built from the dialog kit's parts: the result box with the
// gold won, the settlement shown for 2 s before the hub, and the revive offer with its
// 5-s countdown ring. Each one hands the player's choice to the handler it was given.
#include <functional>
#include <memory>
#include <string>

#include "dialogs/dialog_layer.h"

namespace velmora {
class ProgressTimer;
}

namespace velmora::battle {

class BattleBox : public DialogLayer {
public:
    using Handler = std::function<void()>;
    enum class Role { Result, Settlement, Revive };

    static constexpr float kReviveSeconds = 5.0f;

    // The result box: every key release runs onKey first (the battle clears its held
    // arrows), then Back, centre and Enter run onTake. Touches are swallowed.
    static std::shared_ptr<BattleBox> createDoubleDialogNew(bool won, double gold, const std::string& text,
                                                            Handler onKey, Handler onTake);
    // "闯关成功" with the gold and the stamina, or "闯关失败" with the gold alone. Every key
    // release runs onKey and is consumed.
    static std::shared_ptr<BattleBox> createSettlementLayerNew(double gold, int stamina, bool won, Handler onKey);
    // The revive offer for the plane kind: onGiveUp on Back or when the 5 s run out;
    // centre or Enter runs onTake (buy the revive, or open the gold packages when the gold
    // is short). Touches pass to the battle.
    static std::shared_ptr<BattleBox> createReviveDialogNew(Handler onGiveUp, bool goldEnough, int planeKind,
                                                            int price, Handler onTake);

    Role role() const { return role_; }
    // The revive ring, in percent: 100 at the start, 0 when the offer runs out.
    float ringPercent() const;
    void update(float dt) override;
    void updateReviveDialogNew(float dt);

    static constexpr int kButtonTextTag = 13;
    static constexpr int kPriceTag = 14;

private:
    BattleBox() = default;
    void buildResult(bool won, double gold, const std::string& text);
    void buildSettlement(double gold, int stamina, bool won);
    void buildRevive(bool goldEnough, int planeKind, int price);

    Role role_ = Role::Result;
    Handler onKey_;
    Handler onTake_;
    Handler onGiveUp_;
    std::shared_ptr<ProgressTimer> reviveRing_;
    float elapsed_ = 0;
    bool countdownOver_ = false;
};

}  // namespace velmora::battle
