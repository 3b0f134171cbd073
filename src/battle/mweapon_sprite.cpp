/*
 * Builds the craft from a plane picture, two tails and an explosion sprite, then runs it by its
 * state. In MS_MOVE a step moves the craft, publishes its position, fires, animates the tails,
 * ages the item effects, looks for drag aliens and tests for collisions. A fatal hit goes through
 * underAttack, goDown and startExplosion, and ends either in MS_DESTROYED, where the craft hides,
 * or in MS_RESUME, where it waits for setMoveState. The state is held both in m_pCurState and in
 * globalData, and the two differ while a revive is awaited.
 */
#include "battle/mweapon_sprite.h"

#include <cstdio>

#include "battle/alien.h"
#include "battle/alien_roster.h"
#include "battle/battle_frames.h"
#include "sound/sound_effects.h"
#include "battle/craft_rules.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/log.h"

namespace velmora::battle {

namespace {
const char* const kFallbackPlane = "plane1000.png";
const char* const kHideKey = "craft_hide";
constexpr int kTailOrder = -1, kPlaneOrder = 0, kSupportOrder = 1, kShieldOrder = 2, kExplodeOrder = 3;
constexpr int kExplodeFramesMost = ANIMATE_MAX;
constexpr int kShakeMilliseconds = 80;
// The craft breathes: a rest, then a little smaller, back, and a little larger.
constexpr float kBreathRest = 0.5f, kBreathStep = 0.2f;
constexpr float kBreathSmall = 0.95f, kBreathNormal = 1.0f, kBreathLarge = 1.05f;
}  // namespace

std::string MWeaponSprite::planeFrameName(int planeKind, int subWeaponKind) {
    char name[32];
    std::snprintf(name, sizeof name, "plane%d00%d.png", planeKind, subWeaponKind);
    return frames::has(name) ? name : kFallbackPlane;
}

std::shared_ptr<MWeaponSprite> MWeaponSprite::createMWeapon(int planeKind, int subWeaponKind) {
    auto craft = std::make_shared<MWeaponSprite>();
    craft->ctor(planeKind, subWeaponKind);
    return craft;
}

// globalData holds the copy that other objects read, such as items testing for a pickup; with
// publish false only the craft's own state changes.
void MWeaponSprite::setState(int state, bool publish) {
    m_pCurState = state;
    if (publish) globalData->setMWeaponState(state);
}

void MWeaponSprite::ctor(int planeKind, int subWeaponKind) {
    setState(MS_INIT, true);
    setTag(MWEAPON_TYPE);
    setAnchorPoint(Vec2(0, 0));
    subWeaponKind_ = subWeaponKind;
    m_mainProp = globalData->getMWeaponPropByType(planeKind);
    m_subProp = globalData->getSWeaponPropByType(subWeaponKind);
    // The craft takes its own copy, and a type without a record gives a default one, so the fire
    // code can use the pointer without a null test.
    m_mainBullet = std::make_shared<BulletProp>(globalData->getBulletPropByType(m_mainProp.mBType).value_or(BulletProp{}));
    m_subBullet = std::make_shared<BulletProp>(globalData->getBulletPropByType(m_subProp.sBType).value_or(BulletProp{}));
    if (m_subProp.sKind == SK_WEAPON02) m_beamHeadStart = kBeamHeadStart;

    m_pPlane = Sprite::createWithSpriteFrameName(planeFrameName(planeKind, subWeaponKind));
    m_pPlane->setScale(kPlaneScale);
    const Size size = m_pPlane->getContentSize();
    setContentSize(size);
    addChild(m_pPlane, kPlaneOrder);
    m_pTail = Sprite::createWithSpriteFrameName("tail.png");
    m_pTail->setPosition(0, -size.height);
    m_pTail->setVisible(false);
    addChild(m_pTail, kTailOrder);
    m_pSupportTail = Sprite::createWithSpriteFrameName("tail.png");
    m_pSupportTail->setPosition(-size.width, -size.height);
    m_pSupportTail->setVisible(false);
    addChild(m_pSupportTail, kTailOrder);
    m_pExplode = Sprite::create();
    addChild(m_pExplode, kExplodeOrder);

    // One round takes 0.5 plus three times 0.2, or 1.1 seconds. It ends at 1.05, so from the
    // second round on the rest is held at that size.
    runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(kBreathRest), ScaleTo::create(kBreathStep, kBreathSmall),
         ScaleTo::create(kBreathStep, kBreathNormal), ScaleTo::create(kBreathStep, kBreathLarge)})));

    Point2 start = playerLastPosition;
    if (start.x == 0 && start.y == 0) start = m_mainProp.mPosition;
    setPosition(static_cast<float>(start.x), static_cast<float>(start.y));
    m_targetPoint = getPosition();
    m_nLife = 1;
    m_nFireLevel = 1;
    setState(MS_MOVE, true);
    scheduleUpdate();
}

