/*
 * Shows the leave-or-stay question and turns taps and key releases into one of two callbacks.
 * create() stores the callbacks and builds the frame, texts and menu; after that the arrows only
 * move the focus, while Centre, Back and taps all end in choose(). The focus is kept in focus_ and
 * painted by setFocus(), which swaps the pictures of the two menu items found by tag.
 */
#include "hub/main_exit_layer.h"

#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "host/data_point.h"
#include "model/global_data.h"
#include "platform/log.h"
#include "scenes/scene_flow.h"

namespace velmora::hub {
namespace {

constexpr const char* kFrame = "dialog_usually_exit.png";
constexpr const char* kFont = "fonts/NormalFont.ttf";
constexpr const char* kChoiceFocused = "font_bg_selected.png";
constexpr const char* kChoicePlain = "font_bg_unselected.png";
constexpr float kQuestionLift = 200.0f;
constexpr float kKeepLift = 50.0f;
constexpr float kExitDrop = 150.0f;
constexpr int kKeepTag = 0;
constexpr int kExitTag = 1;
// Analytics: the player confirmed leaving the game.
constexpr int kAnalyticsExitConfirmed = 2;

// The two tags also serve as offsets from kMessageTag for the choices' texts.
int tagOf(MainExitLayer::Focus which) {
    return which == MainExitLayer::Focus::MAIN_EXIT_LAYER_KEEP_PLAYING ? kKeepTag : kExitTag;
}

}  // namespace

std::shared_ptr<MainExitLayer> MainExitLayer::create(std::function<void()> onStay, std::function<void()> onLeave) {
    // The private constructor rules out make_shared; build() runs only once a shared_ptr owns the
    // layer, because it calls shared_from_this().
    std::shared_ptr<MainExitLayer> layer(new MainExitLayer());
    layer->onStay_ = std::move(onStay);
    layer->onLeave_ = std::move(onLeave);
    layer->build();
    return layer;
}

void MainExitLayer::leaveGame() {
    DataPoint().uploadAnalysisOnePara(kAnalyticsExitConfirmed);
    // Saved before the end of the application is asked for; with no profile the save is skipped
    // and the game still ends.
    if (globalData) globalData->savePlayerData();
    log::info("MainExitLayer: the player leaves the game");
    endApplication();
}

void MainExitLayer::build() {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const Vec2 c = screen.centre();
    addFrame(kFrame, c);
    auto question = addText(kQuestion, kFont, kQuestionSize, Vec2(c.x, c.y + kQuestionLift), kTitleTag);
    question->setTextColor(kQuestionColor);

    menu_ = Menu::create();
    addChild(menu_, 1);
    // The layer owns the menu whose items hold these callbacks, so a strong pointer here would
    // form a cycle that keeps the layer alive for good.
    std::weak_ptr<MainExitLayer> weak = std::static_pointer_cast<MainExitLayer>(shared_from_this());
    const struct {
        Focus which;
        const char* text;
        float y;
    } choices[2] = {{Focus::MAIN_EXIT_LAYER_KEEP_PLAYING, kKeepPlaying, c.y + kKeepLift},
                    {Focus::MAIN_EXIT_LAYER_EXIT_GAME, kExitGame, c.y - kExitDrop}};
    for (const auto& one : choices) {
        const Focus which = one.which;
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(kChoicePlain), nullptr,
                                           [weak, which](MenuItem*) {
                                               if (auto self = weak.lock()) self->choose(which);
                                           });
        item->setPosition(c.x, one.y);
        menu_->addItem(item, 0, tagOf(which));
        addText(one.text, kFont, kChoiceSize, Vec2(c.x, one.y), kMessageTag + tagOf(which));
    }
    // Needs the menu items in place, since it finds and paints them by tag.
    setFocus(Focus::MAIN_EXIT_LAYER_KEEP_PLAYING);
    takeKeys([weak](KeyCode key) {
        if (auto self = weak.lock()) self->onKey(key);
    });
}

void MainExitLayer::onKey(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
            // With two choices, every arrow is the same toggle.
            setFocus(focus_ == Focus::MAIN_EXIT_LAYER_KEEP_PLAYING ? Focus::MAIN_EXIT_LAYER_EXIT_GAME
                                                                 : Focus::MAIN_EXIT_LAYER_KEEP_PLAYING);
            break;
        case KeyCode::Center: choose(focus_); break;
        case KeyCode::Back:
            // The focus moves before the handler runs, as onStay may take the screen down.
            setFocus(Focus::MAIN_EXIT_LAYER_KEEP_PLAYING);
            choose(Focus::MAIN_EXIT_LAYER_KEEP_PLAYING);
            break;
        default: break;
    }
}

void MainExitLayer::choose(Focus which) {
    // The handler usually removes this screen: keep it alive until it returns.
    auto keep = shared_from_this();
    // A reference into this object, so it too depends on keep while the handler runs.
    const auto& handler = which == Focus::MAIN_EXIT_LAYER_KEEP_PLAYING ? onStay_ : onLeave_;
    if (handler) handler();
}

void MainExitLayer::setFocus(Focus focus) {
    focus_ = focus;
    // Both items are repainted, so the one losing the focus goes back to the plain picture.
    for (Focus which : {Focus::MAIN_EXIT_LAYER_KEEP_PLAYING, Focus::MAIN_EXIT_LAYER_EXIT_GAME}) {
        if (auto item = choice(which))
            item->setNormalImage(Sprite::createWithSpriteFrameName(which == focus ? kChoiceFocused : kChoicePlain));
    }
}

std::shared_ptr<MenuItemSprite> MainExitLayer::choice(Focus which) const {
    return menu_ ? std::dynamic_pointer_cast<MenuItemSprite>(menu_->getChildByTag(tagOf(which))) : nullptr;
}

// Reads the picture on show rather than focus_, and answers false when the item or its sprite is
// missing.
bool MainExitLayer::showsFocused(Focus which) const {
    auto item = choice(which);
    auto sprite = item ? std::dynamic_pointer_cast<Sprite>(item->getNormalImage()) : nullptr;
    return sprite && sprite->isFrameDisplayed(kChoiceFocused);
}

}  // namespace velmora::hub
