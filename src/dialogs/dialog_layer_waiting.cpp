// The waiting box: a ring that keeps turning while a request runs. It swallows every
// touch but takes no keys, so the screen below stays fully operable by keys (the
// battle's pause and leave menus open above it).
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"

namespace velmora {

namespace {
constexpr float kRingStartPercent = 10.0f;
constexpr float kWaitingTextSize = 60.0f;
constexpr int kRingZOrder = 1;
}  // namespace

std::shared_ptr<DialogLayer> DialogLayer::createWaitingLayer(const std::string& text) {
    std::shared_ptr<DialogLayer> box(new DialogLayer());
    box->kind_ = Kind::Waiting;
    box->buildWaiting(text);
    return box;
}

void DialogLayer::buildWaiting(const std::string& text) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();

    auto base = Sprite::createWithSpriteFrameName(dialog_kit::kWaitingBase);
    base->setAnchorPoint(Vec2(0.5f, 0.5f));
    base->setPosition(screen.centre());
    addChild(base, 0);

    ring_ = ProgressTimer::create(Sprite::createWithSpriteFrameName(dialog_kit::kWaitingRing));
    ring_->setType(ProgressTimer::Type::Radial);
    ring_->setAnchorPoint(Vec2(0.5f, 0.5f));
    ring_->setPosition(screen.centre());
    ring_->setPercentage(kRingStartPercent);
    addChild(ring_, kRingZOrder);

    const float ringHeight = ring_->getContentSize().height;
    const std::string shown = text.empty() ? std::string(dialog_kit::kWaitingText) : text;
    addText(shown, dialog_kit::kNormalFont, kWaitingTextSize, Vec2(screen.cx(), screen.cy() + ringHeight),
            kMessageTag);

    scheduleUpdate();
    ProcessTouchEvent();
}

}  // namespace velmora
