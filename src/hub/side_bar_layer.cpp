/*
 * Builds a bar of four icon-and-label entries and slides it between a place on the screen's bottom
 * edge and one just below it. Icons, labels and the handler's argument share one index from 0,
 * which also picks the texts. A tap only reports its index; the highlight changes through
 * setSelected alone. Both slides go through moveTo, so one replaces the other.
 */
#include "hub/side_bar_layer.h"

#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

namespace velmora::hub {
namespace {

constexpr const char* kBackground = "side_bar_bg.png";
constexpr const char* kFont = "fonts/NormalFont.ttf";
constexpr const char* kEntryTexts[SideBarLayer::kEntries] = {"设置", "反馈", "关于", "签到"};
// Entry centres as shares of the bar: evenly spread, icons above their labels.
constexpr float kFirstEntryX = 0.2f;
constexpr float kEntryStepX = 0.2f;
constexpr float kIconY = 0.58f;
constexpr float kLabelY = 0.16f;

// Entries count from 0 but picture names from 1: entry 0 selected gives
// "side_bar_button1_selected.png".
std::string iconFrame(int n, bool selected) {
    return "side_bar_button" + std::to_string(n + 1) + (selected ? "_selected.png" : ".png");
}

// Without a director the screen is taken as 1920 by 1080 with its origin at zero, so the bar can
// still be built.
Vec2 visibleOrigin() { return Director::current() ? Director::current()->getVisibleOrigin() : Vec2(); }
Size visibleSize() { return Director::current() ? Director::current()->getVisibleSize() : Size(1920, 1080); }

}  // namespace

std::shared_ptr<SideBarLayer> SideBarLayer::create(std::function<void(int)> onEntry) {
    auto bar = std::make_shared<SideBarLayer>();
    bar->build(std::move(onEntry));
    return bar;
}

void SideBarLayer::build(std::function<void(int)> onEntry) {
    bg_ = Sprite::createWithSpriteFrameName(kBackground);
    const Size size = bg_->getContentSize();
    // Kept because hiddenY depends on it; it must be set before the bar is first positioned below.
    height_ = size.height;
    setContentSize(size);
    // Anchored at the middle of its bottom edge, so the bar's y is that edge's height, as shownY
    // and hiddenY assume.
    setAnchorPoint({0.5f, 0.0f});
    bg_->setAnchorPoint({0, 0});
    addChild(bg_);
    menu_ = Menu::create();
    menu_->setContentSize(size);
    addChild(menu_, 1);
    for (int n = 0; n < kEntries; ++n) {
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(iconFrame(n, false)), nullptr,
                                           [onEntry, n](MenuItem*) {
                                               if (onEntry) onEntry(n);
                                           });
        // Shares 0.2, 0.4, 0.6 and 0.8 of the width: a bar 1000 wide has its centres at 200, 400,
        // 600 and 800.
        const float x = size.width * (kFirstEntryX + kEntryStepX * static_cast<float>(n));
        item->setPosition(x, height_ * kIconY);
        menu_->addItem(item, 0, n);
        entries_[static_cast<size_t>(n)] = item;
        auto label = Label::createWithTTF(kEntryTexts[n], kFont, kLabelSize);
        label->setPosition(x, height_ * kLabelY);
        addChild(label, 2);
        labels_[static_cast<size_t>(n)] = label;
    }
    // Built with its top edge on the screen's bottom edge, just out of view.
    setPosition(visibleOrigin().x + visibleSize().width / 2, hiddenY());
    // Comes last, since it writes to every icon and label made in the loop.
    setSelected(0);
}

void SideBarLayer::setSelected(int n) {
    // An index outside 0 to 3 leaves the old highlight in place.
    if (n < 0 || n >= kEntries) return;
    selected_ = n;
    for (int i = 0; i < kEntries; ++i) {
        const bool on = i == n;
        entries_[static_cast<size_t>(i)]->setNormalImage(Sprite::createWithSpriteFrameName(iconFrame(i, on)));
        labels_[static_cast<size_t>(i)]->setTextColor(on ? kSelectedLabel : kPlainLabel);
    }
}

bool SideBarLayer::showsSelectedIcon(int n) const {
    // An index out of range throws here, through entry's at(); an image that is not a sprite gives
    // false.
    auto sprite = std::dynamic_pointer_cast<Sprite>(entry(n)->getNormalImage());
    return sprite && sprite->isFrameDisplayed(iconFrame(n, true));
}

float SideBarLayer::shownY() const { return visibleOrigin().y; }
float SideBarLayer::hiddenY() const { return visibleOrigin().y - height_; }

void SideBarLayer::moveTo(float y) {
    // Two moves at once would pull the bar to different heights. The new one starts from wherever
    // the bar is and still takes the full 0.5 s.
    stopAllActionsByTag(kMoveTag);
    auto move = MoveTo::create(kMoveSeconds, Vec2(getPositionX(), y));
    move->setTag(kMoveTag);
    runAction(move);
}

void SideBarLayer::showSideBar() { moveTo(shownY()); }
void SideBarLayer::hideSideBar() { moveTo(hiddenY()); }

float SideBarLayer::getSideBarWidth() const { return bg_->getContentSize().width; }

Vec2 SideBarLayer::entryCentre(int n) const {
    if (n < 0 || n >= kEntries) return {};
    // Worked out from the bar's present place, so the result changes while it slides.
    return menu_->convertToWorldSpace(entries_[static_cast<size_t>(n)]->getPosition());
}

}  // namespace velmora::hub
