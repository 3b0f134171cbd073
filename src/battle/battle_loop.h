#pragma once
// The battle's per-frame state machine: releasing the level's aliens one a second while
// fewer than three are counted, the rush of every fifth level, the 0.1-s display tick and
// win test, and the level-end bookkeeping. It knows the screen only through BattleStage,
// so the rules can be driven frame by frame without a scene.
#include <string>
#include <vector>

#include "model/rules.h"

namespace velmora {
class GlobalData;
class DataReportUtils;
}

namespace velmora::battle {

inline constexpr int GAME_STATE_NONE = 0;
inline constexpr int GAME_STATE_PLAYING = 1;
inline constexpr int GAME_STATE_RUSH = 2;
inline constexpr int GAME_STATE_ENDED = 3;
inline constexpr int GAME_STATE_SETTLED = 4;

// What the loop asks of the battle screen.
class BattleStage {
public:
    virtual ~BattleStage() = default;
    virtual void scrollBackground(double dt) = 0;
    virtual bool craftWaitsForRevive() = 0;  // the craft's isResume
    virtual bool craftDestroyed() = 0;       // the craft's isDestroyed
    virtual void releaseAlien(const AlienData& record) = 0;
    virtual void animateGold(double gold) = 0;  // setGoldNumberEx01
    virtual void showProgress(const std::string& text, int percent) = 0;
    virtual void itemVectorUpdate(double dt) = 0;
    virtual void showReviveDialog() = 0;
    virtual void showDoubleDialogNew(bool won, double gold, int percent) = 0;
    virtual void playEndSound(bool won) = 0;  // only asked while sound_swich is on
};

class BattleLoop {
public:
    static constexpr double kSpawnInterval = 1.0;
    static constexpr double kDisplayTick = 0.1;
    static constexpr int kMaxCountedAliens = 3;
    static constexpr int kCountedUpTo = 24;
    static constexpr int kRushEvery = 5;
    static constexpr int kRushFromIndex = 20;  // 19 aliens out
    static constexpr double kRushSpeedFactor = 1.2;
    static constexpr int kTopLevel = 50;
    static constexpr int kWinStamina = 5;

    BattleLoop(GlobalData& data, DataReportUtils& reports, BattleStage& stage);

    // Makes the level's list and sets the state the battle starts from.
    void start(std::vector<AlienData> aliens);
    // Steps 2 and 3 of a frame: the pause test, then the state's work.
    void update(double dt);

    // A practice battle books nothing: no level, no stamina reaches the profile.
    void setPractice(bool practice) { practice_ = practice; }
    int state() const { return state_; }
    void setState(int state);
    bool won() const { return won_; }
    int nextAlienIndex() const { return nextIndex_; }
    int shownProcess() const { return shownProcess_; }
    bool revivePromptShown() const { return isShowReviveDialog_; }
    const std::vector<AlienData>& aliens() const { return m_vAlienVector; }

private:
    void play(double dt, bool rush);
    void releaseStep(bool rush);
    void displayTick(double dt, bool rush);
    void bookLevelEnd();

    GlobalData& data_;
    DataReportUtils& reports_;
    BattleStage& stage_;
    std::vector<AlienData> m_vAlienVector;
    int state_ = GAME_STATE_NONE;
    bool won_ = false;
    int nextIndex_ = 1;
    double spawnTimer_ = 0;
    double tickTimer_ = 0;
    int shownProcess_ = 100;
    double lastShownGold_ = 0;
    bool isShowReviveDialog_ = false;
    bool practice_ = false;
};

}  // namespace velmora::battle
