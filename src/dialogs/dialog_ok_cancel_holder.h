#pragma once
// What a screen must offer to hold a confirm box: the box calls one of these on its
// parent and the screen decides what follows (and takes the box down). Kind 1 is the
// sub-weapon purchase, kind 2 the offer of the gold packages.
namespace velmora {

class DialogOkCancelHolder {
public:
    virtual ~DialogOkCancelHolder() = default;
    // Kind 1, "确定": buy the sub-weapon.
    virtual void doThisByDialogOkCancelLayerDoBuy() = 0;
    // Kind 1, "取消" or Back.
    virtual void doThisByDialogOkCancelLayer() = 0;
    // Kind 2, "确定": open the gold packages.
    virtual void doThisByDialogOkCancelLayerDoBuyGold() = 0;
    // Kind 2, "取消" or Back.
    virtual void doThisByDialogOkCancelLayer2() = 0;
};

}  // namespace velmora
