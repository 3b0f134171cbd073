// The persisted profile: first run, later starts, what a load resets, what a save writes
// and when it writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "host/ad_mob_util.h"
#include "host/device_utils.h"
#include "model/profile_keys.h"
#include "platform/log.h"
#include "model/int_part.h"
#include "model_fixture.h"

namespace velmora {
namespace {

using testing::ModelFixture;
using testing::wallTime;
namespace k = profile_keys;

TEST(FirstRun, WritesTheFirstRunProfileAndMakesTheSignInDue) {
    const int64_t start = wallTime(2026, 12, 23, 10, 0);
    ModelFixture f(start);
    GlobalData& g = f.start();

    struct IntKey {
        const char* key;
        int64_t value;
    };
    const IntKey ints[] = {{k::kAP, 60},          {k::kGold, 60},          {k::kCurLevel, 1},
                           {k::kMWeaponLevel, 1}, {k::kSWeapon01Amount, 0}, {k::kSWeapon02Amount, 0},
                           {k::kSWeapon03Amount, 0}, {k::kPlayerPlaneKind, MK_WEAPON01},
                           {k::kGoldAddTime, start}, {k::kGoldGotCount, 0}, {k::kLastEntryTime, start}};
    // Presence is asserted first because several expected values are 0. The fallback -99 matches
    // none of them, so an absent key cannot pass for a stored zero.
    for (const IntKey& e : ints) {
        ASSERT_TRUE(f.store.has(e.key)) << e.key;
        EXPECT_EQ(f.store.getInt(e.key, -99), e.value) << e.key;
    }
    for (const char* key : {k::kIsExisted, k::kSoundSwich, k::kMusicSwich, k::kIsNeedBind}) {
        EXPECT_TRUE(f.store.getBool(key)) << key;
    }
    EXPECT_TRUE(f.store.has(k::kBindLocalUuid));
    EXPECT_EQ(f.store.getString(k::kBindLocalUuid, "x"), "");
    // Not part of the first-run values: the first-in flag, vibration, the calendar.
    EXPECT_FALSE(f.store.has(k::kIsFirstIn));
    EXPECT_FALSE(f.store.has(k::kShakeSwich));
    EXPECT_FALSE(f.store.has(k::kSignStartDay));
    EXPECT_FALSE(f.store.has("day_1"));

    EXPECT_EQ(g.getPlayerAP(), 60);
    EXPECT_EQ(g.getPlayerGold(), 60);
    // The process-wide gold count must start level with the profile's gold, not at zero.
    EXPECT_EQ(g_lastGoldCount, 60);
    EXPECT_EQ(g.getPlayerPlaneKind(), MK_WEAPON01);
    EXPECT_TRUE(g.getIsFirstIn());
    EXPECT_TRUE(g.isShowSignLayer());
    EXPECT_TRUE(sound_swich);
    EXPECT_TRUE(music_swich);
    EXPECT_FALSE(shake_swich);  // read from the store, where no save ever writes it true
    // The calendar's day and start exist only in process globals at this point; kSignStartDay was
    // just seen to be absent from the store.
    EXPECT_EQ(g_curSignDay, 1);
    EXPECT_EQ(g_signStartDay, start);
}

// Notes the order of writes and of flushes.
class OrderedStore : public MemoryKeyValueStore {
public:
    // Each setter notes its key before passing the write on, so events lists keys and "<flush>"
    // marks in call order and a test can compare their positions.
    void setBool(const std::string& key, bool v) override { note(key); MemoryKeyValueStore::setBool(key, v); }
    void setInt(const std::string& key, int64_t v) override { note(key); MemoryKeyValueStore::setInt(key, v); }
    void setString(const std::string& key, const std::string& v) override {
        note(key);
        MemoryKeyValueStore::setString(key, v);
    }
    bool flush() override {
        events.push_back("<flush>");
        return MemoryKeyValueStore::flush();
    }
    std::vector<std::string> events;

private:
    void note(const std::string& key) { events.push_back(key); }
};

// A start cut short after the first-run values but before the marker must write them
// again next time: the marker comes last, after the first-run values' own commit.
TEST(FirstRun, TheExistenceMarkerIsWrittenAfterTheFirstRunValuesAreCommitted) {
    // This test builds GlobalData without ModelFixture, so it must do the fixture's clearing of
    // process globals itself, here and at the end.
    resetProcessState();
    OrderedStore store;
    ManualClock clock(wallTime(2026, 12, 23, 10, 0));
    SeededRandom random;
    {
        // Constructing the profile is the whole action under test; the inner scope ends its life
        // before the events are examined.
        GlobalData g(store, clock, random, testing::kScreen);
    }
    auto marker = std::find(store.events.begin(), store.events.end(), std::string(k::kIsExisted));
    // Without this check a marker that was never written would sit at end(), and the position
    // comparison below would pass for the wrong reason.
    ASSERT_NE(marker, store.events.end());
    const auto firstFlush = std::find(store.events.begin(), store.events.end(), std::string("<flush>"));
    // If nothing was flushed, firstFlush is end(), which is not before the marker, so a missing
    // commit fails here as well.
    EXPECT_LT(firstFlush, marker);
    // Only the first write of each key counts. A key that was never written gives end() and fails,
    // so this loop proves both presence and order.
    for (const char* key : {k::kAP, k::kGold, k::kPlayerPlaneKind, k::kGoldAddTime, k::kBindLocalUuid}) {
        EXPECT_LT(std::find(store.events.begin(), store.events.end(), std::string(key)), firstFlush) << key;
    }
    EXPECT_TRUE(store.getBool(k::kIsExisted));
    resetProcessState();
}

struct RestartCase {
    const char* what;
    int64_t second;  // the second start
    bool signInDue;
};

// GoogleTest finds this by argument lookup and prints the case's description in place of the raw
// bytes of the struct.
inline void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.what; }

class SecondStart : public ::testing::TestWithParam<RestartCase> {};

// The local date decides, not the UTC one: the player is eight hours east of UTC.
TEST_P(SecondStart, MakesTheSignInDueOnlyOnANewLocalDate) {
    constexpr int kOffset = 8 * 3600;
    // 07:30 on the 23rd at UTC+8 is 23:30 UTC on the 22nd. A restart at 23:59 local time is 15:59
    // UTC on the 23rd: the UTC date has changed but the local one has not, so no sign-in is due.
    ModelFixture f(wallTime(2026, 12, 23, 7, 30, kOffset), kOffset);
    f.start();
    f.clock.set(GetParam().second);
    // Clearing the globals and rebuilding the profile leaves the store as the place where the
    // previous entry time survives.
    resetProcessState();  // a new process
    GlobalData& g = f.start();
    EXPECT_EQ(g.isShowSignLayer(), GetParam().signInDue) << GetParam().what;
    // The entry time moves forward on every start tried here, including the same-day one that
    // makes no sign-in due.
    EXPECT_EQ(f.store.getInt(k::kLastEntryTime), GetParam().second);
    EXPECT_EQ(g_lastEntryTime, GetParam().second);
}

// The last two rows catch a comparison of too few date parts: one repeats the day of the month in
// another month, the other repeats day and month in another year.
INSTANTIATE_TEST_SUITE_P(
    Dates, SecondStart,
    ::testing::Values(RestartCase{"same day, later", wallTime(2026, 12, 23, 23, 59, 8 * 3600), false},
                      RestartCase{"next day, a minute past midnight", wallTime(2026, 12, 24, 0, 1, 8 * 3600), true},
                      RestartCase{"a month later on the same day of month", wallTime(2027, 1, 23, 7, 30, 8 * 3600),
                                  true},
                      RestartCase{"a year later on the same date", wallTime(2027, 12, 23, 7, 30, 8 * 3600), true}));

TEST(Load, ResetsLevelAndStockWhateverTheStoreHolds) {
    ModelFixture f;
    f.start();
    // Written straight into the store, past the setters, with values unlike the first-run ones. A
    // result of 1 or 0 below can then only come from the load's reset, and 12 or 3456 only from
    // reading the store.
    f.store.setInt(k::kCurLevel, 37);
    f.store.setInt(k::kMWeaponLevel, 37);
    f.store.setInt(k::kSWeapon01Amount, 5);
    f.store.setInt(k::kSWeapon02Amount, 6);
    f.store.setInt(k::kSWeapon03Amount, 7);
    f.store.setInt(k::kAP, 12);
    f.store.setInt(k::kGold, 3456);
    f.store.setInt(k::kPlayerPlaneKind, 4);
    resetProcessState();
    GlobalData& g = f.start();
    EXPECT_EQ(g.getPlayerData().CurLevel, 1);
    EXPECT_EQ(g.getPlayerData().MWeaponLevel, 1);
    EXPECT_EQ(g.getCurLevel(), 1);
    // The count is an optional, so equality with 0 also shows that it holds a value; an empty one
    // would fail.
    for (int kind : {SK_WEAPON01, SK_WEAPON02, SK_WEAPON03}) EXPECT_EQ(g.getWeaponCountByKind(kind), 0);
    // AP, gold and the plane are the store's own.
    EXPECT_EQ(g.getPlayerAP(), 12);
    EXPECT_EQ(g.getPlayerGold(), 3456);
    EXPECT_EQ(g_lastGoldCount, 3456);
    EXPECT_EQ(g.getPlayerPlaneKind(), 4);
}

TEST(Load, AbsentKeysGiveTheirDefaults) {
    ModelFixture f;
    // The marker alone makes start() skip the first-run values. That is why AP reads 0 below and
    // not 60, and sound and music read off and not on.
    f.store.setBool(k::kIsExisted, true);  // an existing profile with nothing else in it
    GlobalData& g = f.start();
    EXPECT_EQ(g.getPlayerAP(), 0);
    // The load fills AP even when its key is absent. This matters because a record with an empty
    // AP is never saved, as the Save tests show.
    EXPECT_TRUE(g.getPlayerData().AP.has_value());
    EXPECT_EQ(g.getPlayerPlaneKind(), MK_WEAPON01);
    EXPECT_TRUE(g.getIsFirstIn());
    EXPECT_TRUE(g.getIsNeedBind());
    EXPECT_FALSE(sound_swich);
    EXPECT_FALSE(music_swich);
    EXPECT_FALSE(shake_swich);
    EXPECT_EQ(g_goldAddTime, 0);
    EXPECT_EQ(g_goldGotCount, 0);
}

TEST(Save, WritesEveryProfileKeyAndFlushesOnce) {
    ModelFixture f;
    GlobalData& g = f.start();
    // Changed directly in the record, with no setter called, so the stored 4 below shows that a
    // gold save writes the other fields too.
    g.getPlayerData().SWeapon02Amount = 4;
    g.setIsNeedBind(false);
    g.satLocalUuid("abc");
    g_goldAddTime = 777;
    g_goldGotCount = 55;
    g_lastEntryTime = 1;  // not the save's to write
    // Turned on in memory to show that the save still writes false for vibration.
    shake_swich = true;
    // Counted after the setters above, so that the difference measures savePlayerGold alone.
    const int before = f.store.flushCount();
    g.savePlayerGold(1234);
    EXPECT_EQ(f.store.flushCount(), before + 1);
    EXPECT_EQ(f.store.getInt(k::kGold), 1234);
    EXPECT_EQ(f.store.getInt(k::kSWeapon02Amount), 4);
    EXPECT_FALSE(f.store.getBool(k::kIsNeedBind, true));
    EXPECT_EQ(f.store.getString(k::kBindLocalUuid), "abc");
    EXPECT_EQ(f.store.getInt(k::kGoldAddTime), 777);
    EXPECT_EQ(f.store.getInt(k::kGoldGotCount), 55);
    // The first run left this key absent, so the save itself must have created it. The fallback is
    // the opposite of the expected value, here and in the other boolean checks, so a missing key
    // fails.
    EXPECT_TRUE(f.store.getBool(k::kIsFirstIn, false));
    EXPECT_TRUE(f.store.has(k::kShakeSwich));
    EXPECT_FALSE(f.store.getBool(k::kShakeSwich, true));
    // The clock has not moved since start(), so the store still holds the time of that start and
    // not the 1 put into the global.
    EXPECT_EQ(f.store.getInt(k::kLastEntryTime), f.clock.nowSeconds());
}

TEST(Save, IsSkippedWhileTheRecordHasNoStamina) {
    ModelFixture f;
    GlobalData& g = f.start();
    // An empty AP, unlike an AP of 0, marks the record as not loaded well enough to save. Three
    // different saving calls follow, to show that the guard covers each of them.
    g.getPlayerData().AP.reset();
    const int before = f.store.flushCount();
    g.savePlayerGold(999);
    g.setIsFirstIn(false);
    g.saveWeaponCountByKind(SK_WEAPON01, 3);
    EXPECT_EQ(f.store.flushCount(), before);
    // The store keeps its first-run contents: gold 60 and not 999, no first-in key, and a weapon
    // stock of 0 and not 3.
    EXPECT_EQ(f.store.getInt(k::kGold), 60);
    EXPECT_FALSE(f.store.has(k::kIsFirstIn));
    EXPECT_EQ(f.store.getInt(k::kSWeapon01Amount), 0);
}

TEST(FirstInFlag, SurvivesARestart) {
    ModelFixture f;
    ASSERT_TRUE(f.start().getIsFirstIn());
    resetProcessState();
    ASSERT_TRUE(f.start().getIsFirstIn());  // absent after the first run, reads true
    // Goes through f.profile because start() has replaced the instance; a reference kept from an
    // earlier start would dangle.
    f.profile->setIsFirstIn(false);
    resetProcessState();
    EXPECT_FALSE(f.start().getIsFirstIn());
}

TEST(SubWeaponStock, OnlyTheThreeKindsAreCountedAndSaved) {
    ModelFixture f;
    GlobalData& g = f.start();
    // The order must follow the kinds, since kind - 1 is the index: kind 1 reads the first key,
    // kind 3 the last.
    const char* keys[] = {k::kSWeapon01Amount, k::kSWeapon02Amount, k::kSWeapon03Amount};
    for (int kind = SK_WEAPON01; kind <= SK_WEAPON03; ++kind) {
        // Each kind gets its own count, 11, 12 and 13, so a value saved under another kind's key
        // would show.
        g.saveWeaponCountByKind(kind, 10 + kind);
        EXPECT_EQ(g.getWeaponCountByKind(kind), 10 + kind);
        EXPECT_EQ(f.store.getInt(keys[kind - 1]), 10 + kind);
    }
    const int before = f.store.flushCount();
    // One kind on each side of the valid range. The unchanged flush count shows that neither call
    // saves, and the empty optional keeps an unknown kind distinct from a real stock of 0.
    g.saveWeaponCountByKind(SK_DEFAULT, 9);
    g.saveWeaponCountByKind(4, 9);
    EXPECT_EQ(f.store.flushCount(), before);
    EXPECT_FALSE(g.getWeaponCountByKind(SK_DEFAULT).has_value());
    EXPECT_FALSE(g.getWeaponCountByKind(4).has_value());
}

TEST(SavingSetters, EachStoresItsValue) {
    ModelFixture f;
    GlobalData& g = f.start();
    g.savePlayerAP(42);
    EXPECT_EQ(f.store.getInt(k::kAP), 42);
    // The level is stored even though the next load sets it back to 1; the same holds for the main
    // weapon level below.
    g.savePlayerCurLevel(12);
    EXPECT_EQ(f.store.getInt(k::kCurLevel), 12);
    g.savePlayerMWeapon(13);
    EXPECT_EQ(f.store.getInt(k::kMWeaponLevel), 13);
    g.setMusicSwich(false);
    EXPECT_FALSE(f.store.getBool(k::kMusicSwich, true));
    EXPECT_FALSE(g.getMusicSwich());
    // The options screen flips sound_swich itself; the sound-effects setter saves it.
    sound_swich = false;
    g.setSoundEffects(false);
    EXPECT_FALSE(g.getSoundEffects());
    EXPECT_FALSE(f.store.getBool(k::kSoundSwich, true));
    g.saveTestUrl("http://127.0.0.1:1/log");
    EXPECT_EQ(testUrl, "http://127.0.0.1:1/log");
}

TEST(PlaneKind, IsRaisedToTheFirstPlaneAndSaved) {
    // Only the lower end is raised: 0 and -3 become 1, while 4 and 5 stay as asked.
    const std::pair<int, int> rows[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {5, 5}};
    ModelFixture f;
    GlobalData& g = f.start();
    for (const auto& [asked, kept] : rows) {
        g.setPlayerPlaneKind(asked);
        EXPECT_EQ(g.getPlayerPlaneKind(), kept) << asked;
        // Memory and store are both checked, because the raise has to happen before the save;
        // otherwise -3 would be stored while 1 is in use.
        EXPECT_EQ(f.store.getInt(k::kPlayerPlaneKind), kept) << asked;
    }
}

TEST(Binding, IsNeededOnlyWithTheFlagASimAndALocalUuid) {
    struct Row {
        bool flag, sim;
        const char* uuid;
        bool need;
    };
    // The first row meets all three conditions and each later row takes away just one, so each
    // condition is shown to be needed by itself.
    const Row rows[] = {{true, true, "u-1", true}, {false, true, "u-1", false}, {true, false, "u-1", false},
                        {true, true, "", false}};
    ModelFixture f;
    GlobalData& g = f.start();
    for (const Row& r : rows) {
        g.setIsNeedBind(r.flag);
        g.setIsHaveSimCard(r.sim);
        g.satLocalUuid(r.uuid);
        EXPECT_EQ(g.isNeedBind(), r.need) << r.flag << r.sim << r.uuid;
    }
}

TEST(Token, NeverReachesTheReleaseLog) {
    ModelFixture f;
    GlobalData& g = f.start();
    log::setEchoToStderr(false);
    // Capture starts before setToken, so a line logged by that call would be counted too; the size
    // check below therefore expects only the info line.
    log::setCapture(true);
    g.setToken("tok-5f2a9c");
    log::info("request token=tok-5f2a9c done");
    const auto lines = log::captured();
    // The logger's state is shared by the whole process, so it is restored before the assertions:
    // a failed ASSERT returns at once and would leave capture on for later tests.
    log::setCapture(false);
    log::setEchoToStderr(true);
    log::clearSecrets();
    EXPECT_EQ(g.getToken(), "tok-5f2a9c");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("tok-5f2a9c"), std::string::npos) << lines[0];
}

