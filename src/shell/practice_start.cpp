/*
 * Starts a battle directly at the level given on the command line. It notes the current level,
 * weapon level and sub-weapon, overwrites them in the live player data, builds the battle scene
 * and hands the noted values to its layer for the way back.
 */
#include "shell/practice_start.h"

#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/log.h"

namespace velmora::shell {

namespace {
// Where the hub puts the craft: half the screen width, 35 % of its height.
constexpr double kStartHeightShare = 0.35;
}

std::shared_ptr<Scene> createPracticeStart(const LaunchOptions& options) {
    // Null tells the caller that there is no practice battle to run.
    if (!options.battleLevel || globalData == nullptr) return nullptr;
    GlobalData& data = *globalData;
    const int level = *options.battleLevel;
    PlayerData& profile = data.getPlayerData();
    // What the practice lends the battle; it goes back unsaved when the practice ends.
    battle::GameLayer::PracticeRestore restore{data.getCurLevel(), profile.CurLevel, profile.MWeaponLevel,
                                       data.getPlayerWeaponKind()};
    // profile refers to the live data, so restore must be filled before these writes.
    profile.CurLevel = level;
    profile.MWeaponLevel = level;
    data.setCurLevel(level);
    data.setWeaponKind(options.subweaponKind.value_or(SK_DEFAULT));
    // Exactly (0, 0) counts as not placed yet; a 1280 by 720 visible size then gives (640, 252).
    if (playerLastPosition.x == 0 && playerLastPosition.y == 0) {
        const Size2 screen = data.visibleSize();
        playerLastPosition = {screen.width / 2, screen.height * kStartHeightShare};
    }
    log::info("practice battle: level " + std::to_string(level) + ", plane " +
              std::to_string(options.planeKind.value_or(data.getPlayerPlaneKind())) + ", sub-weapon " +
              std::to_string(data.getPlayerWeaponKind()));
    auto scene = battle::GameScene::createScene(options.planeKind);
    scene->layer()->setPractice(restore);
    return scene;
}

}  // namespace velmora::shell
