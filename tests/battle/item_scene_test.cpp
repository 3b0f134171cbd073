// Items picked up in a running battle and the timed effects they start: renewal of good
// effects, no renewal of bad ones, the aliens' share of the effects and the column.
#include "battle_fixture.h"

namespace velmora::battle::testing {
namespace {

// Stops the releases before each test, so that checks over all aliens, such as the count of halves
// after a split, see just those the test brought about.
class ItemScene : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        startBattle(12, MK_WEAPON01);
        stopReleases();
        step();
    }
    // Drops an item of the kind onto the craft, where the next update picks it up.
    std::shared_ptr<ItemSprite> dropOnCraft(int kind) {
        // The item is returned whether or not it was picked up; its state tells which: IS_HIDE
        // after a pick-up, IS_MOVE while it still drifts. The two steps also use up a little of
        // the effect's time, so checks on the seconds left allow 0.1.
        auto item = ItemSprite::createItem(kind);
        item->setPosition(layer->craft().getPosition() + Vec2(kPlaneSize.width / 2, kPlaneSize.height / 2));
        layer->addChild(item, PLAYER_ZORDER);
        step(2);
        return item;
    }
    // Seconds left of a good effect. An effect that has ended reads 0, because its entry stays in
    // the list; -1 means the kind has no entry at all.
    double goodLeft(int kind) {
        for (const PropEntry& e : data->getPosPropVector())
            if (e.iKind == kind) return e.iDuration;
        return -1;
    }
    // The same reading for the bad effects, which are kept in a list of their own.
    double badLeft(int kind) {
        for (const PropEntry& e : data->getPasPropVector())
            if (e.iKind == kind) return e.iDuration;
        return -1;
    }
};

TEST_F(ItemScene, SecondSupportRenewsToEightSecondsWithoutASecondWing) {
    auto item = dropOnCraft(IK_SUPPORT);
    EXPECT_EQ(item->state(), IS_HIDE);
    EXPECT_TRUE(layer->craft().hasSupport());
    const auto wing = layer->craft().support();
    run(3);
    EXPECT_NEAR(goodLeft(IK_SUPPORT), 5, 0.1);
    dropOnCraft(IK_SUPPORT);
    // Renewal sets the time back to 8 and does not add to it, which would give about 13. The wing
    // must also be the very same object as before.
    EXPECT_NEAR(goodLeft(IK_SUPPORT), 8, 0.1);
    EXPECT_EQ(layer->craft().support(), wing);
    // The counter goes up with each pick-up, even one that only renews a running effect.
    EXPECT_EQ(posProp01_used_count, 2);
    run(8.2);
    EXPECT_FALSE(layer->craft().hasSupport());
    EXPECT_DOUBLE_EQ(goodLeft(IK_SUPPORT), 0);
}

TEST_F(ItemScene, SecondStrengthenNeitherRenewsNorDoublesAgain) {
    auto alien = placeAlien(AK_NORMAL, 7, Vec2(300, 800), 0);
    step();
    const float scale = alien->getScale();
    dropOnCraft(IK_STRENGTHENALIEN);
    // Life doubles from 7 to 14 and the scale grows by a fixed 0.5; the label must follow the new
    // life.
    EXPECT_DOUBLE_EQ(alien->data().aLifePoint, 14);
    EXPECT_FLOAT_EQ(alien->getScale(), scale + 0.5f);
    EXPECT_EQ(alien->healthLabel()->getString(), "14");
    run(3);
    dropOnCraft(IK_STRENGTHENALIEN);
    // Three of the eight seconds are gone and the second item leaves the remaining five alone,
    // though it is still counted as used.
    EXPECT_NEAR(badLeft(IK_STRENGTHENALIEN), 5, 0.1);
    EXPECT_DOUBLE_EQ(alien->data().aLifePoint, 14);
    EXPECT_EQ(pasProp01_used_count, 2);
    alien->underAttack(5);  // down to 9: when the effect ends it keeps half, cut
    run(5.2);
    // Half of 9 is 4.5, cut to 4. The scale loses the same 0.5 it gained.
    EXPECT_DOUBLE_EQ(alien->data().aLifePoint, 4);
    EXPECT_FLOAT_EQ(alien->getScale(), scale);
}

