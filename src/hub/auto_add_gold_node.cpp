#include "hub/auto_add_gold_node.h"

#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "hub/gold_accrual.h"
#include "model/global_data.h"
#include "model/process_state.h"

namespace velmora::hub {
namespace {

constexpr const char* kPanel = "coin_backgroung.png";
constexpr const char* kPanelFocused = "coin_backgroung_fc.png";
constexpr const char* kCoin = "cion.png";
constexpr const char* kBarFrame = "progress_bar.png";
constexpr const char* kBar = "progress_bar_2.png";
constexpr const char* kFont = "fonts/NormalFont.ttf";
constexpr const char* kMaxPrefix = "Max:";
constexpr float kCoinScale = 1.8f;
constexpr float kBarScale = 2.0f;
constexpr float kAmountSize = 30.0f;
constexpr float kMaxSize = 20.0f;
// Where the texts sit on the background, as shares of its height.
constexpr float kAmountHeight = 0.85f;
constexpr float kMaxHeight = 0.12f;
// The bar's gap above the background.
constexpr float kBarGap = 8.0f;
constexpr float kFullBar = 100.0f;

GoldAccrual::State storedState() { return {g_goldAddTime, g_goldGotCount}; }

void keep(const GoldAccrual::State& state) {
    g_goldAddTime = state.addTime;
    g_goldGotCount = state.gotCount;
}

}  // namespace

AutoAddGoldNode::AutoAddGoldNode(GlobalData& profile) : profile_(profile) {}

std::shared_ptr<AutoAddGoldNode> AutoAddGoldNode::create() { return create(*globalData); }

std::shared_ptr<AutoAddGoldNode> AutoAddGoldNode::create(GlobalData& profile) {
    auto node = std::make_shared<AutoAddGoldNode>(profile);
    node->createTime_ = profile.clock().nowSeconds();
    node->initCurGoldCount(node->createTime_);
    node->build();
    node->scheduleUpdate();
    return node;
}

void AutoAddGoldNode::initCurGoldCount(int64_t now) {
    const GoldAccrual::State before = storedState();
    const GoldAccrual::State after = GoldAccrual::catchUp(before, now, profile_.getCurLevel());
    keep(after);
    if (!(after == before)) store();
}

void AutoAddGoldNode::store() { profile_.savePlayerData(); }

void AutoAddGoldNode::build() {
    Director* director = Director::current();
    const Size visible = director ? director->getVisibleSize() : Size(1920, 1080);
    const Vec2 origin = director ? director->getVisibleOrigin() : Vec2();

    bg_ = Sprite::createWithSpriteFrameName(kPanel);
    const Size size = bg_->getContentSize();
    bg_->setPosition(origin.x + visible.width - kEdgeGap - size.width / 2, origin.y + visible.height / 2);
    addChild(bg_);

    goldGotLabel_ = Label::createWithTTF("", kFont, kAmountSize);
    goldGotLabel_->setPosition(size.width / 2, size.height * kAmountHeight);
    bg_->addChild(goldGotLabel_);
    goldItem_ = Sprite::createWithSpriteFrameName(kCoin);
    goldItem_->setScale(kCoinScale);
    goldItem_->setPosition(size.width / 2, size.height / 2);
    bg_->addChild(goldItem_);
    maxCountLabel_ = Label::createWithTTF("", kFont, kMaxSize);
    maxCountLabel_->setPosition(size.width / 2, size.height * kMaxHeight);
    bg_->addChild(maxCountLabel_);

    barFrame_ = Sprite::createWithSpriteFrameName(kBarFrame);
    barFrame_->setScale(kBarScale);
    const float barY = bg_->getPositionY() + size.height / 2 + kBarGap + barFrame_->getContentSize().height * kBarScale / 2;
    barFrame_->setPosition(bg_->getPositionX(), barY);
    addChild(barFrame_);
    timeBar_ = ProgressTimer::create(Sprite::createWithSpriteFrameName(kBar));
    timeBar_->setType(ProgressTimer::Type::Bar);
    timeBar_->setMidpoint(Vec2(0, 0.5f));
    timeBar_->setBarChangeRate(Vec2(1, 0));
    timeBar_->setScale(kBarScale);
    timeBar_->setPosition(barFrame_->getPosition());
    addChild(timeBar_, 1);

    show(g_goldGotCount);
    timeBar_->setPercentage(0);
}

void AutoAddGoldNode::show(int64_t amount) {
    goldGotLabel_->setString(GoldAccrual::count2str(amount));
    maxCountLabel_->setString(kMaxPrefix + GoldAccrual::count2str(GoldAccrual::cap(profile_.getCurLevel())));
}

void AutoAddGoldNode::update(float dt) {
    const int level = profile_.getCurLevel();
    const int64_t cap = GoldAccrual::cap(level);
    const int64_t now = profile_.clock().nowSeconds();
    // At the cap nothing gathers and the time of the last step stays where it was.
    if (g_goldGotCount >= cap) {
        if (g_goldGotCount != cap) {
            g_goldGotCount = cap;
            store();
        }
        show(cap);
        timeBar_->setPercentage(kFullBar);
        return;
    }
    // Time the panel did not see (a battle, the game in the background, a clock that
    // jumped): counted from the stored time instead of frame by frame.
    const GoldAccrual::State state = storedState();
    const bool missedTime = now - state.addTime > GoldAccrual::kStepSeconds;
    const bool damagedFuture = now < state.addTime && !GoldAccrual::waitingForClock(state, now);
    if (missedTime || damagedFuture) {
        initCurGoldCount(now);
        // The catch-up counted the step just made: the countdown starts again from here.
        timeLeft_ = kStepSeconds;
        show(g_goldGotCount);
        timeBar_->setPercentage(kFullBar);
        return;
    }
    if (GoldAccrual::waitingForClock(state, now)) {
        // The clock was set back: nothing gathers until it is past the stored time again.
        timeLeft_ = 0;
        show(g_goldGotCount);
        timeBar_->setPercentage(0);
        return;
    }
    timeLeft_ -= dt;
    if (timeLeft_ <= 0) {
        timeLeft_ = kStepSeconds;
        keep(GoldAccrual::step(state, now, level));
        store();
    }
    show(g_goldGotCount);
    timeBar_->setPercentage(timeLeft_ * kFullBar / kStepSeconds);
}

void AutoAddGoldNode::setFocus(bool focused) {
    focused_ = focused;
    bg_->setSpriteFrame(focused ? kPanelFocused : kPanel);
}

Rect AutoAddGoldNode::getBoundSize() const {
    Rect box = bg_->boundingBox();
    // The background sits in this node's space; the hub tests touches in its own.
    box.origin = box.origin + getPosition();
    return box;
}

}  // namespace velmora::hub
