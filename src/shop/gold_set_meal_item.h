#pragma once
// One gold package card: its background, title, gold picture, the gold and price texts and
// the "点击购买" button; focus swaps the background, the title and the button.
#include <functional>
#include <memory>

#include "engine/node.h"

namespace velmora {

class Sprite;

class GoldSetMealItem : public Node {
public:
    // centre of the card; frameIndex 1 to 3; callback is kept (no caller gives one).
    static std::shared_ptr<GoldSetMealItem> create(Vec2 centre, int frameIndex, int gold, int price,
                                                   std::function<void()> callback, bool focused, bool badge);
    void setFocus(bool focused);
    bool focused() const { return focused_; }
    int frameIndex() const { return frameIndex_; }
    // The card's outline in its parent's space (its background).
    Rect cardBox() const;
    // The card's width, for laying out the row before any card exists.
    static float cardWidth();

private:
    GoldSetMealItem() = default;
    void build(int gold, int price, bool badge);

    int frameIndex_ = 1;
    bool focused_ = false;
    std::function<void()> callback_;
    std::shared_ptr<Sprite> bg;
    std::shared_ptr<Sprite> title;
    std::shared_ptr<Sprite> button;
};

}  // namespace velmora
