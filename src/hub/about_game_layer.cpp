#include "hub/about_game_layer.h"

#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "host/device_utils.h"
#include "host/host_objects.h"

namespace velmora::hub {
namespace {

constexpr const char* kFrame = "dialog_usually_use.png";
constexpr const char* kLogo = "game_logo.png";
constexpr const char* kFont = "fonts/NormalFont.ttf";
constexpr float kLogoScale = 0.6f;
// The logo's centre left of the screen centre, as a share of the frame's width.
constexpr float kLogoLeft = 0.27f;
// The first line 150 above the centre, the next ones 120 apart; all start at the centre
// line, drawn back a little so the longest line keeps clear of the frame's right edge.
constexpr float kFirstLineLift = 150.0f;
constexpr float kLineGap = 120.0f;
constexpr float kLinesStart = -60.0f;

std::string versionName() { return g_device ? g_device->device().aboutName : std::string(); }

}  // namespace

std::shared_ptr<AboutGameLayer> AboutGameLayer::create(std::function<void()> onBack) {
    std::shared_ptr<AboutGameLayer> layer(new AboutGameLayer());
    layer->onBack_ = std::move(onBack);
    layer->build();
    return layer;
}

void AboutGameLayer::build() {
    getDimLayer()->setColor4B(Color4B{0, 0, 0, kBackdropAlpha});
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const Vec2 c = screen.centre();
    const Size frame = addFrame(kFrame, c)->getContentSize();
    auto logo = Sprite::createWithSpriteFrameName(kLogo);
    logo->setScale(kLogoScale);
    logo->setPosition(c.x - kLogoLeft * frame.width, c.y);
    addChild(logo, 1);

    const std::string lines[3] = {kGameName, std::string(kVersionHead) + versionName(), kWish};
    const int tags[3] = {kNameTag, kVersionTag, kWishTag};
    for (int i = 0; i < 3; ++i) {
        auto label = addText(lines[i], kFont, kFontSize, Vec2(c.x + kLinesStart, c.y + kFirstLineLift - kLineGap * i), tags[i]);
        label->setAnchorPoint(Vec2(0.0f, 0.5f));
        label->setTextColor(kTextColor);
    }

    std::weak_ptr<AboutGameLayer> weak = std::static_pointer_cast<AboutGameLayer>(shared_from_this());
    takeKeys([weak](KeyCode key) {
        auto self = weak.lock();
        if (!self || (key != KeyCode::Center && key != KeyCode::Back)) return;
        if (self->onBack_) self->onBack_();
    });
}

}  // namespace velmora::hub
