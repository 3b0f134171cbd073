// The persisted half of GlobalData: first-run values, load, save and the small setters
// that save. Stamina, gold, level and stock are the game service's; the local copy serves
// between requests, so the level and stock restart at 1 and 0 on every start.
#include "model/global_data.h"
#include "model/process_state.h"
#include "model/profile_keys.h"
#include "platform/log.h"

namespace velmora {

namespace k = profile_keys;

// Writes to the store only: player_ and the other members keep their values until loadPlayerData
// reads these back, so the constructor runs the two in that order. kIsFirstIn is not written here,
// and its absence loads as true.
void GlobalData::initPlayerData() {
    store_.setInt(k::kAP, k::kFirstRunAP);
    store_.setInt(k::kGold, k::kFirstRunGold);
    store_.setInt(k::kCurLevel, 1);
    store_.setInt(k::kMWeaponLevel, 1);
    store_.setInt(k::kSWeapon01Amount, 0);
    store_.setInt(k::kSWeapon02Amount, 0);
    store_.setInt(k::kSWeapon03Amount, 0);
    store_.setInt(k::kPlayerPlaneKind, MK_WEAPON01);
    store_.setBool(k::kSoundSwich, true);
    store_.setBool(k::kMusicSwich, true);
    store_.setBool(k::kIsNeedBind, true);
    store_.setString(k::kBindLocalUuid, "");
    store_.setInt(k::kGoldAddTime, clock_.nowSeconds());
    store_.setInt(k::kGoldGotCount, 0);
    store_.setInt(k::kLastEntryTime, 0);
    // Resets the calendar in memory without storing it. With no calendar keys in the store,
    // loadSignData arrives at the same fresh state through its defaults: start now, day 1, all
    // days unsigned.
    initSignData();
    store_.flush();
}

// Fills player_, the other members and the process-wide switches and times together, since
// savePlayerData later writes from all three. Giving AP a value here is also what lets that save
// get past its first check.
void GlobalData::loadPlayerData() {
    player_.AP = static_cast<int>(store_.getInt(k::kAP));
    player_.Gold = static_cast<int>(store_.getInt(k::kGold));
    // Level and stock wait for the game service's answer; until then level 1, stock 0.
    player_.CurLevel = 1;
    player_.MWeaponLevel = 1;
    player_.SWeapon01Amount = 0;
    player_.SWeapon02Amount = 0;
    player_.SWeapon03Amount = 0;
    planeKind_ = static_cast<int>(store_.getInt(k::kPlayerPlaneKind, MK_WEAPON01));
    isFirstIn_ = store_.getBool(k::kIsFirstIn, true);
    sound_swich = store_.getBool(k::kSoundSwich);
    music_swich = store_.getBool(k::kMusicSwich);
    shake_swich = store_.getBool(k::kShakeSwich);
    needBind_ = store_.getBool(k::kIsNeedBind, true);
    localUuid_ = store_.getString(k::kBindLocalUuid);
    g_goldAddTime = store_.getInt(k::kGoldAddTime, 0);
    g_goldGotCount = store_.getInt(k::kGoldGotCount, 0);
    g_lastEntryTime = store_.getInt(k::kLastEntryTime, 0);
    g_lastGoldCount = player_.Gold;
}

// Writes the whole profile at once, so any small setter also stores whatever else has changed in
// memory. After a start, savePlayerGold(50) stores gold 50 and also level 1 with zero stock,
// unless those were set in between. The entry time, the calendar, the owed credit and the
// unanswered claim are not written here; each has its own save.
void GlobalData::savePlayerData() {
    if (!player_.AP) return;  // nothing loaded yet: nothing to write
    store_.setInt(k::kAP, *player_.AP);
    store_.setInt(k::kGold, player_.Gold);
    store_.setInt(k::kCurLevel, player_.CurLevel);
    store_.setInt(k::kMWeaponLevel, player_.MWeaponLevel);
    store_.setInt(k::kSWeapon01Amount, player_.SWeapon01Amount);
    store_.setInt(k::kSWeapon02Amount, player_.SWeapon02Amount);
    store_.setInt(k::kSWeapon03Amount, player_.SWeapon03Amount);
    store_.setInt(k::kPlayerPlaneKind, planeKind_);
    store_.setBool(k::kIsFirstIn, isFirstIn_);
    store_.setBool(k::kSoundSwich, sound_swich);
    store_.setBool(k::kMusicSwich, music_swich);
    // Vibration is never switched on again once the profile has loaded.
    store_.setBool(k::kShakeSwich, false);
    store_.setBool(k::kIsNeedBind, needBind_);
    store_.setString(k::kBindLocalUuid, localUuid_);
    store_.setInt(k::kGoldAddTime, g_goldAddTime);
    store_.setInt(k::kGoldGotCount, g_goldGotCount);
    store_.flush();
}

// This and the six setters below take the value as given, with no range check, and each call
// flushes the store.
void GlobalData::savePlayerAP(int value) { player_.AP = value; savePlayerData(); }
void GlobalData::savePlayerGold(int value) { player_.Gold = value; savePlayerData(); }
void GlobalData::savePlayerCurLevel(int value) { player_.CurLevel = value; savePlayerData(); }
void GlobalData::savePlayerMWeapon(int value) { player_.MWeaponLevel = value; savePlayerData(); }
void GlobalData::savePlayerSWeapon01(int value) { player_.SWeapon01Amount = value; savePlayerData(); }
void GlobalData::savePlayerSWeapon02(int value) { player_.SWeapon02Amount = value; savePlayerData(); }
void GlobalData::savePlayerSWeapon03(int value) { player_.SWeapon03Amount = value; savePlayerData(); }

// Stamina above the limit counts as full too, and stamina not yet loaded counts as 0.
bool GlobalData::isPhysicalMax() const { return getPlayerAP() >= MAX_PHYSIAL_ADD_COUNT; }

// An empty result means the kind is not one of the three, while 0 means a known weapon with none
// in stock.
std::optional<int> GlobalData::getWeaponCountByKind(int kind) const {
    switch (kind) {
        case SK_WEAPON01: return player_.SWeapon01Amount;
        case SK_WEAPON02: return player_.SWeapon02Amount;
        case SK_WEAPON03: return player_.SWeapon03Amount;
        default: return std::nullopt;
    }
}

// A kind outside the three is dropped without a save.
void GlobalData::saveWeaponCountByKind(int kind, int count) {
    switch (kind) {
        case SK_WEAPON01: savePlayerSWeapon01(count); break;
        case SK_WEAPON02: savePlayerSWeapon02(count); break;
        case SK_WEAPON03: savePlayerSWeapon03(count); break;
        default: break;
    }
}

void GlobalData::setIsFirstIn(bool value) { isFirstIn_ = value; savePlayerData(); }
bool GlobalData::getMusicSwich() const { return music_swich; }
void GlobalData::setMusicSwich(bool value) { music_swich = value; savePlayerData(); }
bool GlobalData::getSoundEffects() const { return sound_effects; }
// The options screen switches sound_swich itself before it calls this; the save stores it.
void GlobalData::setSoundEffects(bool value) { sound_effects = value; savePlayerData(); }

// Kinds below MK_WEAPON01 are raised to it, but there is no upper limit. The clamp applies only
// here: loadPlayerData takes the stored kind as it is.
void GlobalData::setPlayerPlaneKind(int kind) {
    planeKind_ = kind < MK_WEAPON01 ? MK_WEAPON01 : kind;
    savePlayerData();
}

// All three conditions must hold. After a first run the flag is true but the stored uuid is empty,
// so this stays false until a uuid is set and a SIM card is reported.
bool GlobalData::isNeedBind() const { return needBind_ && haveSimCard_ && !localUuid_.empty(); }

void GlobalData::setToken(const std::string& token) {
    // Registered before it is kept, so the log already knows the token when getToken can first
    // return it.
    log::addSecret(token);
    token_ = token;
}

void GlobalData::saveTestUrl(const std::string& url) { testUrl = url; savePlayerData(); }

// Overwrites the previous start's time, so the constructor compares that time with today before
// calling this. The other order would make every start look like a second one on the same day.
void GlobalData::saveEntryTime() {
    g_lastEntryTime = clock_.nowSeconds();
    store_.setInt(k::kLastEntryTime, g_lastEntryTime);
    store_.flush();
}

// Both halves must be present: gold 500 with an empty id, or an id with gold 0, reads as nothing
// owed.
std::optional<OwedPackageCredit> GlobalData::owedPackageCredit() const {
    const int64_t gold = store_.getInt(k::kOwedPackageGold, 0);
    std::string id = store_.getString(k::kOwedPackageRequestId);
    // Cleared, or never written whole: nothing is owed.
    if (gold <= 0 || id.empty()) return std::nullopt;
    // The stored number is 64 bits wide, but it was saved from an int, so the narrowing loses
    // nothing.
    return OwedPackageCredit{static_cast<int>(gold), std::move(id)};
}

// There is room for one credit, and a second save replaces the first. The id is set before the
// gold, so starting from a cleared record, the state between the two calls still reads as nothing
// owed.
void GlobalData::saveOwedPackageCredit(const OwedPackageCredit& owed) {
    store_.setString(k::kOwedPackageRequestId, owed.requestId);
    store_.setInt(k::kOwedPackageGold, owed.gold);
    if (!store_.flush()) log::warn("the owed package credit cannot be saved; it is kept for this run only");
}

void GlobalData::clearOwedPackageCredit() {
    // Skips the flush when no credit was ever saved. A cleared record keeps its key with the value
    // 0, so clearing again does write.
    if (!store_.has(k::kOwedPackageGold)) return;
    // Zero gold alone already cancels the credit, whatever id is still beside it.
    store_.setInt(k::kOwedPackageGold, 0);
    store_.setString(k::kOwedPackageRequestId, "");
    store_.flush();
}

// The flag belongs to the process and is not stored: the constructor raises it on a first run or a
// new calendar day, and setting it here saves nothing.
bool GlobalData::isShowSignLayer() const { return g_isShowSignLayer; }
void GlobalData::setIsShowSignLayer(bool value) { g_isShowSignLayer = value; }

}  // namespace velmora
