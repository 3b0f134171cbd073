/*
 * Lays out a centred row of tiles over a panel and runs the fades that show and hide it. Tiles and
 * frames are kept in two parallel vectors, so index i in both belongs to the same picture; callers
 * count from 1, the tap handler from 0. The fades act on the two rows as wholes and share one tag,
 * which lets a show cancel a hide and the reverse. buildList has to come before the other methods,
 * which use the nodes it makes.
 */
#include "hub/selection_list.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "hub/hub_constants.h"

namespace velmora::hub {

void SelectionList::buildList(float baseHeight, const std::vector<std::string>& pictures, float tileScale,
                              const char* highlightFrame, TapHandler onTap) {
    highlightFrame_ = highlightFrame;
    Size visible = Director::current() ? Director::current()->getVisibleSize() : Size(1920, 1080);
    Vec2 origin = Director::current() ? Director::current()->getVisibleOrigin() : Vec2();
    const float cx = origin.x + visible.width / 2;

    panel_ = Sprite::createWithSpriteFrameName(kListBackground);
    // Turns the lower edge into a centre: base height 500 and a panel 200 high give 500 - 100 +
    // 100 = 500, with the lower edge at 400.
    const float panelY = baseHeight - kPanelDrop + panel_->getContentSize().height / 2;
    panel_->setPosition(cx, panelY);
    addChild(panel_);

    // The frames sit behind the tiles in a row of their own, so a grey tile does not grey
    // its frame; they fade with the tiles.
    frameRow_ = Node::create();
    addChild(frameRow_, 1);
    menu_ = Menu::create();
    addChild(menu_, 2);
    std::vector<float> widths;
    float total = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(pictures[i]), nullptr,
                                           [onTap, i](MenuItem*) {
                                               if (onTap) onTap(static_cast<int>(i));
                                           });
        item->setScale(tileScale);
        auto frame = Sprite::createWithSpriteFrameName(kNoHighlight);
        frameRow_->addChild(frame);
        frames_.push_back(frame);
        tiles_.push_back(item);
        menu_->addItem(item);
        // The content size does not include the scale, so the drawn width is worked out here.
        widths.push_back(item->getContentSize().width * tileScale);
        total += widths.back();
    }
    // The empty case is split off because size() - 1 is unsigned and would wrap to a huge number.
    total += kTileGap * static_cast<float>(pictures.empty() ? 0 : pictures.size() - 1);
    // Three tiles drawn 80 wide take 240 + 2 * 20 = 280; around cx = 960 the row starts at 820 and
    // the centres fall at 860, 960 and 1060.
    float x = cx - total / 2;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setPosition(x + widths[i] / 2, panelY);
        frames_[i]->setPosition(tiles_[i]->getPosition());
        x += widths[i] + kTileGap;
    }
    setVisible(false);
}

void SelectionList::setSelected(int n) {
    if (n < 1 || n > static_cast<int>(frames_.size())) return;
    // Every frame is rewritten, which keeps at most one highlighted.
    for (size_t i = 0; i < frames_.size(); ++i)
        frames_[i]->setSpriteFrame(static_cast<int>(i) + 1 == n ? highlightFrame_ : std::string(kNoHighlight));
    selected_ = n;
}

bool SelectionList::isTileHighlighted(int n) const {
    if (n < 1 || n > static_cast<int>(frames_.size())) return false;
    return frames_[static_cast<size_t>(n - 1)]->isFrameDisplayed(highlightFrame_);
}

Vec2 SelectionList::tileCentre(int n) const {
    if (n < 1 || n > static_cast<int>(tiles_.size())) return {};
    return tiles_[static_cast<size_t>(n - 1)]->getPosition();
}

void SelectionList::fadeTilesIn() {
    setVisible(true);
    menu_->setEnabled(true);
    for (const std::shared_ptr<Node>& node : {std::static_pointer_cast<Node>(menu_), frameRow_}) {
        // This also drops a pending hide together with its last step, which would otherwise make
        // the list invisible again after it was shown.
        node->stopAllActionsByTag(kListFadeTag);
        node->setOpacity(0);
        auto fade = FadeIn::create(kShowSeconds);
        fade->setTag(kListFadeTag);
        node->runAction(fade);
    }
}

void SelectionList::fadeTilesOut(float seconds, std::function<void()> after) {
    // A list on its way out takes no more taps (the other list may open beneath it).
    menu_->setEnabled(false);
    frameRow_->stopAllActionsByTag(kListFadeTag);
    auto frameFade = FadeOut::create(seconds);
    frameFade->setTag(kListFadeTag);
    frameRow_->runAction(frameFade);
    // A hide already under way is replaced, so its `after` does not run; only the newest one's
    // does.
    menu_->stopAllActionsByTag(kListFadeTag);
    // The list owns the menu that runs this sequence, so a strong pointer in it would make an
    // ownership cycle while the fade lasts.
    std::weak_ptr<Node> weak = shared_from_this();
    auto sequence = Sequence::create({FadeOut::create(seconds), CallFunc::create([weak, after] {
                                          if (auto self = weak.lock()) self->setVisible(false);
                                          if (after) after();
                                      })});
    sequence->setTag(kListFadeTag);
    menu_->runAction(sequence);
}

}  // namespace velmora::hub