void MWeaponSprite::update(float dt) { MWeaponUpdate(dt); }

void MWeaponSprite::MWeaponUpdate(float dt) {
    if (!m_slowTimer.pass(dt, globalData->getGameSceneSlowState())) return;
    if (m_pCurState == MS_MOVE) {
        // Uses the pull found at the end of the previous step. An alien 100 to the right shifts
        // the target by 50 on each step, whatever dt is.
        m_targetPoint += m_dragOffset * 0.5f;
        const Point2 next = CraftRules::travel({getPositionX(), getPositionY()}, {m_targetPoint.x, m_targetPoint.y},
                                               m_mainProp.mSpeed, dt);
        setPosition(static_cast<float>(next.x), static_cast<float>(next.y));
        globalData->setMWeaponPosX(getPositionX());
        globalData->setMWeaponPosY(getPositionY());
        // In slow motion neither fire timer advances, so no shots build up for the return to
        // normal speed.
        if (!globalData->getGameSceneSlowState()) updateFire(dt);
        tailFire(dt);
        // Effects come before fighterLogic, so a shield raised in this step already counts against
        // a collision in it.
        updateItem(dt);
        discoverRoundDragAline();
        fighterLogic();
    } else if (m_pCurState == MS_DESTROYED) {
        // Updates keep arriving after destruction; the flag lets the hiding be scheduled once.
        if (hideQueued_) return;
        hideQueued_ = true;
        scheduleOnce(
            [this](float) {
                removeAllChildren();
                setVisible(false);
            },
            kHideDelay, kHideKey);
    }
}

void MWeaponSprite::tailFire(float dt) {
    m_tailTimer += dt;
    const Size size = getContentSize();
    m_pTail->setPosition(0, -size.height);
    m_pTail->setVisible(true);
    m_pSupportTail->setPosition(-size.width, -size.height);
    m_pSupportTail->setVisible(m_bSupport);
    // At 0.05 seconds a frame, 0.25 seconds covers about five frames.
    if (m_tailTimer > kTailRestart) {
        // Restarted before it can run far: only its first frames are ever seen.
        m_tailTimer = 0;
        restartTail(m_pTail);
        restartTail(m_pSupportTail);
    }
}

void MWeaponSprite::restartTail(const std::shared_ptr<Sprite>& tail) {
    if (!tailAnimation_) tailAnimation_ = Animation::fromNumberedFrames("effect_tail", ANIMATE_MAX, kTailFrameTime);
    // Stopping first keeps a new run from piling onto the old one.
    tail->stopAllActions();
    tail->runAction(Animate::create(tailAnimation_));
}

void MWeaponSprite::discoverRoundDragAline() {
    // Cleared first, so the pull ends as soon as no drag alien is in reach.
    m_dragOffset = Vec2(0, 0);
    Node* layer = getParent();
    if (layer == nullptr) return;
    const Size size = getContentSize();
    const Point2 craft{getPositionX(), getPositionY()};
    for (const Alien* alien : alien_roster::of(layer)) {
        if (alien->getType() != AK_DRAG) continue;
        const Point2 at{alien->getPositionX(), alien->getPositionY()};
        // The last drag alien in reach decides.
        if (CraftRules::inDragReach(craft, size.width, size.height, at, alien->getContentSize().height))
            m_dragOffset = Vec2(static_cast<float>(at.x - craft.x), static_cast<float>(at.y - craft.y));
    }
}

