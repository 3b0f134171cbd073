// Aliens and bullets in a running battle: the hit rule, knock-back, the split with its
// gold and life, removal and the alien count, re-entry and growth.
#include "battle_fixture.h"

namespace velmora::battle::testing {
namespace {

// Starts each test in a level 20 battle with releases stopped, so that tests can count on the
// aliens they place themselves: the fission test expects exactly three.
class AlienScene : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        startBattle(20, MK_WEAPON01);
        stopReleases();
        // The craft's own fire climbs the middle of the screen; the tests work at the left.
    }
};

// Both aliens stand on the same spot, so only child order can decide which is struck. The bullet
// is spent on the first and the second keeps its 100.
TEST_F(AlienScene, BulletStrikesOnlyTheFirstAlienInChildOrder) {
    auto first = placeAlien(AK_NORMAL, 100, Vec2(300, 600));
    auto second = placeAlien(AK_NORMAL, 100, Vec2(300, 600));
    placeBullet(BK_MTYPE01, Vec2(300, 560));
    step(2);
    EXPECT_DOUBLE_EQ(first->data().aLifePoint, 97);  // level 20: 3 per hit
    EXPECT_DOUBLE_EQ(second->data().aLifePoint, 100);
    EXPECT_EQ(first->healthLabel()->getString(), "97");
}

// The updates are unscheduled and fighterLogic() is called by hand, so each hit or miss is settled
// in one call with nothing moving in between. The test holds on to second after its removal, which
// lets it read that the late bullet left its life at 97.
TEST_F(AlienScene, BulletsSeeAliensThatCameAndNotThoseThatWent) {
    auto first = placeAlien(AK_NORMAL, 100, Vec2(300, 600));
    step();
    first->unscheduleUpdate();
    auto hit = placeBullet(BK_MTYPE01, Vec2(300, 580));
    hit->unscheduleUpdate();
    hit->fighterLogic();
    EXPECT_DOUBLE_EQ(first->data().aLifePoint, 97);
    // The alien goes and is gone for good; another comes to the same place.
    first->removeFromParent();
    first.reset();
    auto second = placeAlien(AK_NORMAL, 100, Vec2(300, 600));
    step();
    second->unscheduleUpdate();
    auto next = placeBullet(BK_MTYPE01, Vec2(300, 580));
    next->unscheduleUpdate();
    next->fighterLogic();
    EXPECT_DOUBLE_EQ(second->data().aLifePoint, 97);
    EXPECT_EQ(next->state(), BS_HIDE);
    second->removeFromParent();
    auto late = placeBullet(BK_MTYPE01, Vec2(300, 580));
    late->unscheduleUpdate();
    late->fighterLogic();
    EXPECT_DOUBLE_EQ(second->data().aLifePoint, 97);
    EXPECT_EQ(late->state(), BS_MOVE);
}

TEST_F(AlienScene, HitPlaysTheHurtAnimationOnTheBackgroundOnce) {
    auto alien = placeAlien(AK_NORMAL, 100, Vec2(300, 600));
    step();
    alien->underAttack(3);
    step(2);
    EXPECT_TRUE(alien->background()->isFrameDisplayed("a_hurt01.png"));
    alien->underAttack(3);  // a second hit during the animation does not restart it
    step(2);
    // Had the second hit restarted the animation, a_hurt01.png would be showing again here, as it
    // was two steps after the first hit.
    EXPECT_FALSE(alien->background()->isFrameDisplayed("a_hurt01.png"));
    run(0.1);
    EXPECT_TRUE(alien->background()->isFrameDisplayed("alien_bg.png"));
}

// The side the bullet is on decides the direction: from below at 560 the alien goes from 600 to
// 610, from above at 530 it goes from 500 to 490.
TEST_F(AlienScene, KnockBackPushesAwayFromTheBullet) {
    auto above = placeAlien(AK_NORMAL, 100, Vec2(300, 600));
    placeBullet(BK_MTYPE02, Vec2(300, 560));  // knock-back 10, spent on its first hit
    step(3);
    EXPECT_NEAR(above->getPositionY(), 610, 0.01);
    auto below = placeAlien(AK_NORMAL, 100, Vec2(600, 500));
    placeBullet(BK_MTYPE02, Vec2(600, 530));
    step(3);
    EXPECT_NEAR(below->getPositionY(), 490, 0.01);
}

TEST_F(AlienScene, BoxesThatOnlyTouchCountAsAHit) {
    auto alien = placeAlien(AK_NORMAL, 100, Vec2(300, 600));
    step();
    alien->unscheduleUpdate();  // hold it exactly where it is
    const Rect box = alien->boundingBox();
    // The bullet's centre is half its width left of the box, so its right edge equals the box's
    // left edge. The later bullet, half a unit further out, must miss.
    auto bullet = placeBullet(BK_MTYPE01, Vec2(box.getMinX() - kBulletSize.width / 2, 600));
    bullet->unscheduleUpdate();
    bullet->fighterLogic();
    EXPECT_DOUBLE_EQ(alien->data().aLifePoint, 97);
    EXPECT_EQ(bullet->state(), BS_HIDE);
    auto miss = placeBullet(BK_MTYPE01, Vec2(box.getMinX() - kBulletSize.width / 2 - 0.5f, 600));
    miss->unscheduleUpdate();
    miss->fighterLogic();
    EXPECT_DOUBLE_EQ(alien->data().aLifePoint, 97);
    EXPECT_EQ(miss->state(), BS_MOVE);
}

