/*
 * Drives a battle one frame at a time as a state machine. While playing or in the rush, update
 * runs the clocks, tests the craft, releases aliens and refreshes the display through the stage. A
 * lost craft or cleared aliens only set GAME_STATE_ENDED; the next update that runs books the
 * result and moves on to GAME_STATE_SETTLED, so the booking is done once. Until start or setState
 * is called, the loop idles in GAME_STATE_NONE.
 */
#include "battle/battle_loop.h"

#include <algorithm>

#include "battle/battle_texts.h"
#include "battle/hold_gate.h"
#include "host/data_report_utils.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/log.h"

namespace velmora::battle {

BattleLoop::BattleLoop(GlobalData& data, DataReportUtils& reports, BattleStage& stage)
    : data_(data), reports_(reports), stage_(stage) {}

// Resets what one battle changes, so the same loop can serve the next one. practice_ is not
// touched and carries over until setPractice is called.
void BattleLoop::start(std::vector<AlienData> aliens) {
    m_vAlienVector = std::move(aliens);
    won_ = false;
    nextIndex_ = 1;
    spawnTimer_ = 0;
    tickTimer_ = 0;
    shownProcess_ = 100;
    lastShownGold_ = 0;
    isShowReviveDialog_ = false;
    setState(GAME_STATE_PLAYING);
}

// The state is kept twice, here and in GlobalData; changing state_ directly would leave the two
// apart.
void BattleLoop::setState(int state) {
    state_ = state;
    data_.setCurGameState(state);
}

void BattleLoop::update(double dt) {
    // The battle stands still while held; only an unusually long frame runs in full.
    if (data_.getGameSceneSlowState() && dt <= HoldGate::kLongestHeldStep) return;
    switch (state_) {
        case GAME_STATE_PLAYING: play(dt, false); break;
        case GAME_STATE_RUSH: play(dt, true); break;
        case GAME_STATE_ENDED: bookLevelEnd(); break;
        case GAME_STATE_SETTLED: data_.setGameSceneSlowState(false); break;
        default: break;
    }
}

void BattleLoop::play(double dt, bool rush) {
    stage_.scrollBackground(dt);
    tickTimer_ += dt;
    spawnTimer_ += dt;
    if (rush) {
        data_.bulletWeaken();
    } else {
        data_.bulletResume();
        // The switch waits for the next frame: the rest of this one still plays.
        if (data_.getCurLevel() % kRushEvery == 0 && nextIndex_ >= kRushFromIndex) setState(GAME_STATE_RUSH);
    }
    // Tested before the display tick, so a craft that is waiting or lost stops the frame before a
    // win can be found in it.
    if (stage_.craftWaitsForRevive()) {
        if (!isShowReviveDialog_) {
            isShowReviveDialog_ = true;
            stage_.showReviveDialog();
        }
        // Both clocks have already run on, so an alien may leave and a tick may fall in the first
        // frame after the wait.
        return;
    }
    if (stage_.craftDestroyed()) {
        won_ = false;
        setState(GAME_STATE_ENDED);
        return;
    }
    releaseStep(rush);
    if (tickTimer_ >= kDisplayTick) displayTick(dt, rush);
}

void BattleLoop::releaseStep(bool rush) {
    // nextIndex_ counts from 1: with 20 aliens listed, 20 releases the last one and 21 ends the
    // releases.
    if (spawnTimer_ <= kSpawnInterval || nextIndex_ > static_cast<int>(m_vAlienVector.size())) return;
    const int counted = data_.getGameAlienNum();
    if (counted < kMaxCountedAliens) {
        AlienData& listed = m_vAlienVector[nextIndex_ - 1];
        // Written into the list itself, so a speed of 100 stays 120 there. Each entry leaves once,
        // so the factor is applied once.
        if (rush) listed.speed *= kRushSpeedFactor;
        stage_.releaseAlien(listed);
        ++nextIndex_;
        if (counted <= kCountedUpTo) data_.setGameAlienNum(counted + 1);
    }
    // Reset whether or not an alien left, so the next chance is a full second away.
    spawnTimer_ = 0;
}

void BattleLoop::displayTick(double dt, bool rush) {
    const double gold = data_.getCurGold();
    if (gold != lastShownGold_) {
        stage_.animateGold(gold);
        lastShownGold_ = gold;
    }
    // A tick that computes 0 still shows "0%"; the win is set one tick later, about 0.1 s on.
    if (shownProcess_ > 0) {
        shownProcess_ = processPercent(data_.getCurLifePoint(), data_.getSumLifePoint());
        data_.setCurProcess(shownProcess_);
    } else {
        // Zero was shown at the previous tick: the win follows it.
        shownProcess_ = 0;
        won_ = true;
        setState(GAME_STATE_ENDED);
    }
    stage_.showProgress(progressText(shownProcess_, rush), shownProcess_);
    stage_.itemVectorUpdate(dt);
    tickTimer_ = 0;
}

void BattleLoop::bookLevelEnd() {
    PlayerData& profile = data_.getPlayerData();
    const int counters[] = {posProp01_used_count, posProp02_used_count, posProp03_used_count, posProp04_used_count,
                            posProp05_used_count, pasProp01_used_count, pasProp02_used_count};
    const auto report = [&](const char* result, int level) {
        reports_.everyGameUseItemUpload(result, level, counters[0], counters[1], counters[2], counters[3],
                                        counters[4], counters[5], counters[6]);
    };
    if (practice_) {
        // A practice battle books no level and no stamina.
    } else if (profile.CurLevel < kTopLevel && !stage_.craftDestroyed()) {
        const int next = data_.getCurLevel() + 1;
        data_.setCurLevel(next);
        data_.savePlayerCurLevel(next);
        data_.savePlayerMWeapon(next);
        const int ap = data_.getPlayerAP();
        // Stamina at or above the cap is left alone instead of being cut down to it; below the
        // cap, the gain stops there.
        if (ap < MAX_PHYSIAL_ADD_COUNT) data_.savePlayerAP(std::min(ap + kWinStamina, MAX_PHYSIAL_ADD_COUNT));
        // The level has already moved on: clearing level 7 saves 8 and reports 7.
        report("pass", next - 1);
    } else {
        const int level = data_.getCurLevel();
        data_.savePlayerCurLevel(level);
        data_.savePlayerMWeapon(level);
        reports_.failLevelUpload(level);
        report("fail", level);
    }
    setState(GAME_STATE_SETTLED);
    log::info(std::string("GameLayer: level decided, ") + (won_ ? "won" : "lost") + " at " +
              std::to_string(shownProcess_) + "%");
    stage_.showDoubleDialogNew(won_, data_.getCurGold(), shownProcess_);
    if (sound_swich) stage_.playEndSound(won_);
}

}  // namespace velmora::battle
