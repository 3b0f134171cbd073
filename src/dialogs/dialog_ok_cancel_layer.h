#pragma once
// The two-choice confirm box: "确定" above "取消", driven by the D-pad alone. It hands the
// choice to the handlers the opening screen gave it and never takes itself down; the
// screen removes it. Its buttons take no taps and touches pass through it to the screen
// below. A handler runs only while the box is on a screen (an orphaned box is inert).
//
//   addChild(DialogOkCancelLayer::createDialog("装备购买", "购买此装备需要500金币",
//                                              DialogOkCancelLayer::kKindBuy,
//                                              [this] { buyWeapon(); }, [this] { closeConfirm(); }),
//            DIALOG_ZORDER);
#include <functional>
#include <memory>
#include <string>

#include "engine/layer.h"
#include "platform/key_code.h"

namespace velmora {

class KeyListener;
class Label;
class LayerColor;
class Sprite;

class DialogOkCancelLayer : public Layer {
public:
    // Kind 1: buying a sub-weapon; kind 2: the offer of the gold packages.
    static constexpr int kKindBuy = 1;
    static constexpr int kKindBuyGold = 2;

    enum class Focus { Ok, Cancel };
    using Handler = std::function<void()>;

    // kind is kKindBuy or kKindBuyGold (any other value acts as kKindBuy); it names what is
    // confirmed. onOk runs on "确定", onCancel on "取消" and Back; either may remove the box.
    static std::shared_ptr<DialogOkCancelLayer> createDialog(const std::string& title, const std::string& message,
                                                             int kind, Handler onOk, Handler onCancel);

    int getKind() const { return kind_; }
    Focus getFocus() const { return focus_; }
    const std::shared_ptr<Sprite>& getDialogBg() const { return dialogBg_; }
    // The full-screen darkening behind the box.
    const std::shared_ptr<LayerColor>& getDimLayer() const { return dim_; }
    const std::shared_ptr<Sprite>& getOkButton() const { return okButton_; }
    const std::shared_ptr<Sprite>& getCancelButton() const { return cancelButton_; }

    static constexpr int kTitleTag = 10;
    static constexpr int kMessageTag = 11;
    static constexpr int kOkLabelTag = 12;
    static constexpr int kCancelLabelTag = 13;

private:
    DialogOkCancelLayer();
    void build(const std::string& title, const std::string& message);
    std::shared_ptr<Sprite> addButton(const char* text, float y, int labelTag);
    std::shared_ptr<Label> addText(const std::string& text, float size, float y, int tag);
    void onKey(KeyCode key);
    void setFocus(Focus focus);
    void confirm();
    void cancel();
    void run(const Handler& handler, const char* which);

    Handler onOk_;
    Handler onCancel_;
    int kind_ = kKindBuy;
    Focus focus_ = Focus::Ok;
    std::shared_ptr<LayerColor> dim_;
    std::shared_ptr<Sprite> dialogBg_;
    std::shared_ptr<Sprite> okButton_;
    std::shared_ptr<Sprite> cancelButton_;
    std::shared_ptr<KeyListener> keyListener_;
};

}  // namespace velmora
