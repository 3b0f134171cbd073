// The craft's guns and the item effects it takes on.
#include "battle/battle_frames.h"
#include "battle/battle_loop.h"
#include "sound/sound_effects.h"
#include "battle/bullet.h"
#include "battle/mweapon_sprite.h"
#include "battle/volley_plan.h"
#include "model/global_data.h"

namespace velmora::battle {

namespace {
constexpr int kWingOrder = 1, kShieldOrder = 2;
const Vec2 kShieldWideAnchor{0.65f, 0.5f};
constexpr float kShieldWideScale = 1.5f;

// Each spread shot gets a record of its own because direction and angle can differ from shot to
// shot; shots on the plane's record share m_mainBullet instead.
std::shared_ptr<BulletProp> spreadRecord(int bulletKind, const SpreadShot& shot) {
    auto record = std::make_shared<BulletProp>();
    record->bKind = bulletKind;
    record->bIndex = 1;
    record->bMoveType = BM_TYPE01;
    record->bMoveSpeed = shot.moveSpeed;
    record->bDirection = {shot.dirX, shot.dirY};
    record->bAngle = shot.angle;
    record->bBulletTime = VolleyPlan::kSpreadBulletTime;
    record->bDurTime = 0;
    record->beakBack = VolleyPlan::kSpreadKnockBack;
    return record;
}
}  // namespace

void MWeaponSprite::addBullet(std::shared_ptr<BulletProp> record, Vec2 at) {
    // Bullets live beside the craft in its parent; without one the shot is dropped.
    Node* layer = getParent();
    if (layer == nullptr) return;
    // Read before the call below: record is moved from there, and the order in which arguments are
    // evaluated is not fixed.
    const int kind = record->bKind;
    auto bullet = Bullet::createBullet(kind, std::move(record));
    bullet->setPosition(at);
    layer->addChild(bullet, PBULLET_ZORDER);
}

void MWeaponSprite::updateFire(float dt) {
    m_mainFireTimer += dt;
    m_subFireTimer += dt;
    if (m_mainFireTimer > m_mainBullet->bBulletTime) {
        // Reset to zero, not reduced by the interval, so a long step still gives one volley and
        // its excess time is lost.
        m_mainFireTimer = 0;
        // Once the game has ended only the sound stops; the volley below is still fired.
        if (globalData->getCurGameState() < GAME_STATE_ENDED) sound::shot();
        fireVolley();
    }
    const bool beam = m_subBullet->bKind == BK_STYPE02;
    // The head start shortens only the beam's first wait: with a bBulletTime of 10 and a head
    // start of 6, the first beam comes after 4 seconds, later ones after 10.
    if (m_subFireTimer > m_subBullet->bBulletTime ||
        (beam && m_subFireTimer > m_subBullet->bBulletTime - m_beamHeadStart)) {
        m_beamHeadStart = 0;
        m_subFireTimer = 0;
        fireSubShot();
    }
}

void MWeaponSprite::fireVolley() {
    const Size size = getContentSize();
    char first[32];
    // Picture numbers run one above the kind: kind 0 reads m01Bullet01.png. Only the picture's
    // width goes into the origin.
    std::snprintf(first, sizeof first, "m%02dBullet01.png", m_mainBullet->bKind + 1);
    const VolleyOrigin at{getPositionX(), getPositionY(), size.width, size.height, frames::sizeOf(first).width};
    const auto fire = [this](const std::vector<ShotPlan>& shots) {
        for (const ShotPlan& shot : shots) {
            auto record = shot.planeRecord ? m_mainBullet : spreadRecord(m_mainBullet->bKind, shot.spread);
            addBullet(std::move(record), Vec2(static_cast<float>(shot.x), static_cast<float>(shot.y)));
        }
    };
    fire(VolleyPlan::craftVolley(m_mainProp.mKind, m_nFireLevel, at));
    if (m_bSupport) fire(VolleyPlan::supportVolley(m_mainProp.mKind, at));
}

void MWeaponSprite::fireSubShot() {
    const Vec2 at = getPosition();
    switch (m_subBullet->bKind) {
        case BK_STYPE01:
        case BK_STYPE03: addBullet(m_subBullet, at); break;
        case BK_STYPE02: {
            // The beam stands on the craft and reaches upward; it follows the craft.
            const float half = frames::sizeOf("s02Bullet01.png").height / 2;
            addBullet(m_subBullet, at + Vec2(0, half));
            break;
        }
        default: break;  // no sub-weapon fitted
    }
}

// ---- item effects ------------------------------------------------------------

void MWeaponSprite::updateItem(float dt) {
    // Bad effects are only counted down here; this method does nothing else with them.
    for (PropEntry& bad : globalData->getPasPropVector())
        if (bad.iDuration > 0) bad.iDuration -= dt;
    for (PropEntry& good : globalData->getPosPropVector()) {
        // An effect whose time ran out in the last step is undone here, one step later, so the
        // list holds it at zero or below in between.
        if (good.iDuration <= 0) {
            good.iDuration = 0;
            switch (good.iKind) {
                case IK_SUPPORT: removeSupport(); break;
                case IK_ADDFIRE: if (m_bAddFire) removeAddFire(); break;
                case IK_GOLD: globalData->setCurGoldMagn(1); break;
                case IK_SHIELD: if (m_bShield) removeShield(); break;
                default: break;  // weakened aliens end on the aliens themselves
            }
            globalData->removeFromPosPropVector(good.iKind);
            continue;
        }
        good.iDuration -= dt;
        // The support, fire and shield flags make each of these effects start once; a renewed
        // duration then just lets it run on.
        switch (good.iKind) {
            case IK_SUPPORT: if (!m_bSupport) itemSupport(); break;
            case IK_ADDFIRE: if (!m_bAddFire) itemAddFire(); break;
            case IK_GOLD: globalData->setCurGoldMagn(kGoldMagnified); break;
            case IK_SHIELD:
                if (!m_bShield) itemShield();
                updateShield();
                break;
            default: break;
        }
    }
}

void MWeaponSprite::itemSupport() {
    if (m_pSupport) return;
    m_bSupport = true;
    const Size size = getContentSize();
    m_pSupport = Sprite::createWithSpriteFrameName(planeFrameName(m_mainProp.mKind, subWeaponKind_));
    const Size own = m_pSupport->getContentSize();
    // Scales the wing to the plane's content size times kPlaneScale, whatever its own picture
    // measures; the test avoids dividing by zero.
    if (own.width > 0 && own.height > 0) {
        m_pSupport->setScaleX(kPlaneScale * size.width / own.width);
        m_pSupport->setScaleY(kPlaneScale * size.height / own.height);
    }
    m_pSupport->setPosition(-size.width, 0);
    addChild(m_pSupport, kWingOrder);
}

void MWeaponSprite::removeSupport() {
    // Without a wing this leaves m_bSupport as it is, so goDown clears that flag itself.
    if (!m_pSupport) return;
    m_pSupport->removeFromParent();
    m_pSupport.reset();
    m_bSupport = false;
    m_pSupportTail->setVisible(false);
}

void MWeaponSprite::itemAddFire() {
    m_bAddFire = true;
    // Level 2 reaches craftVolley with the next volley; the wing's volley takes no level.
    m_nFireLevel = 2;
}

void MWeaponSprite::removeAddFire() {
    m_bAddFire = false;
    m_nFireLevel = 1;
}

void MWeaponSprite::itemShield() {
    m_bShield = true;
    m_pShield = Sprite::createWithSpriteFrameName("effect_shield.png");
    addChild(m_pShield, kShieldOrder);
}

// Called on each step the shield runs, so a wing that comes or goes midway is followed.
void MWeaponSprite::updateShield() {
    if (!m_pShield) return;
    // With the wing out the shield widens to the left to cover it.
    if (m_bSupport) {
        m_pShield->setAnchorPoint(kShieldWideAnchor);
        m_pShield->setScale(kShieldWideScale);
    } else {
        m_pShield->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_pShield->setScale(1);
    }
}

void MWeaponSprite::removeShield() {
    // The flag goes down even when no sprite exists, so hits cost life again from here.
    m_bShield = false;
    if (m_pShield) m_pShield->removeFromParent();
    m_pShield.reset();
}

}  // namespace velmora::battle
