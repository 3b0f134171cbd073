#pragma once
// The game's one shared store: the player profile kept in the key-value store, the state
// the battle's objects share while a level is played, the rule lookups at the current
// level, the level generator, the sign-in calendar and the item effect lists.
// The shell makes the single instance and points globalData at it; tests make their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/level_generator.h"
#include "model/player_data.h"
#include "model/rules.h"
#include "platform/clock.h"
#include "platform/key_value_store.h"
#include "platform/random_source.h"

namespace velmora {

// A paid package whose credit is still owed (see profile_keys::kOwedPackageGold).
struct OwedPackageCredit {
    int gold = 0;
    std::string requestId;
};

// A sign-in claim whose answer has not come (see profile_keys::kUnansweredSignDay).
struct UnansweredSignClaim {
    int64_t sentAt = 0;  // seconds, the game's clock
    int day = 0;
    std::string requestId;
};

class GlobalData {
public:
    // Writes the first-run profile when the store has none, loads the profile and the
    // sign-in calendar, decides whether the sign-in screen is due today and records this
    // start. visibleSize is the screen (W, H) in points. The host objects (g_device,
    // g_adManager) are the shell's to make, right after the profile (host/host_objects.h).
    GlobalData(KeyValueStore& store, Clock& clock, RandomSource& random, Size2 visibleSize);
    ~GlobalData();
    GlobalData(const GlobalData&) = delete;
    GlobalData& operator=(const GlobalData&) = delete;

    // ---- the persisted profile
    void initPlayerData();
    void loadPlayerData();
    void savePlayerData();
    PlayerData& getPlayerData() { return player_; }

    void savePlayerAP(int value);
    void savePlayerGold(int value);
    void savePlayerCurLevel(int value);
    void savePlayerMWeapon(int value);
    void savePlayerSWeapon01(int value);
    void savePlayerSWeapon02(int value);
    void savePlayerSWeapon03(int value);
    int getPlayerAP() const { return player_.AP.value_or(0); }
    int getPlayerGold() const { return player_.Gold; }
    bool isPhysicalMax() const;
    // Stock of SK_WEAPON01 to SK_WEAPON03; none for any other kind.
    std::optional<int> getWeaponCountByKind(int kind) const;
    void saveWeaponCountByKind(int kind, int count);

    bool getIsFirstIn() const { return isFirstIn_; }
    void setIsFirstIn(bool value);
    bool getMusicSwich() const;
    void setMusicSwich(bool value);
    bool getSoundEffects() const;
    void setSoundEffects(bool value);
    int getPlayerPlaneKind() const { return planeKind_; }
    void setPlayerPlaneKind(int kind);
    bool getIsNeedBind() const { return needBind_; }
    void setIsNeedBind(bool value) { needBind_ = value; }
    const std::string& getLocalUuid() const { return localUuid_; }
    void satLocalUuid(const std::string& uuid) { localUuid_ = uuid; }
    // The device account still has to be bound to the SIM identity.
    bool isNeedBind() const;
    bool getIsHaveSimCard() const { return haveSimCard_; }
    void setIsHaveSimCard(bool value) { haveSimCard_ = value; }
    const std::string& getUid() const { return uid_; }
    void setUid(const std::string& uid) { uid_ = uid; }
    const std::string& getToken() const { return token_; }
    // The token is also handed to the release log as a secret, so no line ever shows it.
    void setToken(const std::string& token);
    void saveTestUrl(const std::string& url);
    void saveEntryTime();
    bool isShowSignLayer() const;
    // Kept in the store at once: a paid package's credit outlives a lost answer, a closed
    // screen and a quit, until the service answers it.
    std::optional<OwedPackageCredit> owedPackageCredit() const;
    void saveOwedPackageCredit(const OwedPackageCredit& owed);
    void clearOwedPackageCredit();
    std::optional<UnansweredSignClaim> unansweredSignClaim() const;
    void saveUnansweredSignClaim(const UnansweredSignClaim& claim);
    void clearUnansweredSignClaim();
    void setIsShowSignLayer(bool value);

