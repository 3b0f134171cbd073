/*
 * Builds the feedback screen and turns keys and taps into one rating, one focused element and a
 * final report to the handler. Keys are read according to focusIndex_, while taps on stars and
 * buttons act directly and leave the focus where it was. Changes of rating go through
 * dealSelectScoreMenu and changes of focus through setFocus, so the stored value and the pictures
 * stay in step. cancel and submit call the handler and do not close the screen themselves.
 */
#include "shop/suggest_layer.h"

#include <algorithm>

#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "shop/shop_settings.h"

namespace velmora {
namespace {

constexpr const char* kBackground = "layer_bg.png";
constexpr const char* kStarBarFocused = "star_bar_fc.png";
constexpr const char* kStarBarPlain = "star_bar_ufc.png";
constexpr const char* kStarLit = "star_fc.png";
constexpr const char* kStarDark = "star_ufc.png";
constexpr const char* kButtonFocused = "button_fc.png";
constexpr const char* kButtonPlain = "button_ufc.png";
constexpr const char* kFont = "fonts/NormalFont.ttf";
constexpr float kTitleSize = 60.0f;
constexpr float kScoreSize = 50.0f;
constexpr float kLineSize = 35.0f;
constexpr float kButtonSize = 45.0f;
constexpr float kStarGap = 10.0f;
constexpr float kRowInset = 40.0f;      // the label's start inside the star row's frame
constexpr float kLabelToStars = 20.0f;
// Heights as shares of the background's height above (+) or below (-) its centre.
constexpr float kTitleY = 0.38f;
// Shares of the height keep the rows in proportion to the picture: on a background 800 high the
// star row sits 112 above the centre and the buttons 272 below it.
constexpr float kStarRowY = 0.14f;
constexpr float kFirstLineY = -0.05f;
constexpr float kSecondLineY = -0.16f;
constexpr float kButtonsY = -0.34f;
constexpr float kButtonsX = 0.22f;  // share of the width left and right of the centre

}  // namespace

std::shared_ptr<SuggestLayer> SuggestLayer::create(Handler handler) {
    std::shared_ptr<SuggestLayer> layer(new SuggestLayer());
    // The handler is in place before build, and build runs once a shared_ptr owns the layer, since
    // it calls shared_from_this.
    layer->callBack = std::move(handler);
    layer->build();
    return layer;
}

void SuggestLayer::build() {
    const Vec2 c = dialog_kit::ScreenArea::current().centre();
    bg_ = addFrame(kBackground, c);
    const Size size = bg_->getContentSize();
    addText("反馈", kFont, kTitleSize, Vec2(c.x, c.y + kTitleY * size.height), kTitleTag);

    starBgFrame_ = Sprite::createWithSpriteFrameName(kStarBarFocused);
    const Size bar = starBgFrame_->getContentSize();
    const float rowY = c.y + kStarRowY * size.height;
    starBgFrame_->setPosition(c.x, rowY);
    addChild(starBgFrame_, 1);
    // The label and the two text lines below share this left edge, so they line up whatever the
    // width of the texts.
    const float innerLeft = c.x - bar.width / 2 + kRowInset;
    auto score = addText("评分:", kFont, kScoreSize, Vec2(innerLeft, rowY), 0);
    score->setAnchorPoint(Vec2(0.0f, 0.5f));

    menu_ = Menu::create();
    addChild(menu_, 3);
    std::weak_ptr<SuggestLayer> weak = std::static_pointer_cast<SuggestLayer>(shared_from_this());
    // The stars start after the measured width of the label, so a longer label or another font
    // moves them along.
    float x = innerLeft + score->getContentSize().width + kLabelToStars;
    for (int k = 1; k <= kMaxRating; ++k) {
        // k is captured by value, so each star keeps its own number after the loop has moved on.
        // The layer is captured weakly and a tap after its end does nothing.
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(kStarLit), nullptr, [weak, k](MenuItem*) {
            if (auto self = weak.lock()) self->dealSelectScoreMenu(k);
        });
        const float w = item->getContentSize().width;
        item->setPosition(x + w / 2, rowY);
        // x is the left edge of the next star while setPosition takes its centre. With stars 60
        // wide, the centres lie 30, 100 and 170 right of the starting x.
        x += w + kStarGap;
        menu_->addItem(item);
        stars_[static_cast<size_t>(k - 1)] = item;
    }

    for (const auto& [text, share] : {std::pair<std::string, float>{"若有意见或建议反馈", kFirstLineY},
                                      std::pair<std::string, float>{std::string("发送至") + kSupportEmail,
                                                                    kSecondLineY}}) {
        auto line = addText(text, kFont, kLineSize, Vec2(innerLeft, c.y + share * size.height), 0);
        line->setAnchorPoint(Vec2(0.0f, 0.5f));
    }

