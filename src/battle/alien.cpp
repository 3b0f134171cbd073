/*
 * Runs one enemy as a state machine driven by its own update. A hit lowers the life in the record;
 * at zero the alien splits or turns to ALIEN_EXPLODE, whose animation ends in removeSelf, which
 * pays and sets ALIEN_HIDE, and a later update queues its removal from the layer. Life, speed and
 * direction live in the AlienData record, which the first half of a split takes over. Entering,
 * leaving and destruction mark the layer's roster stale.
 */
#include "battle/alien.h"

#include "battle/alien_motion.h"
#include "battle/alien_roster.h"
#include "sound/sound_effects.h"
#include "battle/item_sprite.h"
#include "engine/actions.h"
#include "engine/animate.h"
#include "engine/animation.h"
#include "model/global_data.h"
#include "model/int_part.h"
#include "model/process_state.h"
#include "platform/log.h"

namespace velmora::battle {

double Alien::s_expandClock = 0;

namespace {
const char* const kRemoveKey = "alien_remove";
const char* const kLabelKey = "alien_label";
const char* const kHealthFont = "fonts/AlienFont.ttc";
constexpr float kHealthFontSize = 30;
constexpr Color4B kHealthEdge{235, 175, 86, 255};
constexpr float kBgHeightShare = 0.4f;
constexpr int kBgOrder = 1, kLabelOrder = 2;
constexpr int kShakeMilliseconds = 40;
// The second half of a split is a small fission alien that falls straight down.
constexpr Size2 kHalfSize{80, 72};

std::string lifeText(double life) { return std::to_string(getIntPart(life)); }
}  // namespace

// The record is kept by pointer, not copied, so changes to life, speed and direction reach its
// other holders; alienFission uses this to hand its record on.
std::shared_ptr<Alien> Alien::createAlien(std::shared_ptr<AlienData> record) {
    auto alien = std::make_shared<Alien>();
    alien->ctor(std::move(record));
    return alien;
}

std::shared_ptr<Alien> Alien::createAlien(const AlienData& record) {
    return createAlien(std::make_shared<AlienData>(record));
}

void Alien::ctor(std::shared_ptr<AlienData> record) {
    m_alienData = std::move(record);
    m_eCurState = ALIEN_DEFAULT;
    setSpriteFrame("alien" + std::to_string(m_alienData->aKind) + ".png");
    // alien_roster casts each child with this tag straight to Alien, so no other kind of node in
    // the layer may carry it.
    setTag(ALIEN_TYPE);
    setPosition(static_cast<float>(m_alienData->aPosition.x), static_cast<float>(m_alienData->aPosition.y));

    const Size size = getContentSize();
    alienBg = Sprite::createWithSpriteFrameName("alien_bg.png");
    alienBg->setPosition(size.width / 2, size.height * kBgHeightShare);
    addChild(alienBg, kBgOrder);
    alienHealthLabel = Label::createWithTTF(lifeText(m_alienData->aLifePoint), kHealthFont, kHealthFontSize);
    alienHealthLabel->setTextColor(Color4B{255, 255, 255, 255});
    alienHealthLabel->enableOutline(kHealthEdge, 1);
    alienHealthLabel->enableShadow(kHealthEdge, Size(0, -2), 1);
    alienHealthLabel->setPosition(size.width / 2, 0);
    addChild(alienHealthLabel, kLabelOrder);

    // The starting life is kept apart from the record, which hits and items change: alienInitHP
    // sets the pay, initHealthPoint is what a split shares out.
    if (m_alienData->aKind == AK_FISSION) {
        initHealthPoint = m_alienData->aLifePoint;
        isNeedFission = true;
    }
    alienInitHP = m_alienData->aLifePoint;
    scale = static_cast<float>(AlienMotion::scaleFromDraw(globalData->random().wholeFromOneTo(100)));
    setScale(scale);
    m_eCurState = ALIEN_MOVE;
    scheduleUpdate();
    // Timers run after every update of a step: the label shows the life of all the hits
    // of the step, text drawn once however many bullets struck.
    schedule([this](float) { flushLabel(); }, 0, kLabelKey);
}

// The pointer serves only as a key into the roster map and is not dereferenced, so the layer need
// not exist any more.
Alien::~Alien() { alien_roster::changed(rosterLayer_); }

void Alien::onEnter() {
    Sprite::onEnter();
    rosterLayer_ = getParent();
    alien_roster::changed(rosterLayer_);
}

void Alien::onExit() {
    alien_roster::changed(rosterLayer_);
    alien_roster::changed(getParent());
    Sprite::onExit();
}

const Rect& Alien::hitBox() const {
    // The box is reused until one of these values differs. The returned reference points at the
    // cached box, so a later call can overwrite it.
    const BoxKey key{getPosition(), getAnchorPoint(), getContentSize(), getRotation(), getScaleX(), getScaleY()};
    if (!boxKnown_ || !(key == boxKey_)) {
        box_ = boundingBox();
        boxKey_ = key;
        boxKnown_ = true;
    }
    return box_;
}

void Alien::update(float dt) { alienUpdate(dt); }

void Alien::alienUpdate(float dt) {
    // While the gate holds, the whole update is skipped: motion, item effects, the expansion clock
    // and the removal of a hidden alien.
    if (!m_alienSlowTimer.pass(dt, globalData->getGameSceneSlowState())) return;
    s_expandClock += dt;
    switch (m_eCurState) {
        case ALIEN_MOVE:
            if (isUnderAttack) {
                // Hits during a running hurt animation do not restart it, and the flag is cleared
                // either way, so they do not queue another one.
                if (!m_pAction) startHurt();
                isUnderAttack = false;
            }
            updateItem();
            // Each alien's update adds to this one clock, so four aliens bring it to 2 in about
            // half a second. The alien that gets it there resets it and alone may grow.
            if (s_expandClock >= kExpandEvery) {
                s_expandClock = 0;
                if (m_alienData->aKind == AK_EXPAND) setScale(static_cast<float>(AlienMotion::grownScale(getScale())));
            }
            if (m_alienData->aKind == AK_RISE) {
                riseAlienMove(dt);
                return;
            }
            if (m_alienData->aMoveType == AMK_DEFAULT) fall(dt);
            break;
        case ALIEN_EXPLODE:
            // The shake switch stays off for the whole run; nothing ever vibrates.
            if (shake_swich) log::info("Alien: vibrate " + std::to_string(kShakeMilliseconds) + " ms");
            break;
        case ALIEN_HIDE: hideStep(); break;
        default: break;
    }
}

void Alien::fall(float dt) {
    const Rect box = boundingBox();
    const Size2 screen = globalData->visibleSize();
    const AlienMotion::Frame frame{screen.width, screen.height, box.size.width, box.size.height};
    AlienData& d = *m_alienData;
    const AlienPath next = AlienMotion::fall({getPositionX(), getPositionY(), d.aDirector.x, d.aDirector.y}, dt,
                                             d.speed, frame);
    // Only the sideways direction can change. With a box 100 wide, an alien that would land at x
    // 40 is set to 50 and its dirX flips sign.
    d.aDirector.x = next.dirX;
    setPosition(static_cast<float>(next.x), static_cast<float>(next.y));
    setRotation(static_cast<float>(AlienMotion::turned(getRotation())));
}

void Alien::riseAlienMove(float dt) {
    const Rect box = boundingBox();
    const Size2 screen = globalData->visibleSize();
    const AlienMotion::Frame frame{screen.width, screen.height, box.size.width, box.size.height};
    AlienData& d = *m_alienData;
    // The climb restarts at the record's aPosition.y, where the alien was created. On a screen 800
    // high with a picture 100 high, that happens from y 750 up.
    const AlienPath next = AlienMotion::climb({getPositionX(), getPositionY(), d.aDirector.x, d.aDirector.y}, dt,
                                              d.speed, frame, getContentSize().height, d.aPosition.y);
    d.aDirector.x = next.dirX;
    setPosition(static_cast<float>(next.x), static_cast<float>(next.y));
    setRotation(static_cast<float>(AlienMotion::turned(getRotation())));
}

void Alien::refreshLabel() { labelDirty_ = true; }

void Alien::flushLabel() {
    if (!labelDirty_) return;
    labelDirty_ = false;
    alienHealthLabel->setString(lifeText(m_alienData->aLifePoint));
}

void Alien::startHurt() {
    m_pAction = true;
    auto animation = Animation::fromNumberedFrames("a_hurt", kAnimationFramesMost, kHurtFrameTime, true);
    alienBg->runAction(Sequence::create({Animate::create(animation), CallFunc::create([this] { m_pAction = false; })}));
}

void Alien::underAttack(int damage) {
    // Relies on the order of the state numbers: ALIEN_EXPLODE and ALIEN_HIDE are the highest, so
    // several bullets landing in one step cannot set off a second explosion or split.
    if (m_eCurState >= ALIEN_EXPLODE) return;
    m_alienData->aLifePoint -= damage;
    if (m_alienData->aLifePoint <= 0) {
        if (isNeedFission) {
            alienFission();
        } else {
            // Damage beyond the remaining life is lost.
            m_alienData->aLifePoint = 0;
            m_eCurState = ALIEN_EXPLODE;
            explode();
        }
        return;
    }
    isUnderAttack = true;
    refreshLabel();
}

void Alien::alienBeakBack(double distance) { setPositionY(static_cast<float>(getPositionY() + distance)); }

void Alien::explode() {
    alienHealthLabel->setVisible(false);
    alienBg->setVisible(false);
    sound::explode();
    auto animation = Animation::fromNumberedFrames("a_explode", kAnimationFramesMost, kExplodeFrameTime, true);
    runAction(Sequence::create({Animate::create(animation), CallFunc::create([this] { removeSelf(); })}));
}

void Alien::removeSelf() {
    // An alien that is splitting still has the flag set and pays nothing. Otherwise a starting
    // life of 20 at a gold factor of 2 pays 40 and takes 20 off the battle's life total;
    // strengthening does not raise either.
    if (!isNeedFission) {
        globalData->setCurGold(globalData->getCurGold() + alienInitHP * globalData->getCurGoldMagn());
        globalData->setCurLifePoint(globalData->getCurLifePoint() - alienInitHP);
        if (globalData->random().realZeroToOne() < kItemDropChance && getParent() != nullptr) {
            auto item = ItemSprite::createItem(IK_DEFAULT);
            const Size size = getContentSize();
            item->setPosition(getPositionX() + size.width / 2, getPositionY() + size.height / 2);
            getParent()->addChild(item, PLAYER_ZORDER);
        }
    }
    m_eCurState = ALIEN_HIDE;
}

void Alien::markSplitHalf(bool gunShot) {
    // ctor has just set this because the half is a fission alien too; left on, each half would
    // split again.
    isNeedFission = false;
    splitHalf_ = true;
    // The speed handed on already includes a gun shot's doubling. Carrying the flag keeps the half
    // from doubling it again and lets removeGunShot undo it.
    itemGunShotState = gunShot;
    setVisible(false);
}

void Alien::alienFission() {
    Node* layer = getParent();
    const double whole = initHealthPoint;
    AlienData& shared = *m_alienData;
    // The life left is used up, so the split works from the starting life. Life and position must
    // be in the record before createAlien, whose ctor reads both.
    shared.aLifePoint = static_cast<double>(getIntPart(whole / 2));
    shared.aPosition = {getPositionX(), getPositionY()};

    auto first = createAlien(m_alienData);
    first->markSplitHalf(itemGunShotState);

    AlienData other;
    other.aKind = AK_FISSION;
    other.aMoveType = AMK_DEFAULT;
    other.aIndex = 1;
    other.aSize = kHalfSize;
    other.aPosition = shared.aPosition;
    other.aDirector = {-0.0, 1};
    other.speed = shared.speed;
    // Taking the rest, not halving again, keeps the sum whole: if 15 gives the first half 7, the
    // second gets 8.
    other.aLifePoint = whole - shared.aLifePoint;
    auto second = createAlien(other);
    second->markSplitHalf(itemGunShotState);

    if (layer != nullptr) {
        layer->addChild(first, ALIEN_ZORDER);
        layer->addChild(second, ALIEN_ZORDER);
    }
    // isNeedFission is still true here, so the original goes unpaid and the halves pay instead. It
    // is now ALIEN_HIDE and no longer moves, which leaves the shared record to the first half.
    removeSelf();
    first->setVisible(true);
    second->setVisible(true);
}

void Alien::hideStep() {
    setVisible(false);
    if (removalQueued_) return;
    removalQueued_ = true;
    scheduleOnce(
        [this](float) {
            // Halves are left out because the original takes one off after it splits, so one enemy
            // lowers the count once.
            if (!splitHalf_ && globalData->getGameAlienNum() >= 1)
                globalData->setGameAlienNum(globalData->getGameAlienNum() - 1);
            removeFromParent();
        },
        kRemoveDelay, kRemoveKey);
}

// ---- item effects ------------------------------------------------------------

void Alien::updateItem() {
    // This runs on each moving update, so the state flags make an effect apply once when its
    // duration is positive and be undone once when it has run out.
    for (const PropEntry& good : globalData->getPosPropVector()) {
        if (good.iKind != IK_WEAKENALIEN) continue;
        if (good.iDuration <= 0 && itemWeakenState) removeWeaken();
        else if (good.iDuration > 0 && !itemWeakenState) itemWeaken();
    }
    for (PropEntry& bad : globalData->getPasPropVector()) {
        if (bad.iDuration <= 0) {
            bad.iDuration = 0;
            if (bad.iKind == IK_STRENGTHENALIEN && itemStrengthState) removeStrength();
            if (bad.iKind == IK_GUNSHOTRAIN && itemGunShotState) removeGunShot();
            globalData->removeFromPasPropVector(bad.iKind);
        } else {
            if (bad.iKind == IK_STRENGTHENALIEN && !itemStrengthState) itemStrength();
            if (bad.iKind == IK_GUNSHOTRAIN && !itemGunShotState) itemGunShot();
        }
    }
}

void Alien::itemWeaken() {
    itemWeakenState = true;
    m_alienData->speed /= 2;
}

void Alien::removeWeaken() {
    itemWeakenState = false;
    m_alienData->speed *= 2;
}

void Alien::itemStrength() {
    itemStrengthState = true;
    m_alienData->aLifePoint *= 2;
    setScale(static_cast<float>(getScale() + kStrengthScale));
    refreshLabel();
}

void Alien::removeStrength() {
    itemStrengthState = false;
    // Damage taken while strengthened counts half: 20 becomes 40, a hit of 10 leaves 30, and the
    // end of the effect gives 15.
    m_alienData->aLifePoint = static_cast<double>(getIntPart(m_alienData->aLifePoint / 2));
    setScale(static_cast<float>(getScale() - kStrengthScale));
    refreshLabel();
}

void Alien::itemGunShot() {
    itemGunShotState = true;
    m_alienData->speed *= 2;
}

void Alien::removeGunShot() {
    itemGunShotState = false;
    m_alienData->speed /= 2;
}

}  // namespace velmora::battle
