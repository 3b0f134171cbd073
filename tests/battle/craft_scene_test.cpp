// The craft in a running battle: its volleys and their timing, the beam's head start,
// travel and steering, the hold rules, the revive threshold and the hit from an alien.
#include "battle/game_exit_layer.h"
#include "battle/suspend_game_layer.h"
#include <cmath>

#include "battle_fixture.h"

namespace velmora::battle::testing {
namespace {

class CraftScene : public BattleTest {
protected:
    // Main-gun bullets made in the last step (their own updates have not run yet).
    int newMainBullets() {
        // A bullet's age is still 0 in the step that made it, so it is counted once. The kind test
        // relies on the main-gun kinds standing before the sub-weapon kinds in the enum.
        int n = 0;
        for (const auto& bullet : all<Bullet>())
            if (bullet->age() == 0 && bullet->kind() <= BK_MTYPE05) ++n;
        return n;
    }
    // Frames until the next volley, and how many bullets it had.
    std::pair<int, int> nextVolley(int most = 120) {
        // The count begins with the step taken here, so a call made right after a volley gives the
        // gap to the next one in frames. If no volley comes within the limit, the bullet count is
        // 0.
        for (int frames = 1; frames <= most; ++frames) {
            step();
            if (const int n = newMainBullets()) return {frames, n};
        }
        return {most, 0};
    }
    // A beam counts only while it is visible; one that is on the layer but hidden does not.
    int beamsOnLayer() {
        int n = 0;
        for (const auto& bullet : all<Bullet>())
            if (bullet->kind() == BK_STYPE02 && bullet->isVisible()) ++n;
        return n;
    }
};

struct VolleyCase {
    int plane;
    bool addedFire;
    bool support;
    int bullets;
};

class SceneVolleys : public CraftScene, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(SceneVolleys, EachVolleyPutsItsBulletsOnTheLayer) {
    const VolleyCase c = GetParam();
    startBattle(12, c.plane);
    stopReleases();
    // Both effects last 60 s, far longer than the two volleys the test waits for.
    if (c.addedFire) data->insertPosPropVector({IK_ADDFIRE, 60});
    if (c.support) data->insertPosPropVector({IK_SUPPORT, 60});
    nextVolley();  // the first volley may come before the effects are taken on
    EXPECT_EQ(nextVolley().second, c.bullets);
    EXPECT_EQ(layer->craft().hasSupport(), c.support);
    // Added fire raises the fire level from 1 to 2; support leaves it alone.
    EXPECT_EQ(layer->craft().fireLevel(), c.addedFire ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Planes, SceneVolleys,
                         ::testing::Values(VolleyCase{MK_WEAPON01, false, false, 2},
                                           VolleyCase{MK_WEAPON01, true, true, 6},
                                           VolleyCase{MK_WEAPON02, true, false, 5},
                                           VolleyCase{MK_WEAPON02, false, true, 6},
                                           VolleyCase{MK_WEAPON03, false, true, 5},
                                           VolleyCase{MK_WEAPON04, false, false, 5},
                                           VolleyCase{MK_WEAPON04, true, false, 7},
                                           VolleyCase{MK_WEAPON05, false, false, 6},
                                           VolleyCase{MK_WEAPON05, true, true, 14}));

struct IntervalCase {
    int plane;
    double interval;
};

class VolleyIntervals : public CraftScene, public ::testing::WithParamInterface<IntervalCase> {};

// A volley can start only on a frame, so the gap lies between the interval and one frame more: 9
// or 10 frames for 0.15 s, 12 or 13 for 0.2 s. The small margin takes up the rounding of the float
// frame length.
TEST_P(VolleyIntervals, AVolleyStartsOnTheFirstUpdateAfterTheInterval) {
    const IntervalCase c = GetParam();
    startBattle(3, c.plane);
    stopReleases();
    // Dropped because its gap runs from the start of the battle; from here on gaps run from volley
    // to volley.
    nextVolley();
    for (int i = 0; i < 5; ++i) {
        const double gap = nextVolley().first * static_cast<double>(kFrame);
        EXPECT_GT(gap, c.interval - 1e-6);
        EXPECT_LE(gap, c.interval + kFrame + 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Planes, VolleyIntervals,
                         ::testing::Values(IntervalCase{MK_WEAPON01, 0.15}, IntervalCase{MK_WEAPON03, 0.15},
                                           IntervalCase{MK_WEAPON04, 0.2}, IntervalCase{MK_WEAPON05, 0.2}));

TEST_F(CraftScene, PlaneFourRingFliesRightDownLeftAndTwiceUp) {
    startBattle(30, MK_WEAPON04);
    stopReleases();
    nextVolley();
    std::vector<double> rotations;
    for (const auto& bullet : all<Bullet>()) rotations.push_back(bullet->getRotation());
    ASSERT_EQ(rotations.size(), 5u);
    // The check also fixes the order on the layer, which the indexes below depend on. 0 and 360
    // are both upward, the two bullets the test name speaks of.
    EXPECT_EQ(rotations, (std::vector<double>{0, 90, 180, 270, 360}));
    const auto bullets = all<Bullet>();
    const Vec2 start = bullets[1]->getPosition();
    // More than 50 points in 3 frames. The starting point read from the 90-degree bullet is the
    // mark for the 180-degree one as well.
    step(3);
    EXPECT_GT(bullets[1]->getPositionX(), start.x + 50);  // the 90-degree bullet flies right
    EXPECT_NEAR(bullets[1]->getPositionY(), start.y, 0.5);
    EXPECT_LT(bullets[2]->getPositionY(), start.y - 50);  // 180 degrees: down
}

TEST_F(CraftScene, PlaneFiveRingBendsClockwise) {
    startBattle(45, MK_WEAPON05);
    stopReleases();
    nextVolley();
    auto up = all<Bullet>().front();
    // The test needs the bullet that begins straight up, and expects it first on the layer.
    ASSERT_EQ(up->record().bAngle, 0);
    const Vec2 start = up->getPosition();
    // The angle grows clockwise by about 30 degrees a second, so the path leans to the right while
    // the bullet still climbs.
    step(30);  // half a second: about 15 degrees of turn
    EXPECT_NEAR(up->getRotation(), 15, 0.5);
    EXPECT_GT(up->getPositionX(), start.x + 5);  // drifting right as it bends
    EXPECT_GT(up->getPositionY(), start.y + 600);
}

// The runs end at 1.9, 2.1, 6.8, 7.2, 9.9 and 10.1 s, just before and just after each change: the
// beam is due at 2, gone at 7 and due again at 10.
TEST_F(CraftScene, BeamComesTwoSecondsInThenEveryEightAndLastsFive) {
    startBattle(3, MK_WEAPON01, SK_WEAPON02);
    stopReleases();
    run(1.9);
    EXPECT_EQ(beamsOnLayer(), 0);
    run(0.2);
    EXPECT_EQ(beamsOnLayer(), 1);
    run(4.7);  // 6.8 s: the beam fired at 2 s still stands
    EXPECT_EQ(beamsOnLayer(), 1);
    run(0.4);
    EXPECT_EQ(beamsOnLayer(), 0);
    run(2.7);  // 9.9 s
    EXPECT_EQ(beamsOnLayer(), 0);
    run(0.2);
    EXPECT_EQ(beamsOnLayer(), 1);
}

// Missiles left at 2 and 4 s, so at the change, 5.1 s in, the timer stands near 1.1. The beam's
// head start makes it due at 2 on that timer, about 6 s into the battle, and not after its full
// eight seconds.
TEST_F(CraftScene, ChangingToTheBeamGivesItsHeadStartAgain) {
    startBattle(3, MK_WEAPON01, SK_WEAPON01);
    stopReleases();
    run(5.1);
    layer->craft().changeSWeapon(MK_WEAPON01, SK_WEAPON02);
    EXPECT_TRUE(layer->craft().plane()->isFrameDisplayed("plane1002.png"));
    run(0.85);  // the sub-weapon timer ran on from the last missile at 4 s
    EXPECT_EQ(beamsOnLayer(), 0);
    run(0.2);
    EXPECT_EQ(beamsOnLayer(), 1);
}

TEST_F(CraftScene, BeamStandsOnTheCraftAndFollowsIt) {
    startBattle(3, MK_WEAPON01, SK_WEAPON02);
    stopReleases();
    run(2.1);
    std::shared_ptr<Bullet> beam;
    for (const auto& b : all<Bullet>())
        if (b->kind() == BK_STYPE02) beam = b;
    ASSERT_TRUE(beam);
    layer->craft().setTargetPoint(Vec2(500, 300));
    // The target is about 467 points away, under half a second at this plane's 1000 a second, so
    // the craft has arrived and stands still when the beam is checked.
    run(1);
    EXPECT_FLOAT_EQ(beam->getPositionX(), 500);
    // The beam's position is its middle. With a height of 400 it lies 200 above the craft, so its
    // foot rests on the craft's centre.
    EXPECT_FLOAT_EQ(beam->getPositionY(), 300 + kBeamSize.height / 2);
}

TEST_F(CraftScene, MissileEveryTwoSecondsFirstAfterTwo) {
    startBattle(3, MK_WEAPON01, SK_WEAPON01);
    stopReleases();
    std::vector<double> times;
    // Five frames over six seconds leave room for the third missile, which may come a little late.
    for (int frame = 1; frame <= 6 * 60 + 5; ++frame) {
        step();
        for (const auto& b : all<Bullet>())
            if (b->kind() == BK_STYPE01 && b->age() == 0) times.push_back(frame * static_cast<double>(kFrame));
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 2.0, 2 * kFrame);
    EXPECT_NEAR(times[1] - times[0], 2.0, 2 * kFrame);
}

TEST_F(CraftScene, TravelLandsExactlyOnTheTarget) {
    startBattle(3, MK_WEAPON01);
    stopReleases();
    MWeaponSprite& craft = layer->craft();
    craft.setTargetPoint(Vec2(960, 478));  // 100 points up at 1000 per second
    // 3 frames at 1000 a second are 50 points. The whole way of 100 takes 6, so the seventh frame
    // below shows that the craft does not run past its target.
    step(3);
    EXPECT_NEAR(craft.getPositionY(), 378 + 3 * 1000.0 / 60, 0.01);
    step(4);
    EXPECT_FLOAT_EQ(craft.getPositionY(), 478);
    EXPECT_FLOAT_EQ(craft.getPositionX(), 960);
    // The position is also published to the game data and has to keep up with the sprite.
    EXPECT_FLOAT_EQ(static_cast<float>(data->getMWeaponPosY()), 478);
}

// Ten frames up give about 100 points and ten sideways about 150; the limits of 80 and 100 leave
// room for a step that starts a frame late.
TEST_F(CraftScene, HeldArrowsSteerInTheirOrder) {
    startBattle(3, MK_WEAPON02);  // 2000 points per second: each step is reached at once
    stopReleases();
    MWeaponSprite& craft = layer->craft();
    press(KeyCode::Left);
    press(KeyCode::Up);
    step(10);
    EXPECT_FLOAT_EQ(craft.getPositionX(), 960);
    EXPECT_GT(craft.getPositionY(), 378 + 80);
    release(KeyCode::Up);
    const float x = craft.getPositionX();
    step(10);
    EXPECT_LT(craft.getPositionX(), x - 100);
    // Left is still held. The 150 points or so just flown left are made good again only if right
    // wins over it.
    press(KeyCode::Right);  // left and right: right alone
    step(10);
    EXPECT_GT(craft.getPositionX(), x - 100);
}

// The menus open when the key is let go, not when it is pressed. The arrow pressed before has had
// no release, so it must be cleared or it would go on steering once the battle resumes.
TEST_F(CraftScene, BackAndCentreClearHeldArrowsAndHoldTheBattle) {
    startBattle(3);
    press(KeyCode::Left);
    release(KeyCode::Center);
    EXPECT_FALSE(layer->heldArrows().left);
    EXPECT_TRUE(data->getGameSceneSlowState());
    EXPECT_NE(std::dynamic_pointer_cast<SuspendGameLayer>(layer->shownMenu()), nullptr);
    // A touch on the screen lifts the hold even though the menu was opened by a key.
    touchDown(Vec2(500, 500));
    EXPECT_FALSE(data->getGameSceneSlowState());
    layer->hideLayer();
    press(KeyCode::Down);
    release(KeyCode::Back);
    EXPECT_FALSE(layer->heldArrows().down);
    EXPECT_TRUE(data->getGameSceneSlowState());
    EXPECT_NE(std::dynamic_pointer_cast<GameExitLayer>(layer->shownMenu()), nullptr);
}

TEST_F(CraftScene, LiftingTheFingerHoldsTheBattleAFifthOfASecondLater) {
    startBattle(3);
    touchDown(Vec2(700, 400));
    EXPECT_EQ(layer->craft().targetPoint(), Vec2(700, 400));
    touchMove(Vec2(720, 410));
    EXPECT_EQ(layer->craft().targetPoint(), Vec2(720, 410));
    touchUp(Vec2(720, 410));
    // The pause is due 0.2 s, or 12 frames, after the lift: after 11 the battle still runs, after
    // 13 it is held.
    step(11);
    EXPECT_FALSE(data->getGameSceneSlowState());
    step(2);
    EXPECT_TRUE(data->getGameSceneSlowState());
    touchDown(Vec2(0, 500));  // on the edge: runs the battle, does not steer
    EXPECT_FALSE(data->getGameSceneSlowState());
    EXPECT_EQ(layer->craft().targetPoint(), Vec2(720, 410));
}

TEST_F(CraftScene, FingerBackDownWithinTheDelayKeepsTheBattleRunning) {
    startBattle(3);
    touchDown(Vec2(700, 400));
    touchUp(Vec2(700, 400));
    step(5);
    touchDown(Vec2(720, 400));  // a quick second touch, before the lift's pause is due
    // Well past the 12 frames after the first lift, so a pause still pending from it would show
    // here. The next lift then starts a delay of its own.
    step(30);
    EXPECT_FALSE(data->getGameSceneSlowState());
    touchUp(Vec2(720, 400));
    step(13);
    EXPECT_TRUE(data->getGameSceneSlowState());
}

TEST_F(CraftScene, HeldCraftGathersTimeAndTakesOneStepAfterTenSeconds) {
    startBattle(3, MK_WEAPON01);
    stopReleases();
    auto alien = placeAlien(AK_NORMAL, 500, Vec2(300, 700), 60);
    step();
    data->setGameSceneSlowState(true);
    MWeaponSprite& craft = layer->craft();
    // 622 points away, so the one update that gets through can cover its full frame's distance.
    craft.setTargetPoint(Vec2(960, 1000));
    const Vec2 alienAt = alien->getPosition();
    const int bullets = countTagged(BULLET_TYPE);
    // Keeps each new height of the craft; two entries mean the start and a single move.
    std::vector<float> ys{craft.getPositionY()};
    // 11 s: enough to gather more than 10 s once but not twice.
    for (int i = 0; i < 11 * 60; ++i) {
        step();
        if (craft.getPositionY() != ys.back()) ys.push_back(craft.getPositionY());
    }
    ASSERT_EQ(ys.size(), 2u);  // exactly one update got through
    EXPECT_NEAR(ys[1] - ys[0], 1000.0 / 60, 0.01);
    EXPECT_EQ(alien->getPosition(), alienAt);  // aliens restart their gathering every update
    EXPECT_LE(countTagged(BULLET_TYPE), bullets);  // and the craft did not fire
}

TEST_F(CraftScene, OneLongFrameMovesEverythingEvenWhileHeld) {
    startBattle(3, MK_WEAPON01);
    stopReleases();
    auto alien = placeAlien(AK_NORMAL, 500, Vec2(300, 900), 10);
    step();
    data->setGameSceneSlowState(true);
    const Vec2 at = alien->getPosition();
    // At 10 points a second the whole 10.5 s counts, giving a fall of 105. The alien starts at 900
    // so that it does not reach the bottom and re-enter.
    director->step(10.5f);
    EXPECT_NEAR(alien->getPositionY(), at.y - 105, 0.5);
}

// craftState is the craft's own state, published the one the game data shows. They differ while a
// revive is awaited: the data then still says MS_MOVE.
struct ReviveCase {
    double lifeLeft;  // of 1000
    int resumeState;
    int craftState;
    int published;
};

class ReviveThreshold : public CraftScene, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveThreshold, DownedCraftWaitsForReviveOnlyAtEightyPercentOrLess) {
    const ReviveCase c = GetParam();
    startBattle(9, MK_WEAPON01);  // 1000 life in all
    stopReleases();
    data->setCurLifePoint(c.lifeLeft);
    // Covers at least one display refresh, which comes every 0.1 s, between the change of life and
    // the blow.
    run(0.2);
    data->setResumeState(c.resumeState);
    const Vec2 at = layer->craft().getPosition();
    // On the craft's centre the overlap is well over the quarter needed. A life of 5000 keeps the
    // craft's own bullets from removing the alien first.
    placeAlien(AK_NORMAL, 5000, at, 0);
    step(2);
    EXPECT_EQ(layer->craft().state(), c.craftState);
    EXPECT_EQ(data->getWMeaponState(), c.published);
    // Going into the wait sets the resume state to 1, which marks the battle's one revive as
    // taken.
    EXPECT_EQ(data->getResumeState(), c.craftState == MS_RESUME ? 1 : c.resumeState);
    EXPECT_FALSE(layer->craft().plane()->isVisible());
    // Gives the explosion time to finish. A waiting craft leaves the loop playing behind the
    // dialog; otherwise the battle is settled as lost.
    run(2);
    if (c.craftState == MS_RESUME) {
        EXPECT_TRUE(layer->isShowReviveDialog());
        EXPECT_EQ(layer->loop().state(), GAME_STATE_PLAYING);
        EXPECT_EQ(data->getWMeaponState(), MS_MOVE);
    } else {
        EXPECT_TRUE(layer->craft().isDestroyed());
        EXPECT_EQ(data->getWMeaponState(), MS_DESTROYED);
        EXPECT_EQ(layer->loop().state(), GAME_STATE_SETTLED);
        EXPECT_FALSE(layer->loop().won());
    }
}

// 800 of 1000 is exactly 80% and still earns the wait, 810 does not. In the last case the progress
// would allow it, but the resume state is already 1.
INSTANTIATE_TEST_SUITE_P(Progress, ReviveThreshold,
                         ::testing::Values(ReviveCase{800, 0, MS_RESUME, MS_MOVE},
                                           ReviveCase{400, 0, MS_RESUME, MS_MOVE},
                                           ReviveCase{810, 0, MS_EXPLODE, MS_EXPLODE},
                                           ReviveCase{1000, 0, MS_EXPLODE, MS_EXPLODE},
                                           ReviveCase{500, 1, MS_EXPLODE, MS_EXPLODE}));

TEST_F(CraftScene, RevivedCraftFliesAgainAndASecondDownEndsTheBattle) {
    startBattle(9, MK_WEAPON01);
    stopReleases();
    data->setCurLifePoint(500);
    run(0.2);
    const Vec2 at = layer->craft().getPosition();
    auto alien = placeAlien(AK_NORMAL, 5000, at, 0);
    step(2);
    ASSERT_TRUE(layer->craft().isResume());
    // Moved off first, or the revived craft would be struck again at once.
    alien->setPosition(Vec2(300, 900));
    layer->craft().setMoveState();
    layer->craft().visibleAfterRevive();
    EXPECT_EQ(layer->craft().state(), MS_MOVE);
    EXPECT_EQ(layer->craft().life(), 1);
    step(2);
    alien->setPosition(layer->craft().getPosition());
    step(2);
    // The life left is the same as at the first downing, so only the revive already taken makes
    // the difference.
    EXPECT_EQ(layer->craft().state(), MS_EXPLODE);
}

// A revive bought at once lands before the delayed explosion of the downing has begun: the
// revive's shield must stay whole, one picture, gone when its three seconds are over.
TEST_F(CraftScene, ReviveBoughtBeforeTheExplosionBeginsKeepsItsShield) {
    startBattle(9, MK_WEAPON01);
    stopReleases();
    data->setCurLifePoint(500);
    run(0.2);
    MWeaponSprite& craft = layer->craft();
    auto alien = placeAlien(AK_NORMAL, 5000, craft.getPosition(), 0);
    step(2);
    ASSERT_TRUE(craft.isResume());
    alien->setPosition(Vec2(300, 900));
    // The shield is put in before the craft flies again, so it is there from the first moment.
    data->insertPosPropVector({IK_SHIELD, 3});
    craft.setMoveState();
    craft.visibleAfterRevive();
    // Counts pictures instead of asking for one, so that both a lost shield and a doubled one fail
    // the test.
    const auto shieldPictures = [&craft] {
        int n = 0;
        for (const auto& child : craft.getChildren()) {
            const auto* sprite = dynamic_cast<const Sprite*>(child.get());
            if (sprite != nullptr && sprite->isFrameDisplayed("effect_shield.png")) ++n;
        }
        return n;
    };
    // Checked after every frame, since a shield gone for a single frame would leave the craft open
    // to a blow.
    for (int i = 0; i < 60; ++i) {  // past the moment the downing's explosion plays
        step();
        ASSERT_TRUE(craft.hasShield()) << "frame " << i;
        ASSERT_EQ(shieldPictures(), 1) << "frame " << i;
    }
    // With the second already played this makes four, past the shield's three.
    run(3);
    EXPECT_FALSE(craft.hasShield());
    EXPECT_EQ(shieldPictures(), 0);
}

TEST_F(CraftScene, ShieldedCraftIsNotHurtByAliens) {
    startBattle(9, MK_WEAPON01);
    stopReleases();
    data->insertPosPropVector({IK_SHIELD, 8});
    step(2);
    ASSERT_TRUE(layer->craft().hasShield());
    placeAlien(AK_NORMAL, 5000, layer->craft().getPosition(), 0);
    // The alien lies on the craft for 60 frames while the shield of 8 s lasts throughout.
    run(1);
    EXPECT_EQ(layer->craft().state(), MS_MOVE);
    EXPECT_EQ(layer->craft().life(), 1);
}

TEST_F(CraftScene, StruckOnlyWhenTheOverlapExceedsAQuarterOfTheCraft) {
    startBattle(9, MK_WEAPON01);
    stopReleases();
    MWeaponSprite& craft = layer->craft();
    // Half the craft's width and a third of its height overlap: a sixth, not enough.
    const Vec2 at = craft.getPosition();
    auto alien = placeAlien(AK_NORMAL, 5000, at + Vec2(kPlaneSize.width / 2, kPlaneSize.height * 2 / 3), 0);
    run(1);
    EXPECT_EQ(craft.state(), MS_MOVE);
    // Closer in, a quarter of the craft's width and height off centre, the overlap passes the
    // limit.
    alien->setPosition(at + Vec2(kPlaneSize.width / 4, kPlaneSize.height / 4));
    step(2);
    // Asks only that the craft is no longer flying; which downed state follows depends on the
    // progress, tested above.
    EXPECT_NE(craft.state(), MS_MOVE);
}

TEST_F(CraftScene, DragAlienPullsTheCraftEvenWhileExploding) {
    startBattle(9, MK_WEAPON01);
    stopReleases();
    data->insertPosPropVector({IK_SHIELD, 60});  // drawn onto the alien without being downed
    MWeaponSprite& craft = layer->craft();
    const Vec2 start = craft.getPosition();
    auto drag = placeAlien(AK_DRAG, 5000, start + Vec2(-150, 0), 0);
    step(2);
    // The offset points from the craft towards the alien, which stands 150 to the left, hence the
    // negative x.
    EXPECT_LT(craft.dragOffset().x, -100);
    step(5);
    EXPECT_LT(craft.getPositionX(), start.x - 20);
    // Twice the alien's life, so one blow starts its explosion. It is still on the layer in that
    // state and must go on pulling.
    drag->underAttack(10000);
    ASSERT_EQ(drag->m_eCurState, ALIEN_EXPLODE);
    step();
    EXPECT_LT(craft.dragOffset().x, 0);
}

}  // namespace
}  // namespace velmora::battle::testing
