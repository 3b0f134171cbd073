#pragma once
// Holds menu items and makes them tappable: a touch that goes down on an enabled,
// visible item is claimed and swallowed, the item shows selected while the finger stays
// on it, and lifting the finger on it activates it. Keys are left to the screen (focus is
// the screen's own state).
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/menu_item.h"
#include "engine/node.h"

namespace velmora {

class TouchListener;

class Menu : public Node {
public:
    Menu();
    // At (0,0), the size of the visible area, anchored at its bottom-left corner: items
    // are placed in screen points.
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> create(std::initializer_list<std::shared_ptr<MenuItem>> items);
    static std::shared_ptr<Menu> createWithArray(const std::vector<std::shared_ptr<MenuItem>>& items);

    void addItem(std::shared_ptr<MenuItem> item, int localZOrder = 0, int tag = kInvalidTag);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Lays the items out in a row / a column, spaced by padding, around the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    void onEnter() override;

private:
    std::shared_ptr<MenuItem> itemAt(Vec2 worldPoint) const;
    std::shared_ptr<TouchListener> listener_;
    bool enabled_ = true;
    std::weak_ptr<MenuItem> selectedItem_;
    int trackedTouch_ = -1;
};

}  // namespace velmora