    const float buttonsY = c.y + kButtonsY * size.height;
    // The captured references are used while build runs; the tap handler itself copies just weak
    // and onTap, as it outlives this function.
    auto makeButton = [&](const char* text, float bx, auto onTap) {
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(kButtonPlain), nullptr,
                                           [weak, onTap](MenuItem*) {
                                               if (auto self = weak.lock()) onTap(*self);
                                           });
        item->setPosition(bx, buttonsY);
        menu_->addItem(item);
        // The caption is a child of the layer, not of the button, so it needs an order above the
        // menu's 3 to show over the button picture.
        addText(text, kFont, kButtonSize, Vec2(bx, buttonsY), 0)->setLocalZOrder(4);
        return item;
    };
    cancel_ = makeButton("取  消", c.x - kButtonsX * size.width, [](SuggestLayer& s) { s.cancel(); });
    submit_ = makeButton("提  交", c.x + kButtonsX * size.width, [](SuggestLayer& s) { s.submit(); });

    // Both calls redraw through the stars and the two buttons, so they come after all of these
    // exist; an earlier call would meet null items.
    dealSelectScoreMenu(kMaxRating);
    setFocus(kFocusStars);
    takeKeys([weak](KeyCode key) {
        if (auto self = weak.lock()) self->onKey(key);
    });
    ProcessTouchEvent();
}

void SuggestLayer::onKey(KeyCode key) {
    if (key == KeyCode::Back) {
        cancel();
        return;
    }
    switch (focusIndex_) {
        case kFocusStars:
            // No check at the ends is needed here: the rating is clamped, so Left at 1 stays at 1
            // and Right at 5 stays at 5.
            if (key == KeyCode::Left) dealSelectScoreMenu(scroe - 1);
            else if (key == KeyCode::Right) dealSelectScoreMenu(scroe + 1);
            else if (key == KeyCode::Down || key == KeyCode::Center) setFocus(kFocusSubmit);
            break;
        case kFocusCancel:
            if (key == KeyCode::Up) setFocus(kFocusStars);
            else if (key == KeyCode::Right) setFocus(kFocusSubmit);
            else if (key == KeyCode::Center) cancel();
            break;
        case kFocusSubmit:
            if (key == KeyCode::Up) setFocus(kFocusStars);
            else if (key == KeyCode::Left) setFocus(kFocusCancel);
            else if (key == KeyCode::Center) submit();
            break;
        default: break;
    }
}

void SuggestLayer::dealSelectScoreMenu(int rating) {
    // Clamping comes before drawing, so a rating of 0 becomes 1 and at least one star is lit. A
    // rating of 3 lights stars 1 to 3 and darkens 4 and 5.
    scroe = std::clamp(rating, 1, kMaxRating);
    for (int k = 1; k <= kMaxRating; ++k)
        star(k)->setNormalImage(Sprite::createWithSpriteFrameName(k <= scroe ? kStarLit : kStarDark));
}

void SuggestLayer::setFocus(int focusId) {
    focusIndex_ = focusId;
    resetItem();
}

void SuggestLayer::resetItem() {
    // All three elements are set anew from focusIndex_, so the one that lost the focus goes plain
    // without the old focus being remembered.
    starBgFrame_->setSpriteFrame(focusIndex_ == kFocusStars ? kStarBarFocused : kStarBarPlain);
    cancel_->setNormalImage(Sprite::createWithSpriteFrameName(focusIndex_ == kFocusCancel ? kButtonFocused : kButtonPlain));
    submit_->setNormalImage(Sprite::createWithSpriteFrameName(focusIndex_ == kFocusSubmit ? kButtonFocused : kButtonPlain));
}

void SuggestLayer::cancel() {
    // The handler may remove this screen; keep holds it, and the callBack being run, until the
    // call is over.
    auto keep = shared_from_this();
    if (callBack) callBack(SUGGEST_EVENT_CANCEL, "", 0);
}

void SuggestLayer::submit() {
    auto keep = shared_from_this();
    if (callBack) callBack(SUGGEST_EVENT_SUBMIT, kSuggestText, scroe);
}

bool SuggestLayer::starLit(int k) const {
    // The state is read back from the picture on show and not from the rating. An image that is
    // not a Sprite counts as unlit. k runs from 1 to kMaxRating; star throws std::out_of_range
    // outside that.
    auto sprite = std::dynamic_pointer_cast<Sprite>(star(k)->getNormalImage());
    return sprite && sprite->isFrameDisplayed(kStarLit);
}

bool SuggestLayer::starRowFocused() const { return starBgFrame_->isFrameDisplayed(kStarBarFocused); }

bool SuggestLayer::buttonFocused(int focusId) const {
    // An id other than kFocusCancel is answered for the submit button, kFocusStars included; the
    // star row has starRowFocused.
    auto item = focusId == kFocusCancel ? cancel_ : submit_;
    auto sprite = std::dynamic_pointer_cast<Sprite>(item->getNormalImage());
    return sprite && sprite->isFrameDisplayed(kButtonFocused);
}

Rect SuggestLayer::getBoundSize() const { return DialogLayer::getBoundSize(); }

}  // namespace velmora