void MWeaponSprite::fighterLogic() {
    if (m_pCurState != MS_MOVE) return;
    Node* layer = getParent();
    if (layer == nullptr) return;
    const Size size = getContentSize();
    const RectD craft{getPositionX(), getPositionY(), size.width, size.height};
    const Rect box = boundingBox();
    const double boxArea = static_cast<double>(box.size.width) * box.size.height;
    for (const Alien* alien : alien_roster::of(layer)) {
        if (alien->m_eCurState >= ALIEN_EXPLODE) continue;
        const Size own = alien->getContentSize();
        const RectD other{alien->getPositionX(), alien->getPositionY(), own.width, own.height};
        if (CraftRules::struck(craft, other, boxArea)) {
            underAttack(1);
            // One hit a step is enough: underAttack may already have changed the state, and a
            // second alien would down the craft again.
            return;
        }
    }
}

void MWeaponSprite::underAttack(int damage) {
    // With the shield up a flying craft keeps its life above zero, so the next line returns.
    // Unshielded, life 1 less damage 1 gives 0 and the craft goes down.
    if (!m_bShield) m_nLife -= damage;
    if (m_nLife > 0) return;
    // A process of 80 still qualifies, 81 does not. goDown sets the resume state to 1, so the wait
    // isn't granted again unless that state is set back to 0.
    const bool waitForRevive =
        globalData->getResumeState() == 0 && globalData->getCurProcess() <= kReviveFromProcess;
    goDown(waitForRevive);
}

void MWeaponSprite::goDown(bool waitForRevive) {
    m_nLife = 0;
    if (waitForRevive) {
        // Not published: the rest of the battle still reads the craft as flying.
        setState(MS_RESUME, false);
        globalData->setResumeState(1);
    } else {
        setState(MS_EXPLODE, true);
        if (shake_swich) log::info("MWeaponSprite: vibrate " + std::to_string(kShakeMilliseconds) + " ms");
    }
    m_pPlane->setVisible(false);
    m_pTail->setVisible(false);
    removeSupport();
    // The craft's own effects end with the downing itself, not half a second later when the
    // explosion shows: a revive bought in between has already put up its own shield.
    m_bShield = false;
    m_bSupport = false;
    runAction(Sequence::create({DelayTime::create(kExplodeDelay),
                                CallFunc::create([this, waitForRevive] { startExplosion(waitForRevive); })}));
}

// Only the final downing changes state when the animation ends; a craft awaiting a revive stays in
// MS_RESUME until setMoveState.
void MWeaponSprite::startExplosion(bool waitForRevive) {
    sound::explode();
    auto animation = Animation::fromNumberedFrames("m_explode", kExplodeFramesMost, kExplodeFrameTime, true);
    if (waitForRevive) {
        m_pExplode->runAction(Animate::create(animation));
        return;
    }
    m_pExplode->runAction(Sequence::create({Animate::create(animation), CallFunc::create([this] {
                                                setState(MS_DESTROYED, true);
                                            })}));
}

void MWeaponSprite::setMoveState() {
    // Does nothing unless a revive is awaited. goDown left the published state alone in that case,
    // so there is nothing to publish on the way back.
    if (m_pCurState != MS_RESUME) return;
    setState(MS_MOVE, false);
    m_nLife = 1;
    log::info("m_pCurState:" + std::to_string(m_pCurState));
}

void MWeaponSprite::visibleAfterRevive() {
    m_pPlane->setVisible(true);
    m_pTail->setVisible(true);
}

// Swaps the sub-weapon in flight. planeKind only picks the picture here; the plane's record, guns
// and content size stay, and m_subFireTimer runs on, so time already waited counts toward the new
// weapon's first shot.
void MWeaponSprite::changeSWeapon(int planeKind, int subWeaponKind) {
    subWeaponKind_ = subWeaponKind;
    m_subProp = globalData->getSWeaponPropByType(subWeaponKind);
    m_subBullet = std::make_shared<BulletProp>(globalData->getBulletPropByType(m_subProp.sBType).value_or(BulletProp{}));
    if (m_subProp.sKind == SK_WEAPON02) m_beamHeadStart = kBeamHeadStart;
    m_pPlane->setSpriteFrame(planeFrameName(planeKind, subWeaponKind));
}

}  // namespace velmora::battle
