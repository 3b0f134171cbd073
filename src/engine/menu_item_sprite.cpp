/*
 * Builds a menu item from child picture nodes and shows the one that fits its state. The setters
 * go through replaceImage(), which swaps the child when the picture differs and then calls
 * updateImages(). selected() and unselected() call it too, after the base class has stored the new
 * state.
 */
#include "engine/menu_item_sprite.h"

namespace velmora {

namespace {
constexpr Vec2 kCentre{0.5f, 0.5f};
}

MenuItemSprite::MenuItemSprite() { setAnchorPoint(kCentre); }

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected,
                                                       Callback callback) {
    return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected,
                                                       std::shared_ptr<Node> disabled, Callback callback) {
    auto item = std::make_shared<MenuItemSprite>();
    // A null picture leaves its slot empty, since replaceImage() returns when slot and image are
    // equal.
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::replaceImage(std::shared_ptr<Node>& slot, std::shared_ptr<Node> image) {
    if (slot == image) return;
    // The old picture must leave before slot is overwritten, as slot supplies the pointer to
    // remove.
    if (slot) removeChild(slot.get());
    slot = std::move(image);
    if (slot) {
        // Pictures fill the item from its bottom-left corner.
        slot->setAnchorPoint({0.0f, 0.0f});
        slot->setPosition(0.0f, 0.0f);
        addChild(slot);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(std::shared_ptr<Node> image) {
    replaceImage(normalImage_, std::move(image));
    // Only the normal picture sets the item's size, and so its tap area; clearing it keeps the
    // last size.
    if (normalImage_) setContentSize(normalImage_->getContentSize());
}

void MenuItemSprite::setSelectedImage(std::shared_ptr<Node> image) { replaceImage(selectedImage_, std::move(image)); }

void MenuItemSprite::setDisabledImage(std::shared_ptr<Node> image) { replaceImage(disabledImage_, std::move(image)); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::updateImages() {
    // Exactly one picture shows: disabled, else selected, else normal (standing in for a
    // picture the item lacks).
    Node* shown = normalImage_.get();
    // A disabled item without a disabled picture shows the normal one, even if it is still marked
    // selected.
    if (!enabled_ && disabledImage_) {
        shown = disabledImage_.get();
    } else if (enabled_ && selectedImage_ && isSelected()) {
        shown = selectedImage_.get();
    }
    for (Node* n : {normalImage_.get(), selectedImage_.get(), disabledImage_.get()})
        if (n != nullptr) n->setVisible(n == shown);
}

}  // namespace velmora
