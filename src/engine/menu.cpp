/*
 * Turns touches into selection and activation of menu items. A touch that begins on a usable item
 * becomes the one tracked touch; moves shift the highlight to the item under the finger, and the
 * end activates the item still highlighted. itemAt() does the hit test for the begin and move
 * handlers. The handlers share trackedTouch_, where -1 means no touch, and the weak selectedItem_.
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "engine/event_listener.h"

namespace velmora {

Menu::Menu() {
    Director* director = Director::current();
    setContentSize(director != nullptr ? director->getVisibleSize() : DesignResolution::kDesignSize);
}

std::shared_ptr<Menu> Menu::create() { return std::make_shared<Menu>(); }

std::shared_ptr<Menu> Menu::create(std::initializer_list<std::shared_ptr<MenuItem>> items) {
    return createWithArray(std::vector<std::shared_ptr<MenuItem>>(items));
}

std::shared_ptr<Menu> Menu::createWithArray(const std::vector<std::shared_ptr<MenuItem>>& items) {
    auto menu = create();
    for (const auto& item : items) menu->addItem(item);
    return menu;
}

void Menu::addItem(std::shared_ptr<MenuItem> item, int localZOrder, int tag) {
    if (item) addChild(std::move(item), localZOrder, tag);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at -padding cancels the padding added after the last item. Widths 100 and 60 with
    // padding 20 total 180, so the positions are -40 and 60. The placing assumes items anchored at
    // their centre.
    float width = -padding;
    for (const auto& child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (const auto& child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (const auto& child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    // y runs downwards from the top edge, so the first child is the highest.
    float y = height / 2.0f;
    for (const auto& child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

std::shared_ptr<MenuItem> Menu::itemAt(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    // Topmost first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto item = std::dynamic_pointer_cast<MenuItem>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    // Entering again keeps the first listener, so the handlers are not registered twice.
    if (listener_) return;
    listener_ = std::make_shared<TouchListener>();
    listener_->setSwallowTouches(true);
    // The listener lives as long as the menu and is dropped with it; the menu outlives
    // every call into these handlers (the dispatcher holds it while calling).
    listener_->onTouchBegan = [this](const Touch& touch) {
        // While one touch is tracked, a second finger is refused.
        if (!enabled_ || trackedTouch_ >= 0) return false;
        auto item = itemAt(touch.getLocation());
        if (!item) return false;
        trackedTouch_ = touch.id;
        selectedItem_ = item;
        item->selected();
        return true;
    };
    listener_->onTouchMoved = [this](const Touch& touch) {
        if (touch.id != trackedTouch_) return;
        auto now = itemAt(touch.getLocation());
        auto before = selectedItem_.lock();
        if (now == before) return;
        if (before) before->unselected();
        // Empty while the finger is off the usable items; sliding onto another item selects that
        // one instead.
        selectedItem_ = now;
        if (now) now->selected();
    };
    listener_->onTouchEnded = [this](const Touch& touch) {
        if (touch.id != trackedTouch_) return;
        // State is cleared before item code runs, so a callback that changes the menu finds no
        // touch in progress.
        trackedTouch_ = -1;
        auto item = selectedItem_.lock();
        selectedItem_.reset();
        if (!item) return;
        item->unselected();
        // An item taken out of the menu during the touch is not activated.
        if (enabled_ && item->getParent() == this) item->activate();
    };
    listener_->onTouchCancelled = [this](const Touch& touch) {
        if (touch.id != trackedTouch_) return;
        trackedTouch_ = -1;
        if (auto item = selectedItem_.lock()) item->unselected();
        selectedItem_.reset();
    };
    addEventListener(listener_);
}

}  // namespace velmora
