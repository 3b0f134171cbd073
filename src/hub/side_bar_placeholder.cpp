/*
 * Builds a four-entry bar below the screen and slides it in and out through one tagged move. The
 * build records the bar's height, which the hiding slide later uses to find its target. Entry
 * indices run from 0 and are shared by icons, labels and the tap handler. Tapping leaves the
 * highlight alone; setSelected is what repaints it.
 */
#include "hub/side_bar_placeholder.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "hub/hub_constants.h"

namespace velmora::hub {
namespace {

constexpr const char* kEntryTexts[4] = {"设置", "反馈", "关于", "签到"};
constexpr Color4B kHighlightText{246, 221, 126, 255};
constexpr Color4B kPlainText{255, 255, 255, 255};

// The file number is one above the index: entry 3 unselected gives "side_bar_button4.png".
std::string iconFrame(int n, bool selected) {
    return "side_bar_button" + std::to_string(n + 1) + (selected ? "_selected.png" : ".png");
}

}  // namespace

std::shared_ptr<SideBarPlaceholder> SideBarPlaceholder::create(std::function<void(int)> onEntry) {
    auto bar = std::make_shared<SideBarPlaceholder>();
    bar->build(std::move(onEntry));
    return bar;
}

void SideBarPlaceholder::build(std::function<void(int)> onEntry) {
    Size visible = Director::current() ? Director::current()->getVisibleSize() : Size(1920, 1080);
    Vec2 origin = Director::current() ? Director::current()->getVisibleOrigin() : Vec2();
    bg_ = Sprite::createWithSpriteFrameName("side_bar_bg.png");
    height_ = bg_->getContentSize().height;
    setContentSize(bg_->getContentSize());
    // With the anchor on the bottom edge, a y equal to the screen's origin shows the whole bar and
    // one bar height less hides it.
    setAnchorPoint({0.5f, 0.0f});
    bg_->setAnchorPoint({0, 0});
    addChild(bg_);
    auto menu = Menu::create();
    menu->setContentSize(bg_->getContentSize());
    addChild(menu, 1);
    const float w = bg_->getContentSize().width;
    for (int n = 0; n < 4; ++n) {
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(iconFrame(n, false)), nullptr,
                                           [onEntry, n](MenuItem*) {
                                               // Each item holds its own copy of the handler and
                                               // its index; an empty handler makes a tap do
                                               // nothing.
                                               if (onEntry) onEntry(n);
                                           });
        // The icon centres fall at 0.2, 0.4, 0.6 and 0.8 of the width, so a bar 1000 wide puts
        // entry 2 at 600.
        item->setPosition(w * (0.2f + 0.2f * static_cast<float>(n)), height_ * 0.58f);
        menu->addItem(item);
        entries_[static_cast<size_t>(n)] = item;
        auto label = Label::createWithTTF(kEntryTexts[n], kNormalFont, kLabelSize);
        label->setPosition(item->getPositionX(), height_ * 0.16f);
        addChild(label, 2);
        labels_[static_cast<size_t>(n)] = label;
    }
    // Built with its top edge on the screen's bottom edge, just out of view.
    setPosition(origin.x + visible.width / 2, origin.y - height_);
    // Needs all four entries and labels in place, because it repaints every one of them.
    setSelected(0);
}

void SideBarPlaceholder::setSelected(int n) {
    // Indices outside 0 to 3 are ignored and the current highlight stays.
    if (n < 0 || n > 3) return;
    selected_ = n;
    for (int i = 0; i < 4; ++i) {
        // All four icons are set again, not just the two that change, so no earlier selected
        // picture can remain.
        entries_[static_cast<size_t>(i)]->setNormalImage(Sprite::createWithSpriteFrameName(iconFrame(i, i == n)));
        labels_[static_cast<size_t>(i)]->setTextColor(i == n ? kHighlightText : kPlainText);
    }
}

void SideBarPlaceholder::moveTo(float y) {
    // Stops a slide still running, so that a hide right after a show turns the bar round from
    // where it stands. The x is kept; only the height changes.
    stopAllActionsByTag(kMoveTag);
    auto move = MoveTo::create(kMoveSeconds, Vec2(getPositionX(), y));
    move->setTag(kMoveTag);
    runAction(move);
}

void SideBarPlaceholder::showSideBar() {
    Vec2 origin = Director::current() ? Director::current()->getVisibleOrigin() : Vec2();
    moveTo(origin.y);
}

void SideBarPlaceholder::hideSideBar() {
    Vec2 origin = Director::current() ? Director::current()->getVisibleOrigin() : Vec2();
    // With the origin at 0 and a bar 200 high the target is -200, which puts its top edge on the
    // screen's bottom edge.
    moveTo(origin.y - height_);
}

float SideBarPlaceholder::getSideBarWidth() const { return bg_->getContentSize().width; }

Vec2 SideBarPlaceholder::entryCentre(int n) const {
    if (n < 0 || n > 3) return {};
    // The conversion takes in the bar's own position, so a hidden bar gives points below the
    // screen.
    return convertToWorldSpace(entries_[static_cast<size_t>(n)]->getPosition());
}

}  // namespace velmora::hub
