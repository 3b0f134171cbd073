#pragma once
// The box that follows a successful sign-in claim: over a dark screen, the panel
// "arms_bg.png" with "恭喜获取", the picture "golds.png", "X %d" with the gold and the button
// "bt_ok_fc.png". Back, Centre and a tap on the button call the callback with
// SIGN_SUCCESS_DIALOG_OK; the opener takes the box down.
#include <functional>
#include <memory>

#include "dialogs/dialog_layer.h"

namespace velmora {

inline constexpr int SIGN_SUCCESS_DIALOG_OK = 1;

class SignSuccessDialog : public DialogLayer {
public:
    static constexpr const char* kTitle = "恭喜获取";

    static std::shared_ptr<SignSuccessDialog> create(int gold, std::function<void(int)> callback);

    const std::shared_ptr<MenuItemSprite>& okButton() const { return ok_; }

private:
    SignSuccessDialog() = default;
    void build(int gold);
    void answer();

    std::function<void(int)> callback_;
    std::shared_ptr<MenuItemSprite> ok_;
};

}  // namespace velmora
