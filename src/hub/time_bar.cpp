/*
 * Wraps one label in a scene node: create builds the label and turns on per-frame updates, and
 * each update formats the clock's current second through the same timeText. build has to come
 * before the first update, because update uses label_ without a check.
 */
#include "hub/time_bar.h"

#include <cstdio>

#include "engine/director.h"
#include "engine/label.h"
#include "model/global_data.h"
#include "platform/clock.h"

namespace velmora::hub {
namespace {
constexpr const char* kFont = "fonts/NormalFont.ttf";
}

// Keeps a reference, so the clock must outlive the bar.
TimeBar::TimeBar(const Clock& clock) : clock_(clock) {}

// Dereferences globalData, so the profile must already exist.
std::shared_ptr<TimeBar> TimeBar::create() { return create(globalData->clock()); }

std::shared_ptr<TimeBar> TimeBar::create(const Clock& clock) {
    auto bar = std::make_shared<TimeBar>(clock);
    bar->build();
    bar->scheduleUpdate();
    return bar;
}

std::string TimeBar::timeText(const Clock& clock, int64_t seconds) {
    const LocalTime local = clock.localTime(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", local.hour, local.minute);
    return text;
}

void TimeBar::build() {
    Director* director = Director::current();
    // Without a director a 1920 by 1080 screen stands in; from a zero origin the label's corner
    // then lies at (1900, 1060).
    const Size visible = director ? director->getVisibleSize() : Size(1920, 1080);
    const Vec2 origin = director ? director->getVisibleOrigin() : Vec2();
    label_ = Label::createWithTTF(timeText(clock_, clock_.nowSeconds()), kFont, kFontSize);
    // Its top-right corner on the corner of the screen, less the gaps.
    label_->setAnchorPoint(Vec2(1, 1));
    label_->setPosition(origin.x + visible.width - kEdgeGap, origin.y + visible.height - kEdgeGap);
    addChild(label_);
}

void TimeBar::update(float) { label_->setString(timeText(clock_, clock_.nowSeconds())); }

}  // namespace velmora::hub
