#pragma once
// The busiest battle, for the battle benchmarks: level 50, plane 5 with added fire and the
// support wing, the spinner, and aliens on screen (the shield keeps the craft flying among
// them). Undying, three aliens soak up the fire; dying (the busy battle a player sees),
// they take their real life, explode, split and drop items, and the level's list starts
// again before it runs out. A bullet target adds upward shots along the bottom until that
// many bullets fly. Built on whatever renderer the benchmark draws with.
#include <memory>
#include <string>
#include <vector>

#include "battle/bullet.h"

#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "battle/mweapon_sprite.h"
#include "engine/director.h"
#include "engine/resource_root.h"
#include "host/recording_host_bridge.h"
#include "host/host_objects.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/log.h"
#include "platform/manual_clock.h"
#include "platform/memory_key_value_store.h"
#include "platform/seeded_random.h"
#include "shell/splash_scene.h"

namespace velmora::bench {

inline constexpr float kTick = 1.0f / 60;
inline constexpr double kForever = 1e9;      // seconds: effects that never run out
inline constexpr double kUndying = 1e9;      // life the bullets never wear down
inline constexpr double kWarmUpSeconds = 5;  // aliens out, volleys in flight

struct BattleSetup {
    bool aliensDie = false;
    int bulletTarget = 0;  // 0: only what the craft fires
};

class BusiestBattle {
public:
    explicit BusiestBattle(Renderer& renderer, BattleSetup setup = {}) : setup_(setup) {
        log::setEchoToStderr(false);
        resetProcessState();
        director_ = std::make_unique<Director>(renderer);
        for (const char* sheet : kSpriteSheets)
            director_->getSpriteFrameCache().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                   std::string(sheet) + ".png");
        host_.setOnHost(false);
        data_ = std::make_unique<GlobalData>(store_, clock_, random_, Size2{1920, 1080});
        hostObjects_ = std::make_unique<HostObjects>(host_);
        globalData = data_.get();
        sound_swich = false;

        data_->getPlayerData().CurLevel = 50;
        data_->setCurLevel(50);
        data_->setWeaponKind(SK_WEAPON03);
        playerLastPosition = {960, 378};
        scene_ = battle::GameScene::createScene(MK_WEAPON05);
        layer_ = scene_->layer().get();
        director_->runWithScene(scene_);

        levelAliens_ = layer_->loop().aliens();
        if (!setup_.aliensDie)
            for (AlienData& alien : levelAliens_) alien.aLifePoint = kUndying;
        layer_->loop().start(levelAliens_);
        data_->insertPosPropVector({IK_ADDFIRE, kForever});
        data_->insertPosPropVector({IK_SUPPORT, kForever});
        data_->insertPosPropVector({IK_SHIELD, kForever});
        for (int i = 0; i < static_cast<int>(kWarmUpSeconds / kTick); ++i) step();
    }
    ~BusiestBattle() {
        scene_.reset();
        director_.reset();
        hostObjects_.reset();
        data_.reset();
        resetProcessState();
    }

    void step() {
        if (setup_.aliensDie && layer_->loop().nextAlienIndex() + 2 >= static_cast<int>(levelAliens_.size()))
            layer_->loop().start(levelAliens_);  // the next round of the list, before the level could end
        topUpBullets();
        director_->step(kTick);
        // The wing and the added fire stay; the craft steers across the screen and back.
        ++ticks_;
        const float x = (ticks_ / 240) % 2 == 0 ? 300.0f : 1600.0f;
        layer_->craft().setTargetPoint(Vec2(x, 378));
    }

    Director& director() { return *director_; }
    battle::GameLayer& layer() { return *layer_; }
    int countTagged(int tag) const {
        int n = 0;
        for (const auto& child : layer_->getChildren())
            if (child->getTag() == tag) ++n;
        return n;
    }

private:
    void topUpBullets() {
        if (setup_.bulletTarget <= 0) return;
        int flying = countTagged(BULLET_TYPE);
        auto record = std::make_shared<BulletProp>();
        record->bKind = BK_MTYPE01;
        record->bMoveSpeed = 1400;
        record->bDirection = {0, 1};
        for (; flying < setup_.bulletTarget; ++flying) {
            auto bullet = battle::Bullet::createBullet(BK_MTYPE01, record);
            bullet->setPosition(static_cast<float>(80 + (nextShot_ * 149) % 1760), 40.0f + (nextShot_ * 37) % 900);
            ++nextShot_;
            layer_->addChild(bullet, PBULLET_ZORDER);
        }
    }

    BattleSetup setup_;
    std::vector<AlienData> levelAliens_;
    int nextShot_ = 0;
    ManualClock clock_{1'750'000'000};
    MemoryKeyValueStore store_;
    SeededRandom random_{5};
    RecordingHostBridge host_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<GlobalData> data_;
    std::unique_ptr<HostObjects> hostObjects_;
    std::shared_ptr<battle::GameScene> scene_;
    battle::GameLayer* layer_ = nullptr;
    long long ticks_ = 0;
};

}  // namespace velmora::bench