TEST(Stamina, IsFullFromSixty) {
    ModelFixture f;
    GlobalData& g = f.start();
    // The limit counts as full and so does anything above it: 59 is not full, 60 and 61 are.
    const std::pair<int, bool> rows[] = {{59, false}, {60, true}, {61, true}};
    for (const auto& [ap, full] : rows) {
        g.savePlayerAP(ap);
        EXPECT_EQ(g.isPhysicalMax(), full) << ap;
    }
}

TEST(Construction, SetsTheBattleDefaultsBesideTheHostObjects) {
    ModelFixture f;
    GlobalData& g = f.start();
    EXPECT_EQ(g.getCurLevel(), 1);
    EXPECT_EQ(g.getCurProcess(), 100);
    EXPECT_EQ(g.getCurGold(), 0);
    EXPECT_EQ(g.getCurGoldMagn(), 1);
    EXPECT_FALSE(g.getGameSceneSlowState());
    EXPECT_EQ(g.getPlayerWeaponKind(), SK_DEFAULT);
    EXPECT_EQ(g.getResumeState(), 0);
    // ASSERT and not EXPECT, because g_device is dereferenced below and a null pointer must end
    // the test here.
    ASSERT_NE(g_device, nullptr);
    ASSERT_NE(g_adManager, nullptr);
    EXPECT_EQ(DeviceUtils::getInstance(), g_device);
    EXPECT_EQ(g_device->device().imsi, f.host.placeholders().imsi);
    // Destroying the host objects must also null the globals that point at them, or later code
    // would follow dangling pointers. The profile itself stays alive.
    f.hostObjects.reset();
    EXPECT_EQ(g_device, nullptr);
    EXPECT_EQ(g_adManager, nullptr);
}

TEST(IntPart, DropsTheFractionTowardZero) {
    // The rows tell truncation from its neighbours: floor would turn -0.5 into -1 and -2.5 into
    // -3, and rounding would turn 99.99 into 100 and 3.9 into 4.
    const std::pair<double, int64_t> rows[] = {{-0.5, 0}, {99.99, 99}, {7, 7},   {3.9, 3},
                                               {-3.9, -3}, {-2.5, -2}, {2.5, 2}, {0, 0}};
    for (const auto& [x, whole] : rows) EXPECT_EQ(getIntPart(x), whole) << x;
}

}  // namespace
}  // namespace velmora
