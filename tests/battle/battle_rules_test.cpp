// The small rules of the battle: the hit, texts, hold gates, steering, craft geometry,
// alien and item motion.
#include <gtest/gtest.h>

#include "battle/alien_motion.h"
#include "battle/arrow_steering.h"
#include "battle/battle_texts.h"
#include "battle/bullet_rules.h"
#include "battle/craft_rules.h"
#include "battle/hold_gate.h"
#include "battle/item_motion.h"

namespace velmora::battle {
namespace {

struct HitCase {
    int bulletKind;
    int level;
    bool weaken;
    int damage;
};

class HitDamage : public ::testing::TestWithParam<HitCase> {};

// The base damage is worked out from kind and level first and halved afterwards, so the halving
// drops the fraction of the finished figure: 3 becomes 1.
TEST_P(HitDamage, FollowsKindLevelAndWeakenFlag) {
    const HitCase& c = GetParam();
    EXPECT_EQ(BulletRules::weakened(BulletRules::baseDamage(c.bulletKind, c.level), c.weaken), c.damage);
}

// Levels 19 and 20 sit on either side of a step in the main gun's damage, from 2 to 3. The third
// sub-weapon's 10 and 5 show the same halving without a loss.
INSTANTIATE_TEST_SUITE_P(Kinds, HitDamage,
                         ::testing::Values(HitCase{BK_MTYPE01, 1, false, 2}, HitCase{BK_MTYPE03, 19, false, 2},
                                           HitCase{BK_MTYPE05, 20, false, 3}, HitCase{BK_MTYPE02, 20, true, 1},
                                           HitCase{BK_MTYPE04, 50, false, 6}, HitCase{BK_MTYPE04, 50, true, 3},
                                           HitCase{BK_STYPE01, 50, false, 5}, HitCase{BK_STYPE02, 3, false, 2},
                                           HitCase{BK_STYPE02, 3, true, 1}, HitCase{BK_STYPE03, 3, false, 10},
                                           HitCase{BK_STYPE03, 3, true, 5}));

// knockBack takes the distance, the height of the one struck and the height of the bullet. Struck
// at 500 by a bullet at 400 gives +10, away from it. Equal heights need a direction too, and down
// is chosen.
TEST(Hit, KnockBackHalvesToWholePointsAndPushesAwayFromTheBullet) {
    EXPECT_EQ(BulletRules::weakened(40, true), 20);
    EXPECT_EQ(BulletRules::weakened(10, true), 5);
    EXPECT_EQ(BulletRules::weakened(5, true), 2);
    EXPECT_EQ(BulletRules::weakened(5, false), 5);
    EXPECT_DOUBLE_EQ(BulletRules::knockBack(10, 500, 400), 10);
    EXPECT_DOUBLE_EQ(BulletRules::knockBack(10, 400, 500), -10);
    EXPECT_DOUBLE_EQ(BulletRules::knockBack(10, 400, 400), -10);  // level with it: pushed down
}

// A box is given by its low corner and its high corner. Shared edges and even a single shared
// corner point count as a hit; a gap of 0.01 does not.
TEST(Hit, BoxesThatOnlyTouchMeet) {
    const BoxD a{0, 0, 10, 10};
    EXPECT_TRUE(BulletRules::boxesMeet(a, BoxD{10, 0, 20, 10}));
    EXPECT_TRUE(BulletRules::boxesMeet(a, BoxD{10, 10, 20, 20}));
    EXPECT_FALSE(BulletRules::boxesMeet(a, BoxD{10.01, 0, 20, 10}));
    EXPECT_FALSE(BulletRules::boxesMeet(a, BoxD{0, -5, 10, -0.5}));
}

// The picture changes at ages 0.5 and 1.5 and then stays at index 2 even if there are five frames.
// With fewer frames the index stops at the last one, so 2 frames give at most 1 and the lookup
// stays in range.
TEST(Bullet, FrameFollowsAgeAndStaysOnTheLastItHas) {
    EXPECT_EQ(BulletRules::frameIndex(0.49, 5), 0);
    EXPECT_EQ(BulletRules::frameIndex(0.5, 5), 1);
    EXPECT_EQ(BulletRules::frameIndex(1.49, 5), 1);
    EXPECT_EQ(BulletRules::frameIndex(1.5, 5), 2);
    EXPECT_EQ(BulletRules::frameIndex(9, 5), 2);
    EXPECT_EQ(BulletRules::frameIndex(9, 2), 1);
    EXPECT_EQ(BulletRules::frameIndex(9, 1), 0);
}

// The fifth argument is the vertical direction. A bullet below the bottom but flying up is on its
// way into view and must not be removed. One flying down is gone once it is more than its own
// height below: -40 is still inside, -41 is not.
TEST(Bullet, UpwardBulletBelowTheBottomIsStillInside) {
    const double W = 1920, H = 1080, w = 20, h = 40;
    EXPECT_FALSE(BulletRules::outside(100, -41, w, h, 1, W, H));
    EXPECT_TRUE(BulletRules::outside(100, -41, w, h, -1, W, H));
    EXPECT_FALSE(BulletRules::outside(100, -40, w, h, -1, W, H));
    EXPECT_TRUE(BulletRules::outside(100, H + 41, w, h, 1, W, H));
    EXPECT_TRUE(BulletRules::outside(-21, 500, w, h, 1, W, H));
    EXPECT_TRUE(BulletRules::outside(W + 21, 500, w, h, 1, W, H));
}

// From 1000 on the text changes to thousands with one decimal. Digits are cut, not rounded, so the
// counter never shows more than the player has: 1299 reads 1.2 k and 999.9 reads 999.
TEST(Texts, GoldCounterCutsTheHundredsDigit) {
    const std::pair<double, const char*> cases[] = {{0, "0"},        {999, "999"},     {999.9, "999"},
                                                    {1000, "1.0 k"}, {1200, "1.2 k"},  {1299, "1.2 k"},
                                                    {12888, "12.8 k"}, {100000, "100.0 k"}};
    for (const auto& [gold, text] : cases) EXPECT_EQ(goldCounterText(gold), text) << gold;
}

TEST(Texts, ProgressLosesItsSpaceInTheRushAndIsCut) {
    EXPECT_EQ(progressText(100, false), "外星人: 100%");
    EXPECT_EQ(progressText(37, false), "外星人: 37%");
    EXPECT_EQ(progressText(37, true), "外星人:37%");
    EXPECT_EQ(processPercent(999, 1000), 99);
    // 58/200 is 0.29, and 0.29 * 100 in doubles comes out just below 29. A division followed by
    // multiplication and a cut would show 28, so this case pins the order of the arithmetic.
    EXPECT_EQ(processPercent(58, 200), 29);
    EXPECT_EQ(processPercent(0, 200), 0);
}

// A run of equal frames offered to a held gate, with the number of them that must get through.
struct HoldCase {
    HoldGate::Mode mode;
    double frame;
    int frames;
    int passes;
};

// Gather adds held frames up until they exceed 10 s; Restart judges each frame alone. A quarter of
// a second adds up exactly in binary, so 40 frames make 10 s to the bit and test the strict limit.
TEST(Hold, CraftGathersHeldTimeOthersRestartEachUpdate) {
    const HoldCase cases[] = {
        {HoldGate::Mode::Gather, 0.25, 40, 0},        // exactly 10 s gathered: still held
        {HoldGate::Mode::Gather, 0.25, 41, 1},        // just over 10 s: one update through
        {HoldGate::Mode::Gather, 0.25, 82, 2},        // and gathering starts again
        {HoldGate::Mode::Restart, 1.0 / 60, 2000, 0}, // never through on short frames
        {HoldGate::Mode::Restart, 10.0, 3, 0},        // a frame of exactly 10 s stays held
        {HoldGate::Mode::Restart, 10.5, 3, 3},        // each longer frame runs
        {HoldGate::Mode::Gather, 10.5, 3, 3},
    };
    for (const HoldCase& c : cases) {
        HoldGate gate(c.mode);
        int passes = 0;
        for (int i = 0; i < c.frames; ++i) passes += gate.pass(c.frame, true) ? 1 : 0;
        EXPECT_EQ(passes, c.passes) << static_cast<int>(c.mode) << " " << c.frame << " x" << c.frames;
    }
    // Without a hold a frame passes whatever its length, and nothing is gathered.
    HoldGate free(HoldGate::Mode::Gather);
    EXPECT_TRUE(free.pass(0.01, false));
    EXPECT_DOUBLE_EQ(free.gathered(), 0);
}

// 300 frames gather 5 s of hold. One free frame wipes them, so a later hold must build up its ten
// seconds from zero.
TEST(Hold, ReleasedHoldLetsTheGatheringCraftRunWithoutCarryOver) {
    HoldGate gate(HoldGate::Mode::Gather);
    for (int i = 0; i < 300; ++i) EXPECT_FALSE(gate.pass(1.0 / 60, true));
    EXPECT_NEAR(gate.gathered(), 5, 1e-9);
    EXPECT_TRUE(gate.pass(1.0 / 60, false));
    EXPECT_DOUBLE_EQ(gate.gathered(), 0);
}

// The arrows are listed as left, right, up, down. An empty target means that the craft gets no new
// order.
struct SteerCase {
    HeldArrows held;
    Point2 craft;
    std::optional<Point2> target;
};

// One step is 15 points sideways or 10 up or down. The craft keeps its full width or height from
// the edges, so x runs from 60 to 1860 and y from 50 to 1030. An arrow blocked by a bound does not
// stop another one from steering.
TEST(Steering, LaterArrowInOrderDecidesAndBoundsHold) {
    const Size2 craft{60, 50}, screen{1920, 1080};
    const SteerCase cases[] = {
        {{true, false, false, false}, {500, 500}, Point2{485, 500}},
        {{false, true, false, false}, {500, 500}, Point2{515, 500}},
        {{false, false, true, false}, {500, 500}, Point2{500, 510}},
        {{false, false, false, true}, {500, 500}, Point2{500, 490}},
        {{true, false, true, false}, {500, 500}, Point2{500, 510}},   // left and up: up only
        {{true, true, false, false}, {500, 500}, Point2{515, 500}},   // left and right: right only
        {{true, false, false, false}, {60, 500}, std::nullopt},       // at the left bound
        {{true, false, true, false}, {60, 500}, Point2{60, 510}},
        {{false, true, false, false}, {1860, 500}, std::nullopt},
        {{false, false, true, false}, {500, 1030}, std::nullopt},
        {{false, false, false, true}, {500, 50}, std::nullopt},
        {{}, {500, 500}, std::nullopt},
    };
    for (const SteerCase& c : cases) {
        const auto got = ArrowSteering::target(c.held, c.craft, craft, screen);
        ASSERT_EQ(got.has_value(), c.target.has_value()) << c.craft.x << "," << c.craft.y;
        if (got) {
            EXPECT_EQ(*got, *c.target);
        }
    }
}

// 0.1 s at 1000 points per second allows 100 points. The first target is 500 away, so a fifth of
// the way is covered: (60, 80). The next is only 50 away and is reached without overshooting. With
// target and start the same there is no direction to divide out, and the point must come back
// unchanged.
TEST(Craft, TravelStopsExactlyOnTheTarget) {
    const Point2 step = CraftRules::travel({0, 0}, {300, 400}, 1000, 0.1);
    EXPECT_DOUBLE_EQ(step.x, 60);
    EXPECT_DOUBLE_EQ(step.y, 80);
    EXPECT_EQ(CraftRules::travel({0, 0}, {30, 40}, 1000, 0.1), (Point2{30, 40}));
    EXPECT_EQ(CraftRules::travel({0, 0}, {60, 80}, 1000, 0.1), (Point2{60, 80}));
    EXPECT_EQ(CraftRules::travel({7, 7}, {7, 7}, 2000, 0.1), (Point2{7, 7}));
}

// The corner is picked by the side on which the alien lies, separately for x and y. On a tie it is
// the right side and the lower one, hence (130, 80) for an alien at the craft's centre.
TEST(Craft, DragReachIsMeasuredFromTheNearestCorner) {
    // Alien above and to the right: the corner is (x + w/2, y + h/2).
    EXPECT_EQ(CraftRules::nearestCorner({100, 100}, 60, 40, {300, 300}), (Point2{130, 120}));
    EXPECT_EQ(CraftRules::nearestCorner({100, 100}, 60, 40, {50, 50}), (Point2{70, 80}));
    EXPECT_EQ(CraftRules::nearestCorner({100, 100}, 60, 40, {100, 100}), (Point2{130, 80}));
    // Reach 100 + 80/2 = 140 from (130, 120).
    EXPECT_TRUE(CraftRules::inDragReach({100, 100}, 60, 40, {269, 120}, 80));
    // 270 is exactly 140 from the corner, and the limit itself is out of reach; 269 is within it.
    EXPECT_FALSE(CraftRules::inDragReach({100, 100}, 60, 40, {270, 120}, 80));
}

// The overlap is weighed against a quarter of the area passed in: 50 by 50 is 2500, exactly a
// quarter of 10000, and does not count, while 51 by 50 does. With the area at 9000 the limit sinks
// to 2250 and the same 2500 strikes.
TEST(Craft, StruckOnlyAboveAQuarterOfTheCraftBox) {
    const RectD craft{0, 0, 100, 100};
    const double area = 100 * 100;
    EXPECT_FALSE(CraftRules::struck(craft, RectD{50, 50, 100, 100}, area));  // exactly a quarter
    EXPECT_TRUE(CraftRules::struck(craft, RectD{49, 50, 100, 100}, area));
    EXPECT_FALSE(CraftRules::struck(craft, RectD{100, 0, 100, 100}, area));  // touching edge
    EXPECT_TRUE(CraftRules::struck(craft, RectD{50, 50, 100, 100}, area * 0.9));  // breathing smaller
}

// A vertical direction of 1 lowers y, and half the alien's width of 80 sets the side limit at
// 1880. Arriving on 1880 exactly keeps the direction; going past, to 1885, puts the alien back on
// 1880 and turns it round.
TEST(Alien, FallsBouncesAndReentersAtTheTop) {
    const AlienMotion::Frame f{1920, 1080, 80, 70};
    AlienPath p{500, 600, 1, 1};
    p = AlienMotion::fall(p, 0.5, 100, f);
    EXPECT_DOUBLE_EQ(p.x, 550);
    EXPECT_DOUBLE_EQ(p.y, 550);
    AlienPath touching{1870, 600, 1, 1};
    touching = AlienMotion::fall(touching, 0.1, 100, f);  // right side just touches the edge
    EXPECT_DOUBLE_EQ(touching.dirX, 1);
    AlienPath edge{1875, 600, 1, 1};
    edge = AlienMotion::fall(edge, 0.1, 100, f);
    EXPECT_DOUBLE_EQ(edge.x, 1880);
    EXPECT_DOUBLE_EQ(edge.dirX, -1);
    // Falling 10 brings y to -40, more than half the height of 70 below the bottom, so the alien
    // starts again at 1080. Its x stays at 300: there is no sideways movement in the frame that
    // re-enters.
    AlienPath low{300, -30, -1, 1};
    low = AlienMotion::fall(low, 0.1, 100, f);
    EXPECT_DOUBLE_EQ(low.x, 300);
    EXPECT_DOUBLE_EQ(low.y, 1080);
    AlienPath straight{300, 500, 0, 1};
    EXPECT_DOUBLE_EQ(AlienMotion::fall(straight, 1, 90, f).x, 300);
}

// Here the limit is met as soon as it is reached, and x moves on in the re-entry frame too: 10, 10
// and 20 points add up to 540, unlike in the fall.
TEST(Alien, RiseAlienClimbsAndReentersAtTheBottom) {
    const AlienMotion::Frame f{1920, 1080, 70, 90};
    AlienPath p{500, 1000, 1, -1};
    p = AlienMotion::climb(p, 0.1, 100, f, 80, 0);
    EXPECT_DOUBLE_EQ(p.y, 1010);
    p = AlienMotion::climb(p, 0.1, 100, f, 80, 0);  // still below 1080 - 80/2
    EXPECT_DOUBLE_EQ(p.y, 1020);
    p = AlienMotion::climb(p, 0.2, 100, f, 80, 0);  // 1040 = H - h/2: back at the bottom
    EXPECT_DOUBLE_EQ(p.y, 0);
    EXPECT_DOUBLE_EQ(p.x, 540);
}

// Draws from 1 to 10 give 1.01 to 1.10, from 11 to 89 a flat 1.1, and from 90 to 100 give 0.90 to
// 1.00.
TEST(Alien, ScaleDrawAndExpansion) {
    for (int d = 1; d <= 100; ++d) {
        const double s = AlienMotion::scaleFromDraw(d);
        if (d <= 10) EXPECT_NEAR(s, 1 + d / 100.0, 1e-12) << d;
        else if (d < 90) EXPECT_EQ(s, 1.1) << d;  // 79 of the 100 draws
        else EXPECT_NEAR(s, d / 100.0, 1e-12) << d;
    }
    EXPECT_DOUBLE_EQ(AlienMotion::scaleFromDraw(90), 0.9);
    EXPECT_DOUBLE_EQ(AlienMotion::scaleFromDraw(10), 1.1);
    EXPECT_DOUBLE_EQ(AlienMotion::scaleFromDraw(1), 1.01);
    // Growth is 0.1 a call and stops once the scale has reached 2, so 1.95 takes one step to 2.05
    // and the other four calls change nothing.
    double s = 1.95;
    for (int i = 0; i < 5; ++i) s = AlienMotion::grownScale(s);
    EXPECT_NEAR(s, 2.05, 1e-9);
    s = 1.1;
    for (int i = 0; i < 20; ++i) s = AlienMotion::grownScale(s);
    EXPECT_NEAR(s, 2.0, 1e-9);
    // Nine steps lead from 1.1 to 2.0. Narrowing to float after each could leave the sum a trace
    // under 2, and that must not bring a tenth step to 2.1.
    float f = 1.1f;  // the engine keeps scales in single precision
    for (int i = 0; i < 20; ++i) f = static_cast<float>(AlienMotion::grownScale(f));
    EXPECT_NEAR(f, 2.0f, 1e-5);
}

// A speed of 0.75 over 0.1 s is 22.5 points. x reaches 1932.5, 12.5 beyond the edge, and is
// mirrored to 1907.5. The upper limit is 60 below the top, so y goes from 1022.5 to 1017.5. The
// overshoot is folded back rather than cut off, and the speed changes sign.
TEST(Item, ReflectsOffEdgesBelowTheTopMargin) {
    ItemDrift d{1910, 1000, 0.75, 0.75};
    d = ItemMotion::drift(d, 0.1, 1920, 1080);  // +22.5 each way
    EXPECT_DOUBLE_EQ(d.x, 2 * 1920 - 1932.5);
    EXPECT_DOUBLE_EQ(d.speedX, -0.75);
    EXPECT_DOUBLE_EQ(d.y, 2 * 1020 - 1022.5);
    EXPECT_DOUBLE_EQ(d.speedY, -0.75);
    ItemDrift low{10, 10, -0.75, -0.75};
    low = ItemMotion::drift(low, 0.1, 1920, 1080);
    EXPECT_DOUBLE_EQ(low.x, 12.5);
    EXPECT_DOUBLE_EQ(low.y, 12.5);
    EXPECT_DOUBLE_EQ(low.speedX, 0.75);
}

// The second argument is how many shrinks have been done: the next is due once the age is over two
// seconds times that number. Each takes a tenth of the full size, so five leave 0.5.
TEST(Item, ShrinksATenthEveryTwoSeconds) {
    EXPECT_TRUE(ItemMotion::shrinksNow(0.016, 0));
    EXPECT_FALSE(ItemMotion::shrinksNow(2.0, 1));
    EXPECT_TRUE(ItemMotion::shrinksNow(2.01, 1));
    EXPECT_DOUBLE_EQ(ItemMotion::scaleForLevel(0), 1.0);
    EXPECT_DOUBLE_EQ(ItemMotion::scaleForLevel(5), 0.5);
}

}  // namespace
}  // namespace velmora::battle
