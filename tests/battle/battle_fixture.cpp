/*
 * Builds a complete battle that tests can drive without pictures or real time. SetUp fills the
 * director's frame cache and publishes the game data through a process-wide pointer. startBattle
 * then creates the scene and keeps a bare pointer to its layer, which the placing, counting and
 * release helpers use, so they may be called only after it. Time moves only when step or run
 * pushes frames through the director. TearDown takes things apart in an order that keeps the data
 * alive longest.
 */
#include "battle_fixture.h"

#include <cstdio>

#include "model/rule_tables.h"
#include "platform/log.h"

namespace velmora::battle::testing {

namespace {

void addFrame(SpriteFrameCache& cache, const std::string& name, Size size) {
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = name;
    frame->rect = Rect(0, 0, size.width, size.height);
    frame->originalSize = size;
    cache.addSpriteFrame(frame, name);
}

// Numbers start at 01 with two digits: "a_hurt" with a count of 3 gives a_hurt01.png to
// a_hurt03.png.
void addSeries(SpriteFrameCache& cache, const std::string& prefix, int count, Size size) {
    for (int i = 1; i <= count; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "%s%02d.png", prefix.c_str(), i);
        addFrame(cache, name, size);
    }
}

// The frames the battle names, at sizes the tests can reason with.
void addBattleFrames(SpriteFrameCache& cache) {
    // AK_MAX is itself a kind with a picture, hence the inclusive bound. The size comes from the
    // same rule table placeAlien reads, so picture and record agree.
    for (int kind = AK_NORMAL; kind <= AK_MAX; ++kind) {
        const Size2 size = rules::alienSizeByType(kind);
        addFrame(cache, "alien" + std::to_string(kind) + ".png",
                 Size(static_cast<float>(size.width), static_cast<float>(size.height)));
    }
    addFrame(cache, "alien_bg.png", Size(60, 60));
    addSeries(cache, "a_explode", 6, Size(100, 100));
    addSeries(cache, "a_hurt", 3, Size(60, 60));
    // Plane 1 with sub-weapon 2 gives plane1002.png, the name a craft test looks for after a
    // weapon change.
    for (int plane = MK_WEAPON01; plane <= MK_WEAPON05; ++plane)
        for (int sub = SK_DEFAULT; sub <= SK_WEAPON03; ++sub)
            addFrame(cache, "plane" + std::to_string(plane) + "00" + std::to_string(sub) + ".png", kPlaneSize);
    addFrame(cache, "tail.png", Size(20, 30));
    addSeries(cache, "effect_tail", 5, Size(20, 30));
    addSeries(cache, "m_explode", 5, Size(120, 120));
    addFrame(cache, "effect_shield.png", Size(120, 120));
    for (const char* prefix : {"m01Bullet", "m02Bullet", "m03Bullet", "m04Bullet", "m05Bullet", "s01Bullet", "s03Bullet"})
        addSeries(cache, prefix, 3, kBulletSize);
    addSeries(cache, "s02Bullet", 3, kBeamSize);
    for (const char* name : {"item_support.png", "item_addfire.png", "item_weaken.png", "item_gold.png",
                             "item_shield.png", "item_strength.png", "item_gunshot.png"})
        addFrame(cache, name, kItemSize);
    for (const char* name : {"icon_support.png", "icon_addfire.png", "icon_weaken.png", "icon_gold.png",
                             "icon_shield.png", "icon_strength.png", "icon_gunshot.png"})
        addFrame(cache, name, Size(40, 40));
    addFrame(cache, "posProp10.png", Size(60, 60));
    addFrame(cache, "pasProp10.png", Size(60, 60));
    addFrame(cache, "process_framework.png", Size(400, 60));
    addFrame(cache, "process.png", Size(380, 30));
    addFrame(cache, "level_framework_ex.png", Size(120, 80));
    addFrame(cache, "gold.png", Size(40, 40));
}

}  // namespace

void BattleTest::SetUp() {
    log::setEchoToStderr(false);
    // Process-wide state is cleared before anything is built, so values left by an earlier test
    // cannot leak in.
    resetProcessState();
    director = std::make_unique<Director>(renderer);
    addBattleFrames(director->getSpriteFrameCache());
    data = std::make_unique<GlobalData>(store, clock, random, Size2{1920, 1080});
    hostObjects = std::make_unique<HostObjects>(host);
    // A bare pointer into data: it is good only as long as data lives.
    globalData = data.get();
    sound_swich = false;
    // A static shared by all aliens, so without this its value would carry over from the test
    // before.
    Alien::s_expandClock = 0;
}

void BattleTest::TearDown() {
    // Scene and director go before data, so that battle objects do not outlive the game data they
    // may reach through globalData.
    scene.reset();
    layer = nullptr;
    director.reset();
    hostObjects.reset();
    data.reset();
    resetProcessState();
}

GameLayer& BattleTest::startBattle(int level, int plane, int subWeapon) {
    data->getPlayerData().CurLevel = level;
    data->setCurLevel(level);
    data->setPlayerPlaneKind(plane);
    data->setWeaponKind(subWeapon);
    // The craft's starting point; the craft tests measure their travel from x 960 and y 378.
    playerLastPosition = {960, 378};
    scene = GameScene::createScene();
    layer = scene->layer().get();
    director->runWithScene(scene);
    return *layer;
}

void BattleTest::step(int frames) {
    for (int i = 0; i < frames; ++i) director->step(kFrame);
}

// Rounds to the nearest frame. The float frame is a hair over 1/60, so 1.9 s divides to just under
// 114 and a plain cut would lose a frame.
void BattleTest::run(double seconds) { step(static_cast<int>(seconds / kFrame + 0.5)); }

std::shared_ptr<Alien> BattleTest::placeAlien(int kind, double life, Vec2 at, double speed) {
    AlienData record;
    record.aIndex = 1;
    record.aKind = kind;
    record.aMoveType = rules::alienMoveTypeByType(kind);
    record.aSize = rules::alienSizeByType(kind);
    record.aPosition = {at.x, at.y};
    // A vertical direction of 1 means falling, so rising kinds need -1. With the default speed of
    // 0 the alien stays where it was put.
    record.aDirector = {1, record.aMoveType == AMK_RISE ? -1.0 : 1.0};
    record.speed = speed;
    record.aLifePoint = life;
    auto alien = Alien::createAlien(record);
    layer->addChild(alien, ALIEN_ZORDER);
    return alien;
}

std::shared_ptr<Bullet> BattleTest::placeBullet(int bulletKind, Vec2 at) {
    // The table record is copied, so a change to this bullet's record leaves the rule table as it
    // was. The kind must have a record, as the result is dereferenced unchecked.
    auto record = std::make_shared<BulletProp>(*rules::bulletProp(bulletKind));
    auto bullet = Bullet::createBullet(bulletKind, record);
    bullet->setPosition(at);
    layer->addChild(bullet, PBULLET_ZORDER);
    return bullet;
}

// Looks at direct children of the layer only; sprites nested inside others are not counted.
int BattleTest::countTagged(int tag) const {
    int n = 0;
    for (const auto& child : layer->getChildren())
        if (child->getTag() == tag) ++n;
    return n;
}

void BattleTest::stopReleases() {
    // An empty list: the loop plays on but has no alien left to release.
    layer->loop().start({});
}

}  // namespace velmora::battle::testing
