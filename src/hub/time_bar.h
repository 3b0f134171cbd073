#pragma once
// The hub's clock: the local time as "%02d:%02d" (hours, minutes) in the top-right corner,
// 20 points from the top and right edges, rewritten every frame from the profile's clock.
#include <memory>
#include <string>

#include "engine/node.h"

namespace velmora {
class Clock;
class Label;
}  // namespace velmora

namespace velmora::hub {

class TimeBar : public Node {
public:
    static constexpr float kEdgeGap = 20.0f;
    static constexpr float kFontSize = 40.0f;

    // On the process's clock (globalData's).
    static std::shared_ptr<TimeBar> create();
    static std::shared_ptr<TimeBar> create(const Clock& clock);

    void update(float dt) override;
    // "%02d:%02d" of the local time at a moment.
    static std::string timeText(const Clock& clock, int64_t seconds);
    const std::shared_ptr<Label>& label() const { return label_; }

    explicit TimeBar(const Clock& clock);

private:
    void build();

    const Clock& clock_;
    std::shared_ptr<Label> label_;
};

}  // namespace velmora::hub
