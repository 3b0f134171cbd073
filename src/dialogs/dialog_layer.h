#pragma once
// The modal boxes every screen shares: the generic message box with one or two buttons,
// the waiting box and the small reward boxes. Each darkens the whole screen behind it.
//
// A box never decides what happens next: it calls the handler its owner gave it and the
// owner takes it down. Only a box whose needed handler is absent removes itself. Handlers
// are called with the box still alive and on its parent; a handler may remove the box.
// Handlers should hold the box weakly (a handler that owns its box keeps it alive).
//
// The caller places the box on its own screen at the z-order it chooses:
//
//   auto box = DialogLayer::createDialog("真的要退出游戏吗？", DIALOAG_STYLE_OK_CANCEL,
//                                        [this] { quit(); }, [this] { closeBox(); });
//   addChild(box, GAMEUI_ZORDER);   // the box is the screen's child: `this` goes with it
//
// The waiting and retry boxes of a request come from RequestFlow (dialogs/request_flow.h).
#include <functional>
#include <memory>
#include <string>

#include "dialogs/framed_box.h"
#include "engine/layer.h"
#include "platform/key_code.h"

namespace velmora {

class KeyListener;
class Label;
class LayerColor;
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
class TouchListener;

class DialogLayer : public Layer, public FramedBox {
public:
    using Handler = std::function<void()>;

    enum class Kind { Message, Waiting, AutoGold, BoughtGold, BoughtStamina };

    // Focus of the generic box.
    static constexpr int kFocusOk = 0;
    static constexpr int kFocusCancel = 1;

    // The generic box. style is DIALOAG_STYLE_OK_CANCEL or DIALOAG_STYLE_OK (any other value
    // gives the one-button box). An empty title shows "提 示". The message does not wrap:
    // callers break long messages with line feeds.
    static std::shared_ptr<DialogLayer> createDialog(const std::string& message, int style, Handler okEvent,
                                                     Handler cancelEvent, const std::string& title = "");
    // The waiting box; an empty text shows "请稍候...". It takes no keys.
    static std::shared_ptr<DialogLayer> createWaitingLayer(const std::string& text = "");
    // The accrued-gold box with its one "领 取" button. No caller offers doubling: the
    // double handler is kept and never shown.
    static std::shared_ptr<DialogLayer> createGetAutoGoldDialog(int count, Handler doubleEvent, Handler okEvent);
    // "恭喜获取" with the gold bought; the handler is kept and not called.
    static std::shared_ptr<DialogLayer> createBuyGoldSuccess(int count, Handler event);
    // "恭喜获得" with the 20 stamina bought.
    static std::shared_ptr<DialogLayer> createAddPhySuccessDialog();

    // Relabel the generic box's buttons; a box without that label ignores the call.
    void setOkButtonStr(const std::string& text);
    void setCancleButtonStr(const std::string& text);

    // The frame's bounding box in the box's parent's space; empty for the waiting box.
    Rect getBoundSize() const override;
    // From now on the box swallows every touch that starts anywhere on the screen (the
    // buttons above it still take their own taps first).
    void ProcessTouchEvent();

    Kind kind() const { return kind_; }
    int getStyle() const { return style_; }
    int getFocusIndex() const { return focusIndex_; }
    bool swallowsTouches() const { return touchListener_ != nullptr; }
    bool takesKeys() const { return keyListener_ != nullptr; }
    const std::shared_ptr<Sprite>& getDialogBg() const { return dialogBg_; }
    // The full-screen darkening behind the box.
    const std::shared_ptr<LayerColor>& getDimLayer() const { return dim_; }
    // The waiting box's ring (nullptr for other boxes).
    const std::shared_ptr<ProgressTimer>& getWaitingRing() const { return ring_; }
    // The generic box's button with the tag DIALOG_OK_BUTTON / DIALOG_CANCEL_BUTTON.
    std::shared_ptr<MenuItemSprite> getButton(int tag) const;
    // A text of the box by its tag (DIALOG_OK_BUTTON_FONT, ...), or nullptr.
    std::shared_ptr<Label> getLabel(int tag) const;

    // Every frame the waiting ring advances; other boxes do nothing here.
    void update(float dt) override;

    // Tags of the texts the boxes show, for screens and tests that read them.
    static constexpr int kTitleTag = 10;
    static constexpr int kMessageTag = 11;
    static constexpr int kAmountTag = 12;

protected:
    DialogLayer();

    // ---- building blocks for the boxes of this kit and their kin ----
    // The frame picture, centred on `centre`; it becomes the box's frame (getBoundSize).
    std::shared_ptr<Sprite> addFrame(const std::string& frameName, Vec2 centre);
    std::shared_ptr<Label> addText(const std::string& text, const std::string& font, float size, Vec2 position,
                                   int tag);
    // Key releases go to onKey; every press and release is consumed, so nothing below
    // the box hears a key while it shows.
    void takeKeys(std::function<void(KeyCode)> onKey);
    // Calls the handler with the box kept alive, or removes the box when there is none.
    void callOrRemove(const Handler& handler);

private:
    void buildMessage(const std::string& message, int style, const std::string& title);
    void buildWaiting(const std::string& text);
    void buildAutoGold(int count);
    void buildBoughtGold(int count);
    void buildBoughtStamina();
    std::shared_ptr<MenuItemSprite> addButton(int tag, Vec2 position, bool focused, Handler onTap);
    void onMessageKey(KeyCode key);
    void onAutoGoldKey(KeyCode key);
    void setFocus(int index);
    void activateFocused();
    bool twoButtons() const;

    Kind kind_ = Kind::Message;
    int style_ = 0;
    int focusIndex_ = kFocusOk;
    Handler okEvent_;
    Handler cancelEvent_;
    Handler doubleEvent_;
    std::shared_ptr<LayerColor> dim_;
    std::shared_ptr<Sprite> dialogBg_;
    std::shared_ptr<Menu> menu_;
    std::shared_ptr<ProgressTimer> ring_;
    std::shared_ptr<KeyListener> keyListener_;
    std::shared_ptr<TouchListener> touchListener_;
};

}  // namespace velmora
