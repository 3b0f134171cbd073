// Where the battle hands over to the result box, the revive offer and the pause and leave
// menus. Until those screens exist each hook says in the log what it would show: a decided
// battle stays on screen in GAME_STATE_SETTLED, a menu leaves the battle held.
#include <string>

#include "battle/game_layer.h"
#include "model/global_data.h"
#include "platform/log.h"

namespace velmora::battle {

void GameLayer::showReviveDialog() {
    held_.clear();
    log::info("GameLayer:showReviveDialog the craft waits for the revive offer");
}

void GameLayer::showDoubleDialogNew(bool won, double gold, int percent) {
    held_.clear();
    log::info(std::string("GameLayer:showDoubleDialogNew ") + (won ? "won" : "lost") + " gold=" +
              std::to_string(static_cast<long long>(gold)) + " percent=" + std::to_string(percent) +
              "; the battle stays settled");
}

void GameLayer::showGameExitLayer() { log::info("GameLayer:showGameExitLayer the battle is held"); }

void GameLayer::showSuspendGameLayer() { log::info("GameLayer:showSuspendGameLayer the battle is held"); }

}  // namespace velmora::battle
