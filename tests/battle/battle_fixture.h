#pragma once
// A battle as a test plays it: a director on the null renderer, a settable clock and a
// seeded random source, sprite frames of known sizes (no pictures), and helpers that
// step frames, hold keys and touch the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/alien.h"
#include "battle/bullet.h"
#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "battle/item_sprite.h"
#include "battle/mweapon_sprite.h"
#include "engine/color.h"
#include "engine/director.h"
#include "host/host_objects.h"
#include "host/recording_host_bridge.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/manual_clock.h"
#include "platform/memory_key_value_store.h"
#include "platform/null_renderer.h"
#include "platform/seeded_random.h"

namespace velmora::battle::testing {

inline constexpr float kFrame = 1.0f / 60;

// The sizes the battle's tests reason with.
inline constexpr Size kPlaneSize{80, 60};
inline constexpr Size kBulletSize{16, 32};
inline constexpr Size kBeamSize{40, 400};
inline constexpr Size kItemSize{50, 50};

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A battle at `level` with the plane and sub-weapon, already running.
    GameLayer& startBattle(int level, int plane = MK_WEAPON01, int subWeapon = SK_DEFAULT);
    void step(int frames = 1);
    void run(double seconds);
    // Puts an alien of the record on the battle layer; not counted by the loop.
    std::shared_ptr<Alien> placeAlien(int kind, double life, Vec2 at, double speed = 0);
    std::shared_ptr<Bullet> placeBullet(int bulletKind, Vec2 at);
    template <class T>
    std::vector<std::shared_ptr<T>> all() const;
    int countTagged(int tag) const;

    void press(KeyCode key) { director->dispatchKey(key, true); }
    void release(KeyCode key) { director->dispatchKey(key, false); }
    void touchDown(Vec2 at) { director->dispatchTouch(TouchPhase::Began, 0, at); }
    void touchMove(Vec2 at) { director->dispatchTouch(TouchPhase::Moved, 0, at); }
    void touchUp(Vec2 at) { director->dispatchTouch(TouchPhase::Ended, 0, at); }

    // Frees the loop from releasing aliens of its own while a test places them by hand.
    void stopReleases();

    ManualClock clock{1'750'000'000};
    MemoryKeyValueStore store;
    SeededRandom random{11};
    RecordingHostBridge host;
    NullRenderer renderer{1920, 1080};
    std::unique_ptr<Director> director;
    std::unique_ptr<GlobalData> data;
    std::unique_ptr<HostObjects> hostObjects;
    std::shared_ptr<GameScene> scene;
    GameLayer* layer = nullptr;
};

template <class T>
std::vector<std::shared_ptr<T>> BattleTest::all() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& child : layer->getChildren())
        if (auto typed = std::dynamic_pointer_cast<T>(child)) out.push_back(typed);
    return out;
}

}  // namespace velmora::battle::testing