TEST_F(ItemScene, StrengthenedAlienStillPaysItsStartingLife) {
    auto alien = placeAlien(AK_NORMAL, 7, Vec2(300, 800), 0);
    dropOnCraft(IK_STRENGTHENALIEN);
    ASSERT_DOUBLE_EQ(alien->data().aLifePoint, 14);
    // The hit equals the doubled life exactly. The gold paid is the 7 the alien was placed with,
    // not the 14 it had when struck.
    alien->underAttack(14);
    run(1);
    EXPECT_DOUBLE_EQ(data->getCurGold(), 7);
}

// factor is what the alien's speed is multiplied by while the effect runs: a speed of 100 becomes
// 50 at 0.5 and 200 at 2.0.
struct SpeedCase {
    int kind;
    double factor;
};

// Takes the fixture and its helpers from ItemScene and adds GetParam, so one test body serves both
// speed effects.
class SpeedEffects : public ItemScene, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedEffects, ChangeTheAlienSpeedOnceAndUndoItOnce) {
    const SpeedCase c = GetParam();
    auto alien = placeAlien(AK_NORMAL, 500, Vec2(300, 900), 100);
    dropOnCraft(c.kind);
    step();
    EXPECT_DOUBLE_EQ(alien->data().speed, 100 * c.factor);
    run(2);
    // Read again after two seconds, since a factor applied at each update would have moved the
    // speed far from its first value by now.
    EXPECT_DOUBLE_EQ(alien->data().speed, 100 * c.factor);
    // Two seconds and seven more go past the effect's eight, so the undoing has happened and must
    // give back exactly 100.
    run(7);
    EXPECT_DOUBLE_EQ(alien->data().speed, 100);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpeedEffects,
                         ::testing::Values(SpeedCase{IK_WEAKENALIEN, 0.5}, SpeedCase{IK_GUNSHOTRAIN, 2.0}));

TEST_F(ItemScene, AlienMadeDuringAnEffectTakesItOnAtItsFirstUpdate) {
    dropOnCraft(IK_WEAKENALIEN);
    // Placed after the pick-up, so the alien misses the moment the effect starts and must find it
    // running: 80 * 0.5 = 40.
    auto late = placeAlien(AK_NORMAL, 500, Vec2(300, 900), 80);
    step(2);
    EXPECT_DOUBLE_EQ(late->data().speed, 40);
}

TEST_F(ItemScene, AddedFireAndGoldAndShieldEndAfterEightSeconds) {
    dropOnCraft(IK_ADDFIRE);
    dropOnCraft(IK_GOLD);
    dropOnCraft(IK_SHIELD);
    EXPECT_EQ(layer->craft().fireLevel(), 2);
    EXPECT_DOUBLE_EQ(data->getCurGoldMagn(), 2);
    EXPECT_TRUE(layer->craft().hasShield());
    ASSERT_TRUE(layer->craft().shield());
    EXPECT_FLOAT_EQ(layer->craft().shield()->getScale(), 1.0f);
    dropOnCraft(IK_SUPPORT);
    EXPECT_FLOAT_EQ(layer->craft().shield()->getScale(), 1.5f);  // widened over the wing
    EXPECT_EQ(layer->craft().shield()->getAnchorPoint(), Vec2(0.65f, 0.5f));
    // The four items were picked up a few steps apart, so 8.3 seconds outlast the last of them
    // too.
    run(8.3);
    EXPECT_EQ(layer->craft().fireLevel(), 1);
    EXPECT_DOUBLE_EQ(data->getCurGoldMagn(), 1);
    EXPECT_FALSE(layer->craft().hasShield());
    EXPECT_FALSE(layer->craft().shield());
    EXPECT_EQ(posProp02_used_count, 1);
    EXPECT_EQ(posProp04_used_count, 1);
    EXPECT_EQ(posProp05_used_count, 1);
}

TEST_F(ItemScene, EffectTimersStandStillWhileTheBattleIsHeld) {
    dropOnCraft(IK_ADDFIRE);
    const double left = goodLeft(IK_ADDFIRE);
    data->setGameSceneSlowState(true);
    // The exact comparison below holds only if not a single step is taken off the timer in these
    // five seconds.
    run(5);
    EXPECT_DOUBLE_EQ(goodLeft(IK_ADDFIRE), left);
}

