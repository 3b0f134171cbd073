/*
 * Carries one bullet from creation to removal. createBullet hands the record to ctor, which picks
 * the frames and starts the updates; each update then ages the bullet, asks the hold gate, moves
 * it and tests it against the aliens on its parent layer. The state goes one way, from BS_MOVE to
 * BS_HIDE, after which leaveSoon hides the node and removes it after a delay. The record is
 * shared, not copied, and the bending kind writes its heading back into it.
 */
#include "battle/bullet.h"

#include <array>
#include <cmath>
#include <optional>
#include <cstdio>

#include "battle/battle_frames.h"
#include "battle/box_test.h"
#include "battle/bullet_rules.h"
#include "battle/alien.h"
#include "battle/alien_roster.h"
#include "model/global_data.h"

namespace velmora::battle {

namespace {
constexpr double kFullTurn = 360;
const char* const kRemoveKey = "bullet_remove";

const char* framePrefix(int bulletKind) {
    // Indexed by the bullet kind, so the order here must follow the BK_ values.
    static const char* const prefixes[] = {"m01Bullet", "m02Bullet", "m03Bullet", "m04Bullet",
                                           "m05Bullet", "s01Bullet", "s02Bullet", "s03Bullet"};
    if (bulletKind < BK_MTYPE01 || bulletKind > BK_STYPE03) return prefixes[0];
    return prefixes[bulletKind];
}
}  // namespace

std::vector<std::string> bulletFrameNames(int bulletKind) {
    // Asked for every bullet made; the sheets stay loaded, so one look per kind and cache.
    static const void* knownCache = nullptr;
    static size_t knownFrames = 0;
    static std::array<std::optional<std::vector<std::string>>, BK_STYPE03 + 1> known;
    const void* cache = frames::cacheIdentity();
    const size_t count = frames::count();
    if (cache != knownCache || count != knownFrames) {
        // A different cache or frame count may mean other sheets, so all kinds are looked up
        // again, including those remembered as having no frames.
        known = {};
        knownCache = cache;
        knownFrames = count;
    }
    // An unknown kind shares slot 0, matching framePrefix, which gives it the first prefix; the
    // two fallbacks must stay in step.
    const size_t slot = (bulletKind < BK_MTYPE01 || bulletKind > BK_STYPE03) ? 0 : static_cast<size_t>(bulletKind);
    if (known[slot]) return *known[slot];
    std::vector<std::string>& names = known[slot].emplace();
    for (int i = 1; i <= BULLET_MAX; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d.png", framePrefix(bulletKind), i);
        // Numbering has to be unbroken: if 03 is missing, 04 is not looked for and the kind has
        // two frames.
        if (!frames::has(name)) break;
        names.emplace_back(name);
    }
    return names;
}

std::shared_ptr<Bullet> Bullet::createBullet(int bulletKind, std::shared_ptr<BulletProp> record) {
    auto bullet = std::make_shared<Bullet>();
    bullet->ctor(bulletKind, std::move(record));
    return bullet;
}

// The record must not be null, as it is read here and on later updates without a test. A bullet of
// kind BK_MTYPE05 needs a record of its own, since its turns would otherwise steer every bullet
// holding the same one.
void Bullet::ctor(int bulletKind, std::shared_ptr<BulletProp> record) {
    kind_ = bulletKind;
    m_sCurData = std::move(record);
    setTag(BULLET_TYPE);
    m_pBulletVector = bulletFrameNames(bulletKind);
    showFrameForAge();
    setRotation(static_cast<float>(m_sCurData->bAngle));
    m_eCurState = BS_MOVE;
    scheduleUpdate();
}

void Bullet::update(float dt) { bulletUpdate(dt); }

void Bullet::leaveSoon() {
    setVisible(false);
    // Called again on later updates while the bullet is hidden or outside; the removal already
    // scheduled is kept.
    if (isScheduled(kRemoveKey)) return;
    scheduleOnce([this](float) { removeFromParent(); }, kRemoveDelay, kRemoveKey);
}

void Bullet::showFrameForAge() {
    if (m_pBulletVector.empty()) return;
    const int index = BulletRules::frameIndex(m_pChangeTimer, static_cast<int>(m_pBulletVector.size()));
    // The sprite frame is set only when the index changes, not on every update.
    if (index == shownFrame_) return;
    shownFrame_ = index;
    setSpriteFrame(m_pBulletVector[index]);
}

void Bullet::bulletUpdate(float dt) {
    // Age grows even on updates the gate turns away, so the beam's bDurTime keeps running then.
    m_pChangeTimer += dt;
    if (!m_bulletSlowTimer.pass(dt, globalData->getGameSceneSlowState())) return;

    if (m_eCurState == BS_MOVE) {
        const Size screen{static_cast<float>(globalData->visibleSize().width),
                          static_cast<float>(globalData->visibleSize().height)};
        const Size own = getContentSize();
        const Vec2 at = getPosition();
        if (BulletRules::outside(at.x, at.y, own.width, own.height, m_sCurData->bDirection.y, screen.width,
                                 screen.height)) {
            // The beam is held at the craft and never leaves for being outside.
            if (kind_ != BK_STYPE02) leaveSoon();
        } else {
            moveLogic(dt);
            showFrameForAge();
        }
        // The beam has its own end: its time is up or the weapon state has reached 2. fighterLogic
        // below then skips it at once, and the next update let through hides it.
        if (kind_ == BK_STYPE02 &&
            (m_pChangeTimer >= m_sCurData->bDurTime || globalData->getWMeaponState() >= 2)) {
            m_eCurState = BS_HIDE;
        }
    } else if (m_eCurState == BS_HIDE) {
        leaveSoon();
    }
    fighterLogic();
}

void Bullet::moveLogic(float dt) {
    BulletProp& data = *m_sCurData;
    switch (data.bMoveType) {
        case BM_TYPE02:
            // The beam is put back on the weapon point each update, raised by half its height; any
            // speed in its record is still added below.
            setPosition(static_cast<float>(globalData->getMWeaponPosX()),
                        static_cast<float>(globalData->getMWeaponPosY() + getContentSize().height / 2));
            break;
        case BM_TYPE03:
            // fmod keeps the angle within one turn however long the bullet spins.
            setRotation(static_cast<float>(std::fmod(getRotation() + BulletRules::kSpinPerUpdate, kFullTurn)));
            break;
        default: break;
    }
    if (kind_ == BK_MTYPE05) {
        // The heading of this update is the one before its turn; the path bends clockwise.
        data.bDirection = BulletRules::headingFor(data.bAngle);
        data.bAngle = getRotation() + BulletRules::kBendPerSecond * dt;
        setRotation(static_cast<float>(data.bAngle));
    }
    // Scaled by the frame time, so the path does not depend on the frame rate: speed 600 over 0.02
    // s moves 12 units along a direction of length 1.
    const double step = data.bMoveSpeed * dt;
    setPosition(static_cast<float>(getPositionX() + data.bDirection.x * step),
                static_cast<float>(getPositionY() + data.bDirection.y * step));
}

// Hits at most one alien per update, the first in the roster whose box meets the bullet's. Damage
// and push both go through the same weaken state.
void Bullet::fighterLogic() {
    if (m_eCurState >= BS_HIDE) return;
    Node* layer = getParent();
    if (layer == nullptr) return;
    const Rect own = boundingBox();
    for (Alien* alien : alien_roster::of(layer)) {
        if (!boxesMeet(own, alien->hitBox())) continue;
        const bool weaken = globalData->getBulletWeakenState();
        const int damage = BulletRules::weakened(BulletRules::baseDamage(kind_, globalData->getCurLevel()), weaken);
        const int push = BulletRules::weakened(static_cast<int>(m_sCurData->beakBack), weaken);
        alien->underAttack(damage);
        alien->alienBeakBack(BulletRules::knockBack(push, alien->getPositionY(), getPositionY()));
        // Kinds that stay after a hit remain in BS_MOVE and can strike again on the next update;
        // the others are spent.
        if (!BulletRules::staysAfterHit(kind_)) m_eCurState = BS_HIDE;
        return;  // the hit may have split the alien: the list is not walked on
    }
}

}  // namespace velmora::battle
