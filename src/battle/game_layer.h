#pragma once
// The battle screen: the only child of the battle scene. It scrolls the background, turns
// touches and held arrows into the craft's target point, runs the battle loop (aliens one
// a second, the rush, the display tick, the level end), shows the progress, the gold and
// the item column, and hands the end of the battle and the menus on to their hooks.
#include <array>
#include <functional>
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
class RequestFlow;
struct Touch;
}

namespace velmora::battle {

class MWeaponSprite;

class GameLayer : public Layer, public BattleStage, public ItemColumnView {
public:
    static constexpr double kScrollSpeed = 40;   // points per second
    static constexpr float kLiftPauseDelay = 0.2f;
    static constexpr const char* kNetErrorText = "网络错误，是否重试";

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

    // ---- the end of the battle (game_layer_end.cpp)
    void showDoubleDialogNew(bool won, double gold, int percent) override;
    void dealDoubleDialogCancel();
    void startAddCoin(int amount, bool won);
    void startAddPhy();
    void startUploadPassLevel();
    void showMainScene();
    // A refused or unexpected answer (not a lost one: the request flow offers that retry
    // itself): the retry box in the slot, whose OK runs again the step that sent it.
    void showNetErrorMsgBox(std::function<void()> sendAgain);
    // The retry box's Cancel (and Back): reports the run's length and ends the game.
    void dealNetErrorDialogCancelEvent();
    void removeMsgBox();
    // ---- the revive (game_layer_revive.cpp)
    void showReviveDialog() override;
    void dealReviveDialogCancel();
    void startBuyReviveChance();
    void doThisByReviveGoldNotEnoughDialog();
    void doThisByReviveGoldNotEnough();
    void showReviveGoldNotEnoughSetMealLayer();
    void backFromReviveToBuyGoldLayer();
    int revivePrice() const;
    // ---- the leave and pause menus (game_layer_menus.cpp)
    void showLayerByTag(std::shared_ptr<Node> layer, int zOrder);
    void hideLayer();
    void backToGame();
    void showGameExitLayer();
    void showSuspendGameLayer();
    void doThisByGameExitLayer() { backToGame(); }
    void doThisByGameExitLayer2(bool restart);
    void doThisBySuspendGameLayer() { backToGame(); }
    void setPlayerArm(int kind);
    void startUploadWeaponCount(int figure, int kind, bool equip);
    void showBuyWeaponTips();
    // The confirm boxes' choices: buy the sub-weapon or not, buy gold or not.
    void doThisByDialogOkCancelLayerDoBuy();
    void doThisByDialogOkCancelLayer();
    void doThisByDialogOkCancelLayerDoBuyGold();
    void doThisByDialogOkCancelLayer2();
    void startBuyProp();
    void showBuyGoldDialogNew();
    void showGoldSetMealLayer();
    void doThisByGoldSetMealLayer();
    // The window lost the focus or was minimised: music off; a battle in play is held
    // under the pause menu.
    void onFocusLost();
    bool musicHeld() const { return musicHeld_; }
    // Every way back to play clears the held arrows.
    void backToMainPage() { held_.clear(); }

    // A practice battle (--battle) changes neither the stored profile nor the service's
    // account; restore puts the profile's figures back when it ends.
    struct PracticeRestore {
        int curLevel = 1;
        int profileLevel = 0;
        int weaponLevel = 0;
        int weaponKind = 0;
    };
    void setPractice(PracticeRestore restore);
    bool isPractice() const { return practice_.has_value(); }
    // The box in the message slot (result, revive, settlement or the retry box after an
    // unexpected answer) and the shown menu. The waiting box and the retry box after a lost
    // answer belong to the request flow (requests()).
    const std::shared_ptr<Node>& msgBox() const { return dialogLayer; }
    const std::shared_ptr<Node>& shownMenu() const { return shownMenu_; }
    // The battle's requests to the game service: the pending one (named for the log), its
    // waiting and retry boxes.
    const RequestFlow& requests() const { return *flow_; }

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
    void putMsgBox(std::shared_ptr<Node> box);
    // Music stopped by a focus loss plays again (the player resumed or leaves the battle).
    void releaseMusic();
    void endPractice();
    void watchFocus();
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
    std::shared_ptr<Node> shownMenu_;
    std::shared_ptr<RequestFlow> flow_;
    std::optional<PracticeRestore> practice_;
    bool endWon_ = false;
    bool settling_ = false;
    bool musicHeld_ = false;
    long long focusLosses_ = 0;
    std::optional<int> planeKindAsked_;
    HeldArrows held_;
    unsigned liftCount_ = 0;
    int fingersDown_ = 0;
};

}  // namespace velmora::battle
