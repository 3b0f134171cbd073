// The whole game started as `velmora --battle LEVEL --plane K --subweapon S`: the battle
// comes straight after the splash, plays its sounds under the sound switch, and can be
// photographed headless.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include "platform/png_file.h"

#include <algorithm>
#include <filesystem>

#include "battle/alien.h"
#include "battle/bullet.h"
#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "battle/item_sprite.h"
#include "sound/music.h"
#include "battle/mweapon_sprite.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "model/profile_keys.h"
#include "support/game_test_env.h"

namespace velmora::battle {
namespace {

// Fills the launch options that the command line would set. Pixels stay off by default, since only
// the screenshot tests need a drawn picture.
GameTestEnv::Options practice(int level, int plane, int sub, bool pixels = false) {
    GameTestEnv::Options options;
    options.launch.battleLevel = level;
    options.launch.planeKind = plane;
    options.launch.subweaponKind = sub;
    options.drawPixels = pixels;
    return options;
}

// Returns null while another scene is running, so callers assert on it first. The pointer does not
// own the layer: it is good only as long as the scene keeps it.
GameLayer* battleOf(GameTestEnv& env) {
    auto* scene = env.runningScene<GameScene>();
    return scene ? scene->layer().get() : nullptr;
}

// Collects the aliens into a list of its own that shares ownership, so a caller can strike them
// down while the layer's children change.
std::vector<std::shared_ptr<Alien>> aliensOf(GameLayer& layer) {
    std::vector<std::shared_ptr<Alien>> out;
    for (const auto& child : layer.getChildren())
        if (auto alien = std::dynamic_pointer_cast<Alien>(child)) out.push_back(alien);
    return out;
}

TEST(PracticeStart, GoesStraightIntoTheBattleWithThePlaneAndSubWeapon) {
    GameTestEnv env(practice(5, MK_WEAPON02, SK_WEAPON02));
    env.start();
    env.advance(0.2);
    GameLayer* layer = battleOf(env);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->craft().planeKind(), MK_WEAPON02);
    EXPECT_EQ(layer->craft().subBulletKind(), BK_STYPE02);
    EXPECT_EQ(globalData->getCurLevel(), 5);
    EXPECT_EQ(layer->loop().state(), GAME_STATE_PLAYING);
    // The plane flown in practice is not saved as the player's choice.
    EXPECT_EQ(env.store().getInt(profile_keys::kPlayerPlaneKind, MK_WEAPON01), MK_WEAPON01);
    env.advance(3.5);
    EXPECT_EQ(layer->loop().nextAlienIndex(), 4);  // one a second from the first second on
    EXPECT_FALSE(aliensOf(*layer).empty());
}

TEST(PracticeStart, ShotSoundOncePerVolleyOnlyUnderTheSoundSwitch) {
    GameTestEnv env(practice(3, MK_WEAPON01, SK_WEAPON01));
    env.start();
    env.advance(0.2);
    GameLayer* layer = battleOf(env);
    ASSERT_NE(layer, nullptr);
    // The switch is a global, so its state is checked before any sounds are counted.
    ASSERT_TRUE(sound_swich);
    // Forgets the sounds made on the way into the battle, so that shots and volleys are counted
    // over the same steps.
    env.audio().clearCalls();
    int volleys = 0;
    for (int i = 0; i < 150; ++i) {
        env.step();
        // A volley may put several bullets on the layer at once. One flag per step counts them as
        // a single volley, and age 0 picks out those made in this step, so a bullet in flight is
        // not counted again.
        bool fresh = false;
        for (const auto& child : layer->getChildren())
            if (auto b = std::dynamic_pointer_cast<Bullet>(child); b && b->age() == 0 && b->kind() == BK_MTYPE01) fresh = true;
        if (fresh) ++volleys;
    }
    const auto effects = env.audio().effectsPlayed();
    const auto shots = std::count_if(effects.begin(), effects.end(),
                                     [](const std::string& f) { return f.find("music_shot.mp3") != std::string::npos; });
    // Guards the next check, which would also pass if nothing had been fired and both counts were
    // 0.
    EXPECT_GT(volleys, 10);
    EXPECT_EQ(shots, volleys);  // the missiles fired meanwhile make no shot sound

    sound_swich = false;
    // Clears the log again, since the shots recorded above would otherwise make the check for
    // silence fail.
    env.audio().clearCalls();
    env.advance(2);
    EXPECT_TRUE(env.audio().effectsPlayed().empty());
}

TEST(PracticeStart, ExplosionAndItemSoundsOverlapTheShots) {
    GameTestEnv env(practice(3, MK_WEAPON01, SK_DEFAULT));
    env.start();
    env.advance(1.2);
    GameLayer* layer = battleOf(env);
    ASSERT_NE(layer, nullptr);
    auto aliens = aliensOf(*layer);
    ASSERT_FALSE(aliens.empty());
    env.audio().clearCalls();
    // Far more than the alien's life, so this single hit brings on the explosion and its sound.
    aliens.front()->underAttack(100000);
    auto item = ItemSprite::createItem(IK_SHIELD);
    item->setPosition(layer->craft().getPosition() + Vec2(20, 20));
    layer->addChild(item, PLAYER_ZORDER);
    env.advance(0.3);
    const auto effects = env.audio().effectsPlayed();
    // std::find compares whole strings, so the path must match exactly, unlike the search for part
    // of a name in the shot test.
    EXPECT_NE(std::find(effects.begin(), effects.end(), std::string("sounds/music_explosion.mp3")), effects.end());
    EXPECT_NE(std::find(effects.begin(), effects.end(), std::string("sounds/prop_good.mp3")), effects.end());
}

// ---- screenshots of the battle as it looks -----------------------------------

class BattleScreenshots : public ::testing::Test {
protected:
    // The pictures go under the build directory, which the build passes in as a string macro.
    static std::string shotDir() { return std::string(VELMORA_BINARY_DIR) + "/battle_screenshots"; }
    // The picture is written and is not one flat colour.
    static void expectPicture(const std::string& path) {
        // loadPng hands over a surface that must be freed here. The assertion below leaves only
        // this function when it fails, not the calling test.
        SDL_Surface* s = loadPng(path.c_str());
        ASSERT_NE(s, nullptr) << path;
        EXPECT_EQ(s->w, 1920);
        // Converted to 32 bits a pixel so that each pixel can be compared as one Uint32 and the
        // rows follow each other without padding, whatever format the PNG was loaded in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        const auto* px = static_cast<const Uint32*>(rgba->pixels);
        const int count = rgba->w * rgba->h;
        // More than a tenth of the pixels must differ from the first one. At 1920 by 1080 that is
        // over 207,360 of 2,073,600, so a few stray dots on an empty screen are not enough.
        EXPECT_GT(std::count_if(px, px + count, [&](Uint32 p) { return p != px[0]; }), count / 10);
        // The conversion made a second surface, so both have to be freed.
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
    // Turns drawing on and makes the directory before the environment exists. create_directories
    // accepts one that is already there, so the tests can share it in any order.
    GameTestEnv::Options shots(int level, int plane, int sub) {
        auto options = practice(level, plane, sub, true);
        options.screenshotDir = shotDir();
        std::filesystem::create_directories(shotDir());
        return options;
    }
    // Returns void because the ASSERT macros need it. If saving fails, the picture is not looked
    // at.
    void take(GameTestEnv& env, const std::string& name) {
        ASSERT_TRUE(env.saveScreenshot(name));
        expectPicture(env.screenshotPath(name));
    }
};

TEST_F(BattleScreenshots, LevelInPlayWithAnItemAndTheItemColumn) {
    GameTestEnv env(shots(12, MK_WEAPON03, SK_WEAPON01));
    env.start();
    env.advance(0.2);
    GameLayer* layer = battleOf(env);
    ASSERT_NE(layer, nullptr);
    // The effects are put straight into the lists instead of being picked up. The shortest has 5
    // seconds, and the picture is taken 3.7 seconds later, so all three are still in the column.
    globalData->insertPosPropVector({IK_SUPPORT, 8});
    globalData->insertPosPropVector({IK_GOLD, 5});
    globalData->insertPasPropVector({IK_GUNSHOTRAIN, 6});
    env.advance(3.3);
    auto item = ItemSprite::createItem(IK_ADDFIRE);
    item->setPosition(Vec2(400, 500));
    layer->addChild(item, PLAYER_ZORDER);
    env.advance(0.4);
    EXPECT_EQ(layer->itemColumn().order().size(), 3u);
    EXPECT_FALSE(aliensOf(*layer).empty());
    take(env, "battle_in_play");
}

TEST_F(BattleScreenshots, TheRush) {
    GameTestEnv env(shots(5, MK_WEAPON04, SK_WEAPON03));
    env.start();
    env.advance(0.2);
    GameLayer* layer = battleOf(env);
    ASSERT_NE(layer, nullptr);
    // A thousand seconds outlast the whole loop below, so the shield does not run out on the way
    // to the rush.
    globalData->insertPosPropVector({IK_SHIELD, 1000});
    // Strike every alien down as it comes until the rush of the fifth level begins.
    for (int i = 0; i < 60 * 40 && layer->loop().nextAlienIndex() < 23; ++i) {
        // The loop ends after 2400 steps at the latest, so a rush that never comes fails the state
        // check instead of hanging the test.
        env.step();
        // Striking at every thirtieth step is enough, as it takes in all the aliens that have
        // arrived since the last time.
        if (i % 30 == 0)
            for (const auto& alien : aliensOf(*layer)) alien->underAttack(100000);
    }
    ASSERT_EQ(layer->loop().state(), GAME_STATE_RUSH);
    env.advance(0.5);
    // In the rush the label no longer carries the prefix it shows in front of the percentage
    // during normal play.
    EXPECT_EQ(layer->progressLabel()->getString().find("外星人: "), std::string::npos);
    take(env, "battle_rush");
}

TEST_F(BattleScreenshots, ADownedCraft) {
    GameTestEnv env(shots(8, MK_WEAPON01, SK_DEFAULT));
    env.start();
    // Long enough for the first aliens to be released, since one is needed to fly into the craft.
    env.advance(3.2);
    GameLayer* layer = battleOf(env);
    ASSERT_NE(layer, nullptr);
    auto aliens = aliensOf(*layer);
    ASSERT_FALSE(aliens.empty());
    // Puts the alien on the craft, so the hit comes from the game's own collision check and not
    // from setting the state by hand.
    aliens.front()->setPosition(layer->craft().getPosition());
    env.advance(0.1);
    ASSERT_EQ(layer->craft().state(), MS_EXPLODE);
    env.advance(0.75);  // the explosion starts half a second after the hit
    take(env, "battle_craft_downed");
    // By now 2.85 seconds have passed since the alien was moved, enough for the explosion to
    // finish and the battle to be settled.
    env.advance(2);
    EXPECT_EQ(layer->loop().state(), GAME_STATE_SETTLED);
    take(env, "battle_settled");
}

}  // namespace
}  // namespace velmora::battle
