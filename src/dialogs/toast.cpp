#include "dialogs/toast.h"

#include "dialogs/dialog_constants.h"
#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/layer_color.h"

namespace velmora {

namespace {
constexpr uint8_t kBackgroundOpacity = 150;
// The dim box reaches this far left of and below the text's lower-left corner.
constexpr float kBackgroundLeft = 10.0f;
constexpr float kBackgroundBelow = 15.0f;
// Beyond the text's own height the box adds half the font size and this much.
constexpr float kBackgroundExtraHeight = 20.0f;
constexpr const char* kRemoveKey = "toast.remove";
}  // namespace

std::shared_ptr<Toast> Toast::createToast(const std::string& text, float fontSize, float seconds) {
    std::shared_ptr<Toast> toast(new Toast());
    toast->seconds_ = seconds;
    toast->build(text, fontSize);
    return toast;
}

void Toast::build(const std::string& text, float fontSize) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    setPosition(screen.cx(), screen.cy() - kDrop);
    setLocalZOrder(kTopmostZOrder);

    label_ = Label::createWithSystemFont(text, dialog_kit::kSystemFont, fontSize);
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    label_->setPosition(0.0f, 0.0f);
    addChild(label_, 1);

    const Size textSize = label_->getContentSize();
    const Vec2 textLowerLeft(-textSize.width / 2, -textSize.height / 2);
    background_ = LayerColor::create(Color4B(0, 0, 0, kBackgroundOpacity), textSize.width + fontSize,
                                     textSize.height + fontSize / 2 + kBackgroundExtraHeight);
    background_->setPosition(textLowerLeft.x - kBackgroundLeft, textLowerLeft.y - kBackgroundBelow);
    addChild(background_, 0);

    // The timer belongs to the toast and so runs only once it is on a running screen.
    scheduleOnce([this](float) { removeFromParent(); }, seconds_, kRemoveKey);
}

}  // namespace velmora
