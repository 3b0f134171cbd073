// The battle's heads-up display: progress frame, bar and text, the level, the gold counter
// and its animation, and the sprites of the item column.
#include "battle/battle_texts.h"
#include "battle/game_layer.h"
#include "engine/actions.h"
#include "model/global_data.h"

namespace velmora::battle {

namespace {
const char* const kFont = "fonts/NormalFont.ttf";
constexpr float kProgressFontSize = 24, kLevelFontSize = 32, kGoldFontSize = 28;
constexpr float kLevelFrameScale = 0.75f;
constexpr float kGoldGap = 10;
// The counter swells twice: out and back, the new figure, out and back quickly.
constexpr float kGoldPause = 0.01f, kGoldSwell = 0.2f, kGoldSettle = 0.05f, kGoldLarge = 2.0f;
constexpr float kIconScale = 0.8f, kRingScale = 0.5f;
// New column sprites wait here until placeEntry gives them their first real position.
const Vec2 kOutOfSight{-50, -50};

const char* iconFor(int kind) {
    switch (kind) {
        case IK_SUPPORT: return "icon_support.png";
        case IK_ADDFIRE: return "icon_addfire.png";
        case IK_WEAKENALIEN: return "icon_weaken.png";
        case IK_GOLD: return "icon_gold.png";
        case IK_SHIELD: return "icon_shield.png";
        case IK_STRENGTHENALIEN: return "icon_strength.png";
        default: return "icon_gunshot.png";
    }
}
}  // namespace

// Run this before setGoldNumber or showProgress: they use the labels and the bar without a null
// check. Everything here shares one z order, so the order of adding decides what is drawn on top,
// and frames go in before what lies on them.
void GameLayer::buildDisplay() {
    const float w = screen_.width, h = screen_.height;
    auto frame = Sprite::createWithSpriteFrameName("process_framework.png");
    const Size fs = frame->getContentSize();
    frame->setPosition(fs.width / 2 + 5, h - fs.height / 2 - 5);
    addChild(frame, GAMEUI_ZORDER);

    progressBar_ = ProgressTimer::create(Sprite::createWithSpriteFrameName("process.png"));
    progressBar_->setType(ProgressTimer::Type::Bar);
    progressBar_->setMidpoint(Vec2(0, 0.5f));  // shrinks toward its left end
    // The percentage changes the width alone; the bar keeps its full height.
    progressBar_->setBarChangeRate(Vec2(1, 0));
    progressBar_->setPercentage(100);
    const Size bs = progressBar_->getContentSize();
    progressBar_->setPosition(bs.width / 2 + 20, h - bs.height / 2 - 12);
    addChild(progressBar_, GAMEUI_ZORDER);

    progressLabel_ = Label::createWithTTF(progressText(100, false), kFont, kProgressFontSize);
    // Anchored at its left middle, the text keeps its left edge at 16 and grows to the right as it
    // gets longer.
    progressLabel_->setAnchorPoint(Vec2(0, 0.5f));
    progressLabel_->setPosition(16, h - fs.height - 15);
    addChild(progressLabel_, GAMEUI_ZORDER);

    auto levelFrame = Sprite::createWithSpriteFrameName("level_framework_ex.png");
    levelFrame->setScale(kLevelFrameScale);
    const Size ls = levelFrame->getContentSize();
    // ls is the unscaled size. With a width of 100 the centre is at w - 65, and the picture, drawn
    // 75 wide, ends at w - 27.5.
    levelFrame->setPosition(w - ls.width / 2 - 15, h - ls.height / 2 - 5);
    addChild(levelFrame, GAMEUI_ZORDER);
    levelLabel_ = Label::createWithTTF(std::to_string(globalData->getCurLevel()), kFont, kLevelFontSize);
    levelLabel_->setPosition(levelFrame->getPosition());
    addChild(levelLabel_, GAMEUI_ZORDER);

    auto gold = Sprite::createWithSpriteFrameName("gold.png");
    const Size gs = gold->getContentSize();
    // The label's position is its vertical middle, so half its height below that is its lower
    // edge. With the label at 700 and 30 high the edge is 685; a gold icon 40 high is then centred
    // at 655, leaving a gap of 10.
    const float textBottom = progressLabel_->getPositionY() - progressLabel_->getContentSize().height / 2;
    gold->setPosition(16 + gs.width / 2, textBottom - kGoldGap - gs.height / 2);
    addChild(gold, GAMEUI_ZORDER);
    goldLabel_ = Label::createWithTTF("0", kFont, kGoldFontSize);
    goldLabel_->setAnchorPoint(Vec2(0, 0.5f));
    goldLabel_->setPosition(16 + gs.width + kGoldGap, gold->getPositionY());
    addChild(goldLabel_, GAMEUI_ZORDER);
}

void GameLayer::setGoldNumber(double gold) { goldLabel_->setString(goldCounterText(gold)); }

void GameLayer::setGoldNumberEx01(double gold) {
    // A change during a running animation starts a second one beside it.
    auto label = goldLabel_;
    // The callback holds its own pointer to the label and a copy of the figure, because it runs
    // well after this method returns: the new figure appears after about 0.42 seconds (0.01 + 0.2
    // + 0.2 + 0.01), and the whole animation takes about 0.67.
    goldLabel_->runAction(Sequence::create(
        {DelayTime::create(kGoldPause), ScaleTo::create(kGoldSwell, kGoldLarge), ScaleTo::create(kGoldSwell, 1),
         DelayTime::create(kGoldPause), CallFunc::create([label, gold] { label->setString(goldCounterText(gold)); }),
         ScaleTo::create(kGoldSwell, kGoldLarge), ScaleTo::create(kGoldSettle, 1)}));
    // Reseeds the shared random source from whole seconds, so later draws depend on when the gold
    // last changed.
    globalData->random().seed(static_cast<uint64_t>(globalData->clock().nowSeconds()));
}

void GameLayer::showProgress(const std::string& text, int percent) {
    progressLabel_->setString(text);
    progressBar_->setPercentage(static_cast<float>(percent));
}

// Drop a kind before making it again: overwriting the slot would lose the pointers while the old
// sprites stay attached to the layer.
void GameLayer::makeEntry(int kind) {
    ColumnSprites& entry = columnSprites_.at(kind);
    entry.icon = Sprite::createWithSpriteFrameName(iconFor(kind));
    entry.icon->setScale(kIconScale);
    entry.icon->setPosition(kOutOfSight);
    // The choice relies on the numeric order of the kinds: those up to IK_SHIELD take the first
    // ring, later ones the second.
    auto ring = Sprite::createWithSpriteFrameName(kind <= IK_SHIELD ? "posProp10.png" : "pasProp10.png");
    entry.progressTimer = ProgressTimer::create(ring);
    entry.progressTimer->setType(ProgressTimer::Type::Radial);
    entry.progressTimer->setScale(kRingScale);
    entry.progressTimer->setPercentage(100);
    entry.progressTimer->setPosition(kOutOfSight);
    addChild(entry.icon, GAMEUI_ZORDER);
    addChild(entry.progressTimer, GAMEUI_ZORDER);
}

void GameLayer::placeEntry(int kind, double x, double y, int percent) {
    ColumnSprites& entry = columnSprites_.at(kind);
    // A kind with no sprites is skipped. makeEntry fills both pointers together, so testing the
    // icon covers the timer as well.
    if (!entry.icon) return;
    const Vec2 at(static_cast<float>(x), static_cast<float>(y));
    entry.icon->setPosition(at);
    entry.progressTimer->setPosition(at);
    entry.progressTimer->setPercentage(static_cast<float>(percent));
}

// Takes the sprites off the layer and then empties the slot, so placeEntry ignores the kind until
// makeEntry runs again. Dropping an empty slot does nothing.
void GameLayer::dropEntry(int kind) {
    ColumnSprites& entry = columnSprites_.at(kind);
    if (entry.icon) entry.icon->removeFromParent();
    if (entry.progressTimer) entry.progressTimer->removeFromParent();
    entry = ColumnSprites{};
}

}  // namespace velmora::battle
