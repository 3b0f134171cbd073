/*
 * Runs a dropped item through two states. In IS_MOVE each step ages it, shrinks it, tests it
 * against the craft and then drifts it, with ItemMotion doing the arithmetic; in IS_HIDE it queues
 * its own removal once. Running out of life and being picked up both lead to IS_HIDE. A pickup
 * lives on as a record for globalData's good or bad list and as a raised usage counter.
 */
#include "battle/item_sprite.h"

#include "sound/sound_effects.h"
#include "battle/box_test.h"
#include "battle/item_motion.h"
#include "model/global_data.h"
#include "model/process_state.h"

namespace velmora::battle {

namespace {
const char* const kRemoveKey = "item_remove";
constexpr double kHalfChance = 0.5;
constexpr int kCraftExploding = 2;  // MS_EXPLODE as the craft publishes it

int* usageCounter(int kind) {
    switch (kind) {
        case IK_SUPPORT: return &posProp01_used_count;
        case IK_ADDFIRE: return &posProp02_used_count;
        case IK_WEAKENALIEN: return &posProp03_used_count;
        case IK_GOLD: return &posProp04_used_count;
        case IK_SHIELD: return &posProp05_used_count;
        case IK_STRENGTHENALIEN: return &pasProp01_used_count;
        case IK_GUNSHOTRAIN: return &pasProp02_used_count;
        default: return nullptr;
    }
}
}  // namespace

const char* ItemSprite::pictureFor(int kind) {
    switch (kind) {
        case IK_SUPPORT: return "item_support.png";
        case IK_ADDFIRE: return "item_addfire.png";
        case IK_WEAKENALIEN: return "item_weaken.png";
        case IK_GOLD: return "item_gold.png";
        case IK_SHIELD: return "item_shield.png";
        case IK_STRENGTHENALIEN: return "item_strength.png";
        default: return "item_gunshot.png";
    }
}

std::shared_ptr<ItemSprite> ItemSprite::createItem(int kind) {
    auto item = std::make_shared<ItemSprite>();
    item->ctor(kind);
    return item;
}

void ItemSprite::ctor(int kind) {
    // Each of the seven kinds is equally likely: good with chance 5/7.
    m_eKind = kind == IK_DEFAULT ? globalData->random().wholeFromOneTo(IK_MAX) : kind;
    setSpriteFrame(pictureFor(m_eKind));
    m_eCurState = IS_MOVE;
    scheduleUpdate();
}

void ItemSprite::onEnter() {
    Sprite::onEnter();
    // The course is drawn only on the first entry; entering again keeps the speeds.
    if (directionDrawn_) return;
    directionDrawn_ = true;
    // Re-seeded from the clock: items that enter within one second take the same course.
    RandomSource& random = globalData->random();
    random.seed(static_cast<uint64_t>(globalData->clock().nowSeconds()));
    m_fSpeedX = random.realZeroToOne() > kHalfChance ? -ItemMotion::kFactor : ItemMotion::kFactor;
    m_fSpeedY = random.realZeroToOne() > kHalfChance ? -ItemMotion::kFactor : ItemMotion::kFactor;
}

void ItemSprite::update(float dt) { itemUpdate(dt); }

void ItemSprite::itemUpdate(float dt) {
    // A step the gate holds back neither ages nor moves the item.
    if (!m_itemSlowTimer.pass(dt, globalData->getGameSceneSlowState())) return;
    if (m_eCurState == IS_MOVE) {
        m_fLifeTime += dt;
        // Expiry comes before the collision test, which ignores a hidden item, so an item that
        // runs out in this step can't be picked up.
        if (m_fLifeTime > ITEM_LIFE) {
            setVisible(false);
            m_eCurState = IS_HIDE;
        }
        // The first step takes level 0 and sets scale 1.0; the next, a fifth of ITEM_LIFE into the
        // item's life, sets 0.9.
        if (ItemMotion::shrinksNow(m_fLifeTime, m_nScaleLevel)) {
            setScale(static_cast<float>(ItemMotion::scaleForLevel(m_nScaleLevel)));
            ++m_nScaleLevel;
        }
        collisionLogic();
        const Size2 screen = globalData->visibleSize();
        const ItemDrift next =
            ItemMotion::drift({getPositionX(), getPositionY(), m_fSpeedX, m_fSpeedY}, dt, screen.width, screen.height);
        m_fSpeedX = next.speedX;
        m_fSpeedY = next.speedY;
        setPosition(static_cast<float>(next.x), static_cast<float>(next.y));
    } else if (m_eCurState == IS_HIDE) {
        hideStep();
    }
}

void ItemSprite::hideStep() {
    // Updates go on until the timer fires, so the flag keeps the removal from being scheduled
    // again.
    if (removalQueued_) return;
    removalQueued_ = true;
    scheduleOnce([this](float) { removeFromParent(); }, kRemoveDelay, kRemoveKey);
}

void ItemSprite::collisionLogic() {
    if (m_eCurState == IS_HIDE) return;
    Node* layer = getParent();
    if (layer == nullptr) return;
    for (const auto& child : layer->getChildren()) {
        // The craft is found by its tag among the siblings; the first one found settles the test,
        // hit or not.
        if (child->getTag() != MWEAPON_TYPE) continue;
        if (globalData->getWMeaponState() >= kCraftExploding) return;
        if (!boxesMeet(boundingBox(), child->boundingBox())) return;
        const PropEntry entry{m_eKind, globalData->getMaxDurationByKind(m_eKind).value_or(0)};
        // Kinds up to IK_SHIELD are the good ones, so the order of the IK_ values matters here.
        if (m_eKind <= IK_SHIELD) {
            sound::goodItem();
            globalData->insertPosPropVector(entry);
        } else {
            // A bad effect in force is not renewed.
            if (!globalData->isExistPasPropVector(m_eKind)) globalData->insertPasPropVector(entry);
            sound::badItem();
        }
        // Counts the pickup even of a bad kind whose effect was already running; kinds without a
        // counter are passed over.
        if (int* counter = usageCounter(m_eKind)) ++*counter;
        m_eCurState = IS_HIDE;
        return;
    }
}

}  // namespace velmora::battle
