#include "battle/game_layer.h"

#include <algorithm>

#include "battle/alien.h"
#include "battle/battle_frames.h"
#include "battle/mweapon_sprite.h"
#include "dialogs/request_flow.h"
#include "engine/director.h"
#include "host/ad_mob_util.h"
#include "host/host_objects.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "sound/sound_effects.h"

namespace velmora::battle {

namespace {
const char* const kBackground = "psd/MainBG.png";
}

GameLayer::GameLayer() = default;
GameLayer::~GameLayer() {
    if (flow_) flow_->cancel();
}

std::shared_ptr<GameLayer> GameLayer::createLayer(std::optional<int> planeKind) {
    auto layer = std::make_shared<GameLayer>();
    layer->ctor(planeKind);
    if (g_adManager != nullptr) g_adManager->hideAdMobUtil();
    // The waiting and retry boxes sit with the battle's boxes, below its menus, so the
    // leave and pause menus stay reachable while an answer is on its way.
    GameLayer* self = layer.get();
    RequestFlow::Setup setup;
    setup.retryText = kNetErrorText;
    setup.onCancel = [self] { self->dealNetErrorDialogCancelEvent(); };
    setup.waitingZOrder = GAMEUI_ZORDER;
    setup.retryZOrder = GAMEUI_ZORDER;
    layer->flow_ = RequestFlow::create(self, std::move(setup));
    return layer;
}

void GameLayer::ctor(std::optional<int> planeKind) {
    GlobalData& data = *globalData;
    planeKindAsked_ = planeKind;
    if (Director* director = Director::current()) focusLosses_ = director->focusLosses();
    const Size2 visible = data.visibleSize();
    screen_ = Size(static_cast<float>(visible.width), static_cast<float>(visible.height));
    reports_ = std::make_unique<DataReportUtils>(activeHostBridge());
    loop_ = std::make_unique<BattleLoop>(data, *reports_, *this);

    // 1. What the battle began with, and held until the screen is ready.
    gameStartWeaponSKind = data.getPlayerWeaponKind();
    const int64_t now = data.clock().nowSeconds();
    data.random().seed(static_cast<uint64_t>(now));
    every_game_begin_date = data.clock().dateTimeText(now);
    data.initGameSceneSlowState();

    // 2. Item state and the battle's counters start afresh.
    data.initPosPropVector();
    data.initPasPropVector();
    column_ = std::make_unique<ItemColumn>(visible, Size2{frames::sizeOf("posProp10.png").width,
                                                          frames::sizeOf("posProp10.png").height});
    data.setGameAlienNum(0);
    data.setCurGold(0);
    data.setCurGoldMagn(1);
    posProp01_used_count = posProp02_used_count = posProp03_used_count = posProp04_used_count = 0;
    posProp05_used_count = pasProp01_used_count = pasProp02_used_count = 0;

    // 3. Two copies of the background, one screen apart, bottom first. A portrait or a
    // very wide screen shows more than the picture holds, so each copy is enlarged evenly
    // until it covers the screen; otherwise black bands would open between the copies. An
    // enlarged copy is taller than the screen, so the two sit one copy apart: overlapping,
    // the upper one's lower edge would cut across the lower one as a seam.
    for (int i = 0; i < 2; ++i) {
        auto bg = Sprite::create(kBackground);
        const Size art = bg->getContentSize();
        if (art.width > 0 && art.height > 0)
            bg->setScale(std::max({1.0f, screen_.width / art.width, screen_.height / art.height}));
        if (i == 0) backgroundSpan_ = std::max(screen_.height, art.height * bg->getScaleY());
        bg->setPosition(screen_.width / 2, screen_.height / 2 + backgroundSpan_ * static_cast<float>(i));
        addChild(bg, MAP_ZORDER);
        backgrounds_.push_back(bg);
    }

    // 4. The display.
    data.setCurProcess(100);
    buildDisplay();
    setGoldNumber(0);

    // 5. to 7. Alien life, the craft and the level's aliens.
    data.setCurLifePoint(data.getSumLifePoint());
    craft_ = MWeaponSprite::createMWeapon(planeKind.value_or(data.getPlayerPlaneKind()), data.getPlayerWeaponKind());
    addChild(craft_, PLAYER_ZORDER);
    data.setResumeState(0);
    std::vector<AlienData> aliens = data.createAlienVector(data.getCurLevel());

    // 8. and 9. Input, then play at once.
    registerInput();
    data.setGameSceneSlowState(false);
    scheduleUpdate();
    loop_->start(std::move(aliens));
}

void GameLayer::update(float dt) {
    watchFocus();
    gameUpdate(dt);
}

void GameLayer::watchFocus() {
    Director* director = Director::current();
    if (!director || director->focusLosses() == focusLosses_) return;
    focusLosses_ = director->focusLosses();
    onFocusLost();
}

void GameLayer::setPractice(PracticeRestore restore) {
    practice_ = restore;
    loop_->setPractice(true);
}

void GameLayer::endPractice() {
    if (!practice_) return;
    // The figures the practice start lent the battle go back, unsaved.
    PlayerData& profile = globalData->getPlayerData();
    profile.CurLevel = practice_->profileLevel;
    profile.MWeaponLevel = practice_->weaponLevel;
    globalData->setCurLevel(practice_->curLevel);
    globalData->setWeaponKind(practice_->weaponKind);
}

void GameLayer::gameUpdate(float dt) {
    steer();  // held arrows steer even while the battle is held
    loop_->update(dt);
}

void GameLayer::steer() {
    const Size size = craft_->getContentSize();
    const auto target = ArrowSteering::target(held_, {craft_->getPositionX(), craft_->getPositionY()},
                                              {size.width, size.height}, {screen_.width, screen_.height});
    if (target) craft_->setTargetPoint(Vec2(static_cast<float>(target->x), static_cast<float>(target->y)));
}

void GameLayer::scrollBackground(double dt) {
    const float step = static_cast<float>(dt * kScrollSpeed);
    for (auto& bg : backgrounds_) bg->setPositionY(bg->getPositionY() - step);
    if (backgrounds_.front()->getPositionY() < screen_.height / 2 - backgroundSpan_) {
        // The lower copy goes one copy above the upper one and becomes the upper.
        auto lower = backgrounds_.front();
        lower->setPositionY(backgrounds_.back()->getPositionY() + backgroundSpan_);
        backgrounds_.erase(backgrounds_.begin());
        backgrounds_.push_back(lower);
    }
}

bool GameLayer::craftWaitsForRevive() { return craft_->isResume(); }
bool GameLayer::craftDestroyed() { return craft_->isDestroyed(); }

void GameLayer::releaseAlien(const AlienData& record) { addChild(Alien::createAlien(record), ALIEN_ZORDER); }

void GameLayer::playEndSound(bool won) {
    if (won) sound::gameWin();
    else sound::gameFaile();
}

void GameLayer::itemVectorUpdate(double /*dt*/) {
    column_->refresh(globalData->getPosPropVector(), globalData->getPasPropVector(), *this);
}

}  // namespace velmora::battle