TEST_F(ItemScene, NoPickUpWhileTheCraftIsExploding) {
    // An alien with speed 0 on the craft's own position makes the hit certain within the next two
    // steps.
    placeAlien(AK_NORMAL, 5000, layer->craft().getPosition(), 0);
    step(2);
    ASSERT_EQ(data->getWMeaponState(), MS_EXPLODE);
    auto item = dropOnCraft(IK_GOLD);
    EXPECT_EQ(item->state(), IS_MOVE);
    EXPECT_EQ(posProp04_used_count, 0);
}

TEST_F(ItemScene, PickedUpDuringTheReviveOfferWhileTimersStandStill) {
    // With half the life already gone, the same kind of hit leads to the revive offer instead of
    // straight to the explosion.
    data->setCurLifePoint(data->getSumLifePoint() / 2);
    run(0.2);
    auto alien = placeAlien(AK_NORMAL, 5000, layer->craft().getPosition(), 0);
    step(2);
    ASSERT_TRUE(layer->craft().isResume());
    // Moves the alien off the craft, so that the item is the only thing touching it from here on.
    alien->setPosition(Vec2(300, 900));
    auto item = dropOnCraft(IK_ADDFIRE);
    EXPECT_EQ(item->state(), IS_HIDE);
    EXPECT_EQ(posProp02_used_count, 1);
    run(3);
    EXPECT_DOUBLE_EQ(goodLeft(IK_ADDFIRE), 8);  // the craft counts effects only while flying
}

TEST_F(ItemScene, SplitUnderWeakenHalvesTwiceAndKeepsHalfTheSpeedAfterwards) {
    dropOnCraft(IK_WEAKENALIEN);
    auto parent = placeAlien(AK_FISSION, 40, Vec2(300, 900), 100);
    step(2);
    ASSERT_DOUBLE_EQ(parent->data().speed, 50);
    parent->underAttack(40);
    step(2);
    auto halves = all<Alien>();
    ASSERT_EQ(halves.size(), 2u);
    // The halves start from the parent's already weakened 50 and take the effect on once more for
    // themselves, which gives 25.
    for (const auto& half : halves) EXPECT_DOUBLE_EQ(half->data().speed, 25);
    run(8.5);
    // Each half undoes just its own halving: 25 goes back to 50, and the parent's original 100 is
    // not restored.
    for (const auto& half : halves) EXPECT_DOUBLE_EQ(half->data().speed, 50);
}

TEST_F(ItemScene, PickedUpEffectsFillTheColumnAndCloseUpWhenTheyEnd) {
    dropOnCraft(IK_SUPPORT);
    run(1);
    dropOnCraft(IK_GOLD);
    run(0.3);
    const ItemColumn& column = layer->itemColumn();
    ASSERT_EQ(column.order(), (std::vector<int>{IK_SUPPORT, IK_GOLD}));
    EXPECT_EQ(column.entry(IK_GOLD).listPos, 2);
    // About 8.8 seconds after the first pick-up and 7.8 after the second, which leaves gold a
    // fraction of a second.
    run(7.5);  // support has ended, gold has not
    EXPECT_EQ(column.order(), (std::vector<int>{IK_GOLD}));
    EXPECT_EQ(column.entry(IK_GOLD).listPos, 1);
}

TEST_F(ItemScene, ItemsDriftAndReflectBelowTheTopMargin) {
    auto item = ItemSprite::createItem(IK_GOLD);
    item->setPosition(Vec2(1000, 1000));
    layer->addChild(item, PLAYER_ZORDER);
    for (int i = 0; i < 240; ++i) {
        step();
        // The top margin is 60, so the limit is 1020; the 0.01 allows for float rounding.
        EXPECT_LE(item->getPositionY(), 1080 - 60 + 0.01f);
        EXPECT_GE(item->getPositionY(), 0);
    }
    // Reflection may turn the sign of the speed but must keep its size.
    EXPECT_EQ(std::abs(item->speedX()), 0.75);
}

}  // namespace
}  // namespace velmora::battle::testing
