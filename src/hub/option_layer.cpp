/*
 * Builds the settings box and turns key presses and taps into switch changes. create() makes the
 * layer and then runs build(), which places the frame, labels and switches and takes the keys.
 * Centre and taps both end in dealOptionLayerEvent, which flips music_swich or sound_swich,
 * applies and stores it, and then redraws the switch from that flag. The switch tags double as
 * indexes into the row arrays, so they must stay 0 and 1.
 */
#include "hub/option_layer.h"

#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "sound/music.h"

namespace velmora::hub {
namespace {

constexpr const char* kFrame = "dilog_frame.png";
constexpr const char* kFont = "fonts/NormalFont.ttf";
constexpr const char* kSwitchOn = "button_open.png";
constexpr const char* kSwitchOff = "button_close.png";
constexpr const char* kTitle = "设置";
constexpr const char* kRowTexts[2] = {"背景音乐", "音效"};
// Placement inside the frame: the title below its top edge, the rows' centres as shares of
// the frame's height above the centre, labels and switches as shares of its width.
constexpr float kTitleBelowTop = 70.0f;
// Indexed by switch tag. With a frame 500 high, the music row sits 40 above the centre and the
// sound row 100 below it.
constexpr float kRowLift[2] = {0.08f, -0.2f};
constexpr float kLabelX = -0.22f;
constexpr float kSwitchX = 0.22f;
constexpr int kTextZOrder = 2;

bool flagOf(int switchTag) { return switchTag == MUSIC_BG_MENU ? music_swich : sound_swich; }

}  // namespace

std::shared_ptr<OptionLayer> OptionLayer::create(std::function<void()> onBack) {
    std::shared_ptr<OptionLayer> layer(new OptionLayer());
    layer->onBack_ = std::move(onBack);
    // build() calls shared_from_this(), which needs an owning shared_ptr, so it cannot run in the
    // constructor.
    layer->build();
    return layer;
}

void OptionLayer::build() {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const Vec2 c = screen.centre();
    const Size frame = addFrame(kFrame, c)->getContentSize();
    addText(kTitle, kFont, kFontSize, Vec2(c.x, c.y + frame.height / 2 - kTitleBelowTop), kTitleTag);

    menu_ = Menu::create();
    addChild(menu_, 1, LAYER_MENU);
    // This layer holds the menu, so a strong pointer in an item's callback would form a cycle and
    // keep the layer alive.
    std::weak_ptr<OptionLayer> weak = std::static_pointer_cast<OptionLayer>(shared_from_this());
    for (int tag : {MUSIC_BG_MENU, SOUNT_EFFECT_MENU}) {
        const float y = c.y + kRowLift[tag] * frame.height;
        auto label = Label::createWithTTF(kRowTexts[tag], kFont, kFontSize);
        label->setPosition(c.x + kLabelX * frame.width, y);
        addChild(label, kTextZOrder);
        labels_[tag] = label;
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(kSwitchOff), nullptr,
                                           [weak, tag](MenuItem*) {
                                               if (auto self = weak.lock()) self->dealOptionLayerEvent(tag);
                                           });
        item->setPosition(c.x + kSwitchX * frame.width, y);
        menu_->addItem(item, 0, tag);
        // Each switch is created with the off picture; this puts in the one for its flag. The item
        // must be in the menu already, because it is found there by tag.
        setMenuPicByTag(tag);
    }
    // Colours both labels, so it must follow the loop that fills labels_.
    setFocus(Focus::OPTION_LAYER_MUSIC);
    takeKeys([weak](KeyCode key) {
        if (auto self = weak.lock()) self->onKey(key);
    });
}

void OptionLayer::onKey(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
            setFocus(focus_ == Focus::OPTION_LAYER_MUSIC ? Focus::OPTION_LAYER_SOUND_EFFECTS
                                                         : Focus::OPTION_LAYER_MUSIC);
            break;
        case KeyCode::Center:
            dealOptionLayerEvent(focus_ == Focus::OPTION_LAYER_MUSIC ? MUSIC_BG_MENU : SOUNT_EFFECT_MENU);
            break;
        case KeyCode::Back: {
            // Reset before the handler runs, so a layer that is kept and shown again starts on the
            // music row.
            setFocus(Focus::OPTION_LAYER_MUSIC);
            // The handler usually removes this screen: keep it alive until it returns.
            auto keep = shared_from_this();
            if (onBack_) onBack_();
            break;
        }
        default: break;
    }
}

void OptionLayer::setFocus(Focus focus) {
    focus_ = focus;
    const int focused = focus == Focus::OPTION_LAYER_MUSIC ? MUSIC_BG_MENU : SOUNT_EFFECT_MENU;
    for (int tag : {MUSIC_BG_MENU, SOUNT_EFFECT_MENU})
        labels_[tag]->setTextColor(tag == focused ? kFocusedLabel : kPlainLabel);
}

void OptionLayer::dealOptionLayerEvent(int switchTag) {
    if (switchTag == MUSIC_BG_MENU) {
        // Flipped first, because the playback choice, the stored value and the picture all follow
        // the new flag. Without g_music or globalData that step is skipped and the switch still
        // changes.
        music_swich = !music_swich;
        if (g_music) {
            if (music_swich) g_music->playBgMusic();
            else g_music->stopBgMusic();
        }
        if (globalData) globalData->setMusicSwich(music_swich);
    } else if (switchTag == SOUNT_EFFECT_MENU) {
        // Effects already playing finish; every later one checks sound_swich first.
        sound_swich = !sound_swich;
        if (globalData) globalData->setSoundEffects(sound_swich);
    } else {
        return;
    }
    setMenuPicByTag(switchTag);
}

void OptionLayer::setMenuPicByTag(int switchTag) {
    if (auto item = switchItem(switchTag))
        item->setNormalImage(Sprite::createWithSpriteFrameName(flagOf(switchTag) ? kSwitchOn : kSwitchOff));
}

std::shared_ptr<MenuItemSprite> OptionLayer::switchItem(int switchTag) const {
    if (!menu_) return nullptr;
    return std::dynamic_pointer_cast<MenuItemSprite>(menu_->getChildByTag(switchTag));
}

// Judges by the picture on show, not by the flag; a missing switch or a normal image that is no
// Sprite counts as off.
bool OptionLayer::switchShowsOn(int switchTag) const {
    auto item = switchItem(switchTag);
    auto sprite = item ? std::dynamic_pointer_cast<Sprite>(item->getNormalImage()) : nullptr;
    return sprite && sprite->isFrameDisplayed(kSwitchOn);
}

// The tag is checked first because it indexes labels_.
std::shared_ptr<Label> OptionLayer::rowLabel(int switchTag) const {
    return switchTag == MUSIC_BG_MENU || switchTag == SOUNT_EFFECT_MENU ? labels_[switchTag] : nullptr;
}

}  // namespace velmora::hub
