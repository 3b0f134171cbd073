// The fixed figures: main-gun damage by level, the plane, sub-weapon and bullet records,
// item durations, alien sizes and motions, prices and plane unlocks.
#include <gtest/gtest.h>

#include "model/rule_tables.h"
#include "model_fixture.h"

namespace velmora {
namespace {

using testing::ModelFixture;

// One row of the damage table: the level handed to the lookup and the damage it must give back.
struct AtkCase {
    int level;
    int damage;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside
// AtkCase. Without it a failing case would be listed as raw bytes instead of its level.
inline void PrintTo(const AtkCase& c, std::ostream* os) { *os << "level " << c.level; }

class MainGunDamage : public ::testing::TestWithParam<AtkCase> {};

// Each pair runs as a test of its own, so one wrong edge does not hide the others.
TEST_P(MainGunDamage, FollowsTheLevelBands) {
    EXPECT_EQ(rules::mweaponAtkByLevel(GetParam().level), GetParam().damage) << "level " << GetParam().level;
}

// Every band edge on both sides; the first two bands both hit for 2; outside 1..100 the
// nearest band answers.
INSTANTIATE_TEST_SUITE_P(BandEdges, MainGunDamage,
                         ::testing::Values(AtkCase{1, 2}, AtkCase{9, 2}, AtkCase{10, 2}, AtkCase{19, 2},
                                           AtkCase{20, 3}, AtkCase{29, 3}, AtkCase{30, 4}, AtkCase{39, 4},
                                           AtkCase{40, 5}, AtkCase{49, 5}, AtkCase{50, 6}, AtkCase{59, 6},
                                           AtkCase{60, 7}, AtkCase{69, 7}, AtkCase{70, 8}, AtkCase{79, 8},
                                           AtkCase{80, 9}, AtkCase{89, 9}, AtkCase{90, 10}, AtkCase{99, 10},
                                           AtkCase{100, 10}, AtkCase{101, 10}, AtkCase{250, 10},
                                           AtkCase{0, 2}, AtkCase{-7, 2}));

// Kind, index, speed, bullet and position are fixed per plane, while the damage is worked out from
// the current level when the record is fetched.
TEST(PlaneRecords, HoldTheirRowAndTheDamageOfTheLevelAtTheCall) {
    struct Row {
        int kind, index;
        double speed;
        int bullet;
    };
    const Row rows[] = {{MK_WEAPON01, 1, 1000, BK_MTYPE01}, {MK_WEAPON02, 2, 2000, BK_MTYPE02},
                        {MK_WEAPON03, 3, 2000, BK_MTYPE03}, {MK_WEAPON04, 4, 2000, BK_MTYPE04},
                        {MK_WEAPON05, 5, 2000, BK_MTYPE05}};
    ModelFixture f;
    GlobalData& g = f.start();
    for (const Row& r : rows) {
        // The previous pass leaves the level at 45, so it is set back before the level 1 damage of
        // 2 is checked.
        g.setCurLevel(1);
        MWeaponProp p = g.getMWeaponPropByType(r.kind);
        EXPECT_EQ(p.mKind, r.kind);
        EXPECT_EQ(p.mIndex, r.index);
        EXPECT_EQ(p.mSpeed, r.speed);
        EXPECT_EQ(p.mBType, r.bullet);
        EXPECT_EQ(p.mAtk, 2);
        EXPECT_EQ(p.mPosition, (Point2{100, 200}));
        // Level 45 lies in the band 40 to 49, which hits for 5. The record is fetched again
        // because p is a local copy that still holds the figure of level 1.
        g.setCurLevel(45);
        EXPECT_EQ(g.getMWeaponPropByType(r.kind).mAtk, 5) << "kind " << r.kind;
    }
    // An unknown kind gets a zeroed record and no error. For 6 and -1 the returned kind is 0 and
    // not the one asked for, which is how a caller can tell.
    for (int unknown : {0, 6, -1}) {
        MWeaponProp p = g.getMWeaponPropByType(unknown);
        EXPECT_EQ(p.mKind, 0);
        EXPECT_EQ(p.mIndex, 0);
        EXPECT_EQ(p.mAtk, 0);
        EXPECT_EQ(p.mPosition, Point2{});
    }
}

// Sub-weapon damage is a fixed figure of the row: the lookup takes the kind alone, so no level
// plays a part.
TEST(SubWeaponRecords, HoldTheirRowAndTheDefaultNamesThePlaneOneBullet) {
    struct Row {
        int kind, index, atk, bullet;
    };
    const Row rows[] = {{SK_DEFAULT, 0, 0, 0}, {SK_WEAPON01, 1, 5, BK_STYPE01}, {SK_WEAPON02, 2, 2, BK_STYPE02},
                        {SK_WEAPON03, 3, 10, BK_STYPE03}};
    for (const Row& r : rows) {
        SWeaponProp p = rules::sweaponProp(r.kind);
        EXPECT_EQ(p.sKind, r.kind);
        EXPECT_EQ(p.sIndex, r.index);
        EXPECT_EQ(p.sAtk, r.atk);
        EXPECT_EQ(p.sBType, r.bullet);
    }
    // Kind 4 is one past the last sub-weapon and answers with zeros, the same bullet and damage as
    // the default row.
    EXPECT_EQ(rules::sweaponProp(4).sBType, 0);
    EXPECT_EQ(rules::sweaponProp(4).sAtk, 0);

    // The craft reads a sub-weapon bullet of kind 0 as "none fitted": it is plane 1's row.
    auto bullet = rules::bulletProp(rules::sweaponProp(SK_DEFAULT).sBType);
    // Reading an empty optional is undefined behaviour, so the test stops here if the row is
    // missing.
    ASSERT_TRUE(bullet.has_value());
    EXPECT_EQ(bullet->bKind, BK_MTYPE01);
    EXPECT_EQ(bullet->bIndex, 1);
    EXPECT_EQ(bullet->beakBack, 5);
}

TEST(BulletRecords, HoldEveryFigureOfTheirRow) {
    // The braces fill BulletProp by position. A field added or moved in that struct shifts these
    // figures, so the rows must change with it.
    const BulletProp rows[] = {
        {BK_MTYPE01, 1, BM_TYPE01, 1000, {0, 1}, 0, 0.15, 0, 5},
        {BK_MTYPE02, 1, BM_TYPE01, 1000, {0, 1}, 0, 0.15, 0, 10},
        {BK_MTYPE03, 1, BM_TYPE01, 1000, {0, 1}, 0, 0.15, 0, 10},
        {BK_MTYPE04, 1, BM_TYPE01, 1000, {0, 1}, 0, 0.2, 0, 10},
        {BK_MTYPE05, 1, BM_TYPE01, 1000, {0, 1}, 0, 0.2, 0, 4},
        {BK_STYPE01, 2, BM_TYPE01, 800, {0, 1}, 0, 2, 0, 40},
        {BK_STYPE02, 3, BM_TYPE02, 0, {0, 1}, 0, 8, 5, 0},
        {BK_STYPE03, 4, BM_TYPE03, 200, {0, 1}, 0, 2, 0, 5},
    };
    for (const BulletProp& want : rows) {
        auto got = rules::bulletProp(want.bKind);
        ASSERT_TRUE(got.has_value()) << want.bKind;
        EXPECT_EQ(got->bIndex, want.bIndex) << want.bKind;
        EXPECT_EQ(got->bMoveType, want.bMoveType) << want.bKind;
        EXPECT_EQ(got->bMoveSpeed, want.bMoveSpeed) << want.bKind;
        EXPECT_EQ(got->bDirection, want.bDirection) << want.bKind;
        EXPECT_EQ(got->bAngle, want.bAngle) << want.bKind;
        // Times such as 0.15 have no exact binary form, so this comparison allows a few units in
        // the last place.
        EXPECT_DOUBLE_EQ(got->bBulletTime, want.bBulletTime) << want.bKind;
        EXPECT_EQ(got->bDurTime, want.bDurTime) << want.bKind;
        EXPECT_EQ(got->beakBack, want.beakBack) << want.bKind;
    }
    // The eight rows take the kinds 0 to 7, so -1 and 8 are the nearest values outside. Kind 0 is
    // a real row, which is why a miss needs an empty optional.
    EXPECT_FALSE(rules::bulletProp(-1).has_value());
    EXPECT_FALSE(rules::bulletProp(8).has_value());
}

TEST(ItemDurations, EightSecondsForEveryEffectKindAndNoneOtherwise) {
    // The loop relies on the effect kinds being consecutive numbers. A kind added before IK_MAX is
    // covered without a change here.
    for (int kind = IK_SUPPORT; kind <= IK_MAX; ++kind) {
        ASSERT_TRUE(rules::maxDurationByKind(kind).has_value()) << kind;
        EXPECT_EQ(*rules::maxDurationByKind(kind), 8) << kind;
    }
    // A kind without an effect gives no value at all, so a caller can't mistake it for a duration
    // of 0.
    EXPECT_FALSE(rules::maxDurationByKind(IK_DEFAULT).has_value());
    EXPECT_FALSE(rules::maxDurationByKind(IK_MAX + 1).has_value());
}

TEST(AlienKinds, HaveTheirNominalSizeAndOnlyTheRisingOneRises) {
    const std::pair<int, Size2> rows[] = {{AK_NORMAL, {84, 74}}, {AK_FISSION, {80, 72}}, {AK_EXPAND, {77, 80}},
                                          {AK_SPEED, {84, 60}},  {AK_DRAG, {58, 80}},    {AK_RISE, {62, 80}}};
    for (const auto& [kind, size] : rows) {
        EXPECT_EQ(rules::alienSizeByType(kind), size) << kind;
        // The motion is tested against the same rows: AK_RISE is the one kind that expects
        // AMK_RISE.
        EXPECT_EQ(rules::alienMoveTypeByType(kind), kind == AK_RISE ? AMK_RISE : AMK_DEFAULT) << kind;
    }
    // Kinds on either side of the valid range get an empty size, not the size of a neighbour.
    EXPECT_EQ(rules::alienSizeByType(0), Size2{});
    EXPECT_EQ(rules::alienSizeByType(AK_MAX + 1), Size2{});
}

TEST(SubWeaponPrice, FollowsTheProfileLevelNotTheBattleLevel) {
    ModelFixture f;
    GlobalData& g = f.start();
    g.setCurLevel(30);  // the battle's level must not matter
    // The prices below are those of one level, so the test stops if the fresh profile does not
    // begin at level 1.
    ASSERT_EQ(g.getPlayerData().CurLevel, 1);
    EXPECT_EQ(g.getWeapenCost(SK_WEAPON01), 200);
    EXPECT_EQ(g.getWeapenCost(SK_WEAPON02), 300);
    EXPECT_EQ(g.getWeapenCost(SK_WEAPON03), 250);
    // The price is the level 1 price times the profile level: at level 3, 200 becomes 600, 300
    // becomes 900 and 250 becomes 750.
    g.getPlayerData().CurLevel = 3;
    EXPECT_EQ(g.getWeapenCost(SK_WEAPON01), 600);
    EXPECT_EQ(g.getWeapenCost(SK_WEAPON02), 900);
    EXPECT_EQ(g.getWeapenCost(SK_WEAPON03), 750);
    // What can't be bought has no price, which differs from a price of 0.
    EXPECT_FALSE(g.getWeapenCost(SK_DEFAULT).has_value());
    EXPECT_FALSE(g.getWeapenCost(4).has_value());
}

TEST(PlaneUnlock, OneMorePlaneEveryTenLevels) {
    // The count is the level divided by ten and rounded down: 39 gives 3, 40 gives 4. Both sides
    // of several steps are listed.
    const std::pair<int, int> rows[] = {{1, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {39, 3}, {40, 4}, {49, 4}, {50, 5}};
    ModelFixture f;
    GlobalData& g = f.start();
    for (const auto& [level, planes] : rows) {
        // Unlocks follow the level set here, unlike the sub-weapon price, which reads CurLevel of
        // the player data.
        g.setCurLevel(level);
        EXPECT_EQ(g.getPlaneMaxLeve(), planes) << "level " << level;
    }
}

TEST(BulletWeakenFlag, StartsClearAndFollowsTheBattle) {
    ModelFixture f;
    GlobalData& g = f.start();
    EXPECT_FALSE(g.getBulletWeakenState());
    g.bulletWeaken();
    EXPECT_TRUE(g.getBulletWeakenState());
    g.bulletResume();
    EXPECT_FALSE(g.getBulletWeakenState());
}

}  // namespace
}  // namespace velmora
