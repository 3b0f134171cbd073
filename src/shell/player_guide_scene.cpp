/*
 * Steps through the guide pictures and hands over to the hub. Both listeners end in advance(),
 * which raises the counter; setTipsItem() then swaps the picture or, at kPageCount, clears the
 * flag and replaces the scene. createScene() shows page 1 itself, because the counter starts at 0.
 */
#include "shell/player_guide_scene.h"

#include "engine/director.h"
#include "engine/event_listener.h"
#include "engine/sprite.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "shell/main_scene.h"

namespace velmora {

std::shared_ptr<PlayerGuideScene> PlayerGuideScene::createScene() {
    if (globalData) {
        Clock& clock = globalData->clock();
        run_app_begin_date = clock.dateTimeText(clock.nowSeconds());
    }
    auto scene = std::make_shared<PlayerGuideScene>();
    scene->setName("guide");
    scene->showPage(1);
    scene->dealTouchEvent();
    return scene;
}

std::string PlayerGuideScene::pageFile(int page) { return "guide/guide" + std::to_string(page) + ".png"; }

void PlayerGuideScene::dealTouchEvent() {
    // Both listeners capture a plain this, so they must not be called once the scene is gone.
    auto touches = std::make_shared<TouchListener>();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](const Touch&) {
        advance();
        return true;
    };
    addEventListener(touches);

    auto keys = std::make_shared<KeyListener>();
    keys->onKeyReleased = [this](KeyCode key) {
        if (key != KeyCode::Center) return false;  // Back and the rest do nothing here
        advance();
        return true;
    };
    addEventListener(keys);
}

void PlayerGuideScene::advance() {
    // Touches that land in the same tick as the fifth advance must not build a second hub.
    if (leaving_) return;
    ++counter_;
    setTipsItem();
}

void PlayerGuideScene::setTipsItem() {
    // At counter 4 the fifth picture is up; the next advance makes it 5 and leaves, so showPage()
    // never gets a page 6.
    if (counter_ == kPageCount) {
        leaving_ = true;
        if (globalData) globalData->setIsFirstIn(false);
        if (Director* director = Director::current()) director->replaceScene(MainScene::createScene());
        return;
    }
    showPage(counter_ + 1);
}

void PlayerGuideScene::showPage(int page) {
    // Old and new pictures share kPageTag, so the old one has to go first or two children would
    // answer to the tag.
    removeChildByTag(kPageTag);
    // A missing picture shows nothing for its page; advancing still works.
    auto sprite = Sprite::create(pageFile(page));
    if (Director* director = Director::current()) {
        Size size = director->getVisibleSize();
        sprite->setPosition(director->getVisibleOrigin() + Vec2(size.width / 2, size.height / 2));
    }
    addChild(sprite, 0, kPageTag);
    shownFile_ = pageFile(page);
}

}  // namespace velmora