    // ---- the battle being played
    void setCurLevel(int level) { curLevel_ = level; }
    int getCurLevel() const { return curLevel_; }
    int getSumLifePoint() const { return curLevel_ * 100 + 100; }
    void setCurLifePoint(double value) { curLifePoint_ = value; }
    double getCurLifePoint() const { return curLifePoint_; }
    void setCurProcess(int value) { curProcess_ = value; }
    int getCurProcess() const { return curProcess_; }
    void setCurGold(double value) { curGold_ = value; }
    double getCurGold() const { return curGold_; }
    void setCurGoldMagn(double value) { curGoldMagn_ = value; }
    double getCurGoldMagn() const { return curGoldMagn_; }
    void setGameAlienNum(int value) { gameAlienNum_ = value; }
    int getGameAlienNum() const { return gameAlienNum_; }
    void setMWeaponPosX(double x) { craftPos_.x = x; }
    double getMWeaponPosX() const { return craftPos_.x; }
    void setMWeaponPosY(double y) { craftPos_.y = y; }
    double getMWeaponPosY() const { return craftPos_.y; }
    void setCurGameState(int state) { curGameState_ = state; }
    int getCurGameState() const { return curGameState_; }
    void setMWeaponState(int state) { craftState_ = state; }
    int getWMeaponState() const { return craftState_; }
    void initGameSceneSlowState() { slowState_ = true; }
    void setGameSceneSlowState(bool value) { slowState_ = value; }
    bool getGameSceneSlowState() const { return slowState_; }
    void setResumeState(int value) { resumeState_ = value; }
    int getResumeState() const { return resumeState_; }
    int getPlayerWeaponKind() const { return weaponKind_; }
    void setWeaponKind(int kind) { weaponKind_ = kind; }

    // ---- rule tables at the current level
    MWeaponProp getMWeaponPropByType(int kind) const;
    SWeaponProp getSWeaponPropByType(int kind) const;
    std::optional<BulletProp> getBulletPropByType(int kind) const;
    int getMWeaponAtkByLevel(int level) const;
    std::optional<double> getMaxDurationByKind(int itemKind) const;
    Size2 getAlienSizeByType(int alienKind) const;
    int getAlienMoveTypeByType(int alienKind) const;
    // Priced at the profile's stored level, not the battle's.
    std::optional<int> getWeapenCost(int kind) const;
    int getPlaneMaxLeve() const;
    void bulletWeaken() { bulletWeaken_ = true; }
    void bulletResume() { bulletWeaken_ = false; }
    bool getBulletWeakenState() const { return bulletWeaken_; }

    // ---- the level generator; every life figure uses the current level's total
    std::vector<AlienData> createAlienVector(int level);
    std::vector<int> getAlienPartLifePoint(int level, int part);
    void getAlienLifePoint(std::vector<int>& values, int partTotal);
    bool checkLifePoint(int value) const;
    int getMinLifePointByLevel(int level) const;
    int getMaxLifePointByLevel(int level) const;

    // ---- the sign-in calendar
    void initSignData();
    void loadSignData();
    void saveSignData();
    void signCurDay();
    int getDayPass(int64_t now, int64_t earlier) const;

    // ---- item effect lists (good: support, added fire, weaken, gold, shield; bad:
    // strengthen, gun shot). Entries never come or go; only their durations change.
    void initPosPropVector();
    void initPasPropVector();
    std::vector<PropEntry>& getPosPropVector() { return posProps_; }
    std::vector<PropEntry>& getPasPropVector() { return pasProps_; }
    bool isExistPosPropVector(int kind) const;
    bool isExistPasPropVector(int kind) const;
    void insertPosPropVector(const PropEntry& entry);
    void insertPasPropVector(const PropEntry& entry);
    void removeFromPosPropVector(int kind);
    void removeFromPasPropVector(int kind);

    // The services the profile was given, for the screens that need the same ones.
    Clock& clock() { return clock_; }
    RandomSource& random() { return random_; }
    Size2 visibleSize() const { return screen_; }

private:
    KeyValueStore& store_;
    Clock& clock_;
    RandomSource& random_;
    Size2 screen_;
    LevelGenerator generator_;

    PlayerData player_;
    int planeKind_ = 0;
    int weaponKind_ = SK_DEFAULT;
    bool isFirstIn_ = true;
    bool needBind_ = true;
    std::string localUuid_;
    bool haveSimCard_ = false;
    std::string uid_;
    std::string token_;
    int resumeState_ = 0;

    int curLevel_ = 1;
    double curLifePoint_ = 0;
    int curProcess_ = 100;
    double curGold_ = 0;
    double curGoldMagn_ = 1;
    int gameAlienNum_ = 0;
    Point2 craftPos_;
    int curGameState_ = 0;
    int craftState_ = 0;
    bool slowState_ = false;
    bool bulletWeaken_ = false;

    std::vector<PropEntry> posProps_;
    std::vector<PropEntry> pasProps_;
};

// The one instance, set by the shell; nullptr before the splash has made it.
extern GlobalData* globalData;

}  // namespace velmora
