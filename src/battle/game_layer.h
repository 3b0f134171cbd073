#pragma once
// The battle screen: the only child of the battle scene. It scrolls the background, turns
// touches and held arrows into the craft's target point, runs the battle loop (aliens one
// a second, the rush, the display tick, the level end), shows the progress, the gold and
// the item column, and hands the end of the battle and the menus on to their hooks.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/arrow_steering.h"
#include "battle/battle_loop.h"
#include "battle/item_column.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "host/data_report_utils.h"
#include "platform/key_code.h"

namespace velmora {
struct Touch;
}

namespace velmora::battle {

class MWeaponSprite;

class GameLayer : public Layer, public BattleStage, public ItemColumnView {
public:
    static constexpr double kScrollSpeed = 40;   // points per second
    static constexpr float kLiftPauseDelay = 0.2f;

    GameLayer();
    ~GameLayer() override;
    static std::shared_ptr<GameLayer> createLayer(std::optional<int> planeKind = std::nullopt);

    void update(float dt) override;
    void gameUpdate(float dt);

    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    bool onKeyPressed(KeyCode key);
    bool onKeyReleased(KeyCode key);

    void setGoldNumber(double gold);
    void setGoldNumberEx01(double gold);
    void itemVectorUpdate(double dt) override;

    // Handed on to the end of the battle and the menus.
    void showReviveDialog() override;
    void showDoubleDialogNew(bool won, double gold, int percent) override;
    void showGameExitLayer();
    void showSuspendGameLayer();
    // Every way back to play clears the held arrows.
    void backToMainPage() { held_.clear(); }

    // For tests and the benchmarks.
    BattleLoop& loop() { return *loop_; }
    MWeaponSprite& craft() { return *craft_; }
    const std::shared_ptr<MWeaponSprite>& craftNode() const { return craft_; }
    const HeldArrows& heldArrows() const { return held_; }
    const ItemColumn& itemColumn() const { return *column_; }
    const std::shared_ptr<Label>& progressLabel() const { return progressLabel_; }
    const std::shared_ptr<Label>& goldLabel() const { return goldLabel_; }
    const std::shared_ptr<ProgressTimer>& progressBar() const { return progressBar_; }
    const std::vector<std::shared_ptr<Sprite>>& backgrounds() const { return backgrounds_; }
    int gameStartWeaponSKind = 0;
    int replaceWeaponIndex = 0;
    bool isShowReviveDialog() const { return loop_->revivePromptShown(); }

private:
    void ctor(std::optional<int> planeKind);
    void buildDisplay();
    void registerInput();
    void steer();
    bool insideScreen(Vec2 point) const;

    // BattleStage
    void scrollBackground(double dt) override;
    bool craftWaitsForRevive() override;
    bool craftDestroyed() override;
    void releaseAlien(const AlienData& record) override;
    void animateGold(double gold) override { setGoldNumberEx01(gold); }
    void showProgress(const std::string& text, int percent) override;
    void playEndSound(bool won) override;
    // ItemColumnView
    void makeEntry(int kind) override;
    void placeEntry(int kind, double x, double y, int percent) override;
    void dropEntry(int kind) override;

    struct ColumnSprites {
        std::shared_ptr<Sprite> icon;
        std::shared_ptr<ProgressTimer> progressTimer;
    };

    Size screen_;
    std::unique_ptr<DataReportUtils> reports_;
    std::unique_ptr<BattleLoop> loop_;
    std::unique_ptr<ItemColumn> column_;
    std::array<ColumnSprites, IK_MAX + 1> columnSprites_{};
    std::shared_ptr<MWeaponSprite> craft_;
    std::vector<std::shared_ptr<Sprite>> backgrounds_;  // bottom first
    float backgroundSpan_ = 0;  // from one copy to the next: the screen's height or a copy's
    std::shared_ptr<Label> progressLabel_;
    std::shared_ptr<ProgressTimer> progressBar_;
    std::shared_ptr<Label> levelLabel_;
    std::shared_ptr<Label> goldLabel_;
    std::shared_ptr<Node> dialogLayer;
    HeldArrows held_;
    unsigned liftCount_ = 0;
    int fingersDown_ = 0;
};

}  // namespace velmora::battle