// damage and push are the values left after weakening, with fractions dropped: BK_MTYPE01 deals 3
// at level 20, half is 1.5, and 1 is expected.
struct WeakenCase {
    int bulletKind;
    double damage;
    double push;
};

class RushWeakening : public AlienScene, public ::testing::WithParamInterface<WeakenCase> {};

TEST_P(RushWeakening, HalvesDamageAndKnockBackToWholePoints) {
    const WeakenCase c = GetParam();
    auto alien = placeAlien(AK_NORMAL, 1000, Vec2(300, 700));
    step();
    alien->unscheduleUpdate();
    data->bulletWeaken();
    auto bullet = placeBullet(c.bulletKind, Vec2(300, 680));
    bullet->unscheduleUpdate();
    const float y = alien->getPositionY();
    bullet->fighterLogic();
    EXPECT_DOUBLE_EQ(alien->data().aLifePoint, 1000 - c.damage);
    EXPECT_NEAR(alien->getPositionY(), y + c.push, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RushWeakening,
                         ::testing::Values(WeakenCase{BK_MTYPE01, 1, 2}, WeakenCase{BK_MTYPE03, 1, 5},
                                           WeakenCase{BK_STYPE01, 2, 20}, WeakenCase{BK_STYPE02, 1, 0},
                                           WeakenCase{BK_STYPE03, 5, 2}));

TEST_F(AlienScene, SpinnerStaysAndStrikesEveryUpdate) {
    auto alien = placeAlien(AK_NORMAL, 1000, Vec2(300, 700));
    auto spinner = placeBullet(BK_STYPE03, Vec2(300, 690));
    step(5);
    EXPECT_EQ(spinner->state(), BS_MOVE);
    // At least three of the five updates must strike for 10 each, which leaves 970 or less. An
    // exact count is not required.
    EXPECT_LE(alien->data().aLifePoint, 1000 - 3 * 10);
}

TEST_F(AlienScene, ExplodingAlienStopsBulletsWithoutTakingDamage) {
    auto alien = placeAlien(AK_NORMAL, 5, Vec2(300, 700));
    step();
    alien->underAttack(5);
    ASSERT_EQ(alien->m_eCurState, ALIEN_EXPLODE);
    // Gold is read after the lethal hit but before the explosion ends, since the pay of 5, the
    // alien's life, arrives only once the explosion is over.
    const double gold = data->getCurGold();
    auto bullet = placeBullet(BK_MTYPE01, Vec2(300, 680));
    step(2);
    EXPECT_EQ(bullet->state(), BS_HIDE);
    alien->underAttack(50);  // a second lethal hit pays nothing more
    run(1);
    EXPECT_DOUBLE_EQ(data->getCurGold(), gold + 5);
}

TEST_F(AlienScene, FissionSplitsIntoHalvesThatPayTheWholeLifeOnce) {
    data->setGameAlienNum(1);
    const double life = data->getCurLifePoint();
    auto parent = placeAlien(AK_FISSION, 37, Vec2(300, 700), 50);
    step();
    parent->underAttack(1000);  // far beyond its life: still two full halves
    auto aliens = all<Alien>();
    ASSERT_EQ(aliens.size(), 3u);
    std::vector<double> halves;
    for (const auto& a : aliens)
        if (a.get() != parent.get()) {
            EXPECT_TRUE(a->isSplitHalf());
            EXPECT_FALSE(a->needsFission());
            EXPECT_TRUE(a->isVisible());
            halves.push_back(a->data().aLifePoint);
        }
    // 37 is odd, so the halves get 18 and 19 and no point is lost; the overkill of 1000 changes
    // neither.
    EXPECT_EQ(halves, (std::vector<double>{18, 19}));
    EXPECT_EQ(parent->m_eCurState, ALIEN_HIDE);
    step(3);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(data->getGameAlienNum(), 0);  // the parent was counted
    EXPECT_DOUBLE_EQ(data->getCurGold(), 0);
    // The count is raised to 2 before the halves die because it stops at zero: from 0, a half that
    // wrongly lowered it would go unnoticed.
    data->setGameAlienNum(2);
    for (const auto& a : all<Alien>()) a->underAttack(100);
    run(1);
    EXPECT_TRUE(all<Alien>().empty());
    EXPECT_DOUBLE_EQ(data->getCurGold(), 37);
    EXPECT_DOUBLE_EQ(data->getCurLifePoint(), life - 37);
    EXPECT_EQ(data->getGameAlienNum(), 2);  // halves do not lower the count
}

TEST_F(AlienScene, SecondHalfFallsStraightDownAtTheParentsSpeed) {
    auto parent = placeAlien(AK_FISSION, 20, Vec2(300, 700), 60);
    step();
    parent->underAttack(20);
    std::shared_ptr<Alien> straight;
    for (const auto& a : all<Alien>())
        if (a.get() != parent.get() && a->data().aDirector.x == 0) straight = a;
    ASSERT_TRUE(straight);
    EXPECT_DOUBLE_EQ(straight->data().speed, 60);
    const float x = straight->getPositionX();
    run(0.5);
    EXPECT_FLOAT_EQ(straight->getPositionX(), x);
    // At speed 60, half a second is a fall of about 30; asking for more than 20 leaves room for
    // the timing.
    EXPECT_LT(straight->getPositionY(), 700 - 20);
}

TEST_F(AlienScene, GoldEffectDoublesThePay) {
    data->insertPosPropVector({IK_GOLD, 8});
    step();
    auto alien = placeAlien(AK_NORMAL, 40, Vec2(300, 700));
    step();
    alien->underAttack(40);
    alien->unscheduleAllCallbacks();  // frozen mid-explosion: nothing paid yet
    EXPECT_DOUBLE_EQ(data->getCurGold(), 0);
    auto other = placeAlien(AK_NORMAL, 40, Vec2(600, 700));
    step();
    // The pay follows the alien's life and not the damage: 45 on a life of 40 gives 2 * 40 = 80.
    // The first alien was frozen and adds nothing.
    other->underAttack(45);
    run(1);
    EXPECT_DOUBLE_EQ(data->getCurGold(), 80);
}

TEST_F(AlienScene, RemovalLowersTheCountButNeverBelowZero) {
    data->setGameAlienNum(0);
    auto alien = placeAlien(AK_NORMAL, 4, Vec2(300, 700));
    step();
    alien->underAttack(4);
    run(1);
    EXPECT_EQ(data->getGameAlienNum(), 0);
    data->setGameAlienNum(2);
    auto next = placeAlien(AK_NORMAL, 4, Vec2(300, 700));
    step();
    next->underAttack(4);
    run(1);
    EXPECT_EQ(data->getGameAlienNum(), 1);
}

TEST_F(AlienScene, FallingAlienReentersAtTheTopAndRiseAlienAtTheBottom) {
    auto faller = placeAlien(AK_NORMAL, 500, Vec2(300, 5), 120);
    auto riser = placeAlien(AK_RISE, 500, Vec2(500, 0), 120);  // it entered at the bottom edge
    riser->setPosition(Vec2(500, 1030));
    // The riser is checked first because it keeps climbing: at speed 120 it covers 36 in 0.3 s,
    // but could pass the limit of 100 within the full second.
    run(0.3);
    EXPECT_LT(riser->getPositionY(), 100);
    run(0.7);
    EXPECT_GT(faller->getPositionY(), 1000);
}

TEST_F(AlienScene, AlienSpinsOneDegreePerUpdate) {
    auto alien = placeAlien(AK_NORMAL, 500, Vec2(300, 700), 10);
    step(1);
    const float r = alien->getRotation();
    step(10);
    EXPECT_NEAR(alien->getRotation(), r + 10, 1e-3);
}

TEST_F(AlienScene, ExpandAlienGrowsEveryTwoSecondsUpToTwo) {
    auto alien = placeAlien(AK_EXPAND, 500, Vec2(300, 700), 0);
    step();
    // Starting just under the limit shows that the size is tested before growing: 1.95 gains 0.1
    // and reaches 2.05, and since that is above 2 the next rounds add nothing.
    alien->setScale(1.95f);
    run(2.1);
    EXPECT_NEAR(alien->getScale(), 2.05, 1e-5);
    run(4.2);
    EXPECT_NEAR(alien->getScale(), 2.05, 1e-5);
}

TEST_F(AlienScene, TheExpansionClockIsShared) {
    placeAlien(AK_EXPAND, 500, Vec2(300, 700), 0);
    placeAlien(AK_NORMAL, 500, Vec2(300, 300), 0);
    // Two aliens feed the one clock twice a frame, so it comes round in about a second.
    int frames = 0;
    double before = 0;
    // The clock falling below its previous value means it has come round. The cap of 200 frames
    // ends the loop if it never does.
    do {
        before = Alien::s_expandClock;
        step();
        ++frames;
    } while (Alien::s_expandClock >= before && frames < 200);
    EXPECT_NEAR(frames, 61, 1);
}

TEST_F(AlienScene, UnclaimedItemShrinksAndLeavesAfterTenSeconds) {
    auto item = ItemSprite::createItem(IK_GOLD);
    item->setPosition(Vec2(200, 200));
    layer->addChild(item, PLAYER_ZORDER);
    step(2);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    // Each two seconds take 0.1 off the scale, and the extra 0.05 s puts the check past the tick:
    // one tick by 2.05 s gives 0.9, four by 8.1 s give 0.6, and the fifth removes the item.
    run(2.05);
    EXPECT_FLOAT_EQ(item->getScale(), 0.9f);
    run(6.05);
    EXPECT_FLOAT_EQ(item->getScale(), 0.6f);
    EXPECT_EQ(item->state(), IS_MOVE);
    run(2);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(posProp04_used_count, 0);
}

}  // namespace
}  // namespace velmora::battle::testing
