/*
 * Ties up to three child pictures to the item's enabled and selected state. Changing a picture or
 * the state ends in updateImages(), so visibility follows both.
 */
#pragma once
// A menu item drawn by sprites: normal, selected (finger down) and disabled pictures.
#include "engine/menu_item.h"
#include "engine/sprite.h"

namespace velmora {

class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite();
    // selected and disabled may be nullptr (the normal picture is shown instead).
    static std::shared_ptr<MenuItemSprite> create(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected,
                                                  Callback callback);
    static std::shared_ptr<MenuItemSprite> create(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected,
                                                  std::shared_ptr<Node> disabled, Callback callback);

    void setNormalImage(std::shared_ptr<Node> image);
    void setSelectedImage(std::shared_ptr<Node> image);
    void setDisabledImage(std::shared_ptr<Node> image);
    const std::shared_ptr<Node>& getNormalImage() const { return normalImage_; }
    const std::shared_ptr<Node>& getSelectedImage() const { return selectedImage_; }
    const std::shared_ptr<Node>& getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;

protected:
    // setEnabled() calls this only on a real change, after enabled_ holds the new value.
    void enabledChanged() override { updateImages(); }

private:
    // slot is one of the three members below, passed by reference so the new picture is stored in
    // it.
    void replaceImage(std::shared_ptr<Node>& slot, std::shared_ptr<Node> image);
    void updateImages();
    // Empty when the item lacks that picture; otherwise the slot shares ownership with the child
    // list.
    std::shared_ptr<Node> normalImage_;
    std::shared_ptr<Node> selectedImage_;
    std::shared_ptr<Node> disabledImage_;
};

}  // namespace velmora
