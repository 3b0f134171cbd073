#include "model/global_data.h"

#include "model/process_state.h"
#include "model/profile_keys.h"
#include "model/rule_tables.h"
#include "model/sign_calendar.h"

namespace velmora {

GlobalData::GlobalData(KeyValueStore& store, Clock& clock, RandomSource& random, Size2 visibleSize)
    : store_(store), clock_(clock), random_(random), screen_(visibleSize),
      generator_(random, clock, visibleSize) {
    // The battle makes the effect lists afresh; until then they stand with nothing in force.
    initPosPropVector();
    initPasPropVector();
    if (!store_.getBool(profile_keys::kIsExisted)) {
        initPlayerData();
        // Written after every other first-run value: a start cut short before this point
        // writes the first run again.
        store_.setBool(profile_keys::kIsExisted, true);
        g_isShowSignLayer = true;
    }
    loadPlayerData();
    curLevel_ = player_.CurLevel;
    loadSignData();

    // The sign-in screen is due on the first start of each calendar day. A first run's
    // stored time is 0, whose date is never today.
    if (!sameLocalDate(clock_, g_lastEntryTime, clock_.nowSeconds())) g_isShowSignLayer = true;
    saveEntryTime();
}

GlobalData::~GlobalData() {
    if (globalData == this) globalData = nullptr;
}

// ---- rule tables -----------------------------------------------------------

MWeaponProp GlobalData::getMWeaponPropByType(int kind) const { return rules::mweaponProp(kind, curLevel_); }
SWeaponProp GlobalData::getSWeaponPropByType(int kind) const { return rules::sweaponProp(kind); }
std::optional<BulletProp> GlobalData::getBulletPropByType(int kind) const { return rules::bulletProp(kind); }
int GlobalData::getMWeaponAtkByLevel(int level) const { return rules::mweaponAtkByLevel(level); }
std::optional<double> GlobalData::getMaxDurationByKind(int itemKind) const {
    return rules::maxDurationByKind(itemKind);
}
Size2 GlobalData::getAlienSizeByType(int alienKind) const { return rules::alienSizeByType(alienKind); }
int GlobalData::getAlienMoveTypeByType(int alienKind) const { return rules::alienMoveTypeByType(alienKind); }
std::optional<int> GlobalData::getWeapenCost(int kind) const { return rules::weaponCost(kind, player_.CurLevel); }
int GlobalData::getPlaneMaxLeve() const { return rules::planeMaxLevel(curLevel_); }

// ---- level generator -------------------------------------------------------

std::vector<AlienData> GlobalData::createAlienVector(int level) {
    return generator_.createAlienVector(level, getSumLifePoint());
}

std::vector<int> GlobalData::getAlienPartLifePoint(int /*level*/, int part) {
    return generator_.partLifePoints(getSumLifePoint(), part);
}

void GlobalData::getAlienLifePoint(std::vector<int>& values, int partTotal) {
    generator_.drawPartValues(values, partTotal, getSumLifePoint());
}

bool GlobalData::checkLifePoint(int value) const {
    return LevelGenerator::checkLifePoint(value, getSumLifePoint());
}

// Both bounds follow the current level's total, whatever level is asked about.
int GlobalData::getMinLifePointByLevel(int /*level*/) const {
    return LevelGenerator::minLifePoint(getSumLifePoint());
}
int GlobalData::getMaxLifePointByLevel(int /*level*/) const {
    return LevelGenerator::maxLifePoint(getSumLifePoint());
}

// ---- item effect lists -----------------------------------------------------

namespace {

bool inForce(const std::vector<PropEntry>& list, int kind) {
    for (const PropEntry& e : list) {
        if (e.iKind == kind) return e.iDuration > 0;
    }
    return false;
}

void setDuration(std::vector<PropEntry>& list, int kind, double duration) {
    for (PropEntry& e : list) {
        if (e.iKind == kind) e.iDuration = duration;
    }
}

}  // namespace

void GlobalData::initPosPropVector() {
    posProps_ = {{IK_SUPPORT, 0}, {IK_ADDFIRE, 0}, {IK_WEAKENALIEN, 0}, {IK_GOLD, 0}, {IK_SHIELD, 0}};
}
void GlobalData::initPasPropVector() { pasProps_ = {{IK_STRENGTHENALIEN, 0}, {IK_GUNSHOTRAIN, 0}}; }
bool GlobalData::isExistPosPropVector(int kind) const { return inForce(posProps_, kind); }
bool GlobalData::isExistPasPropVector(int kind) const { return inForce(pasProps_, kind); }
void GlobalData::insertPosPropVector(const PropEntry& entry) { setDuration(posProps_, entry.iKind, entry.iDuration); }
void GlobalData::insertPasPropVector(const PropEntry& entry) { setDuration(pasProps_, entry.iKind, entry.iDuration); }
void GlobalData::removeFromPosPropVector(int kind) { setDuration(posProps_, kind, 0); }
void GlobalData::removeFromPasPropVector(int kind) { setDuration(pasProps_, kind, 0); }

}  // namespace velmora
