#pragma once
// One card of the sign-in calendar. Days 1 to 6: the background ("sign_bg_fc.png" today,
// "sign_bg.png" otherwise), the corner label ("sign_today.png" today, "day_%d.png"
// otherwise), the day's gold picture "gold_day_%d.png" with "X %d" under it, and the state
// mark: claimed "signed_bg.png" over the card, missed "unsigned_bg.png", today unclaimed
// "sign_click.png" near the bottom, a later day the text "待签到". Day 7 is the tall card
// ("sign_day7_bg_fc.png" / "sign_day7_bg.png") with the chest "sign_box.png" and
// "惊喜金币宝箱" instead of the gold, and "day7_signed_bg.png" once claimed.
#include <memory>
#include <string>

#include "engine/node.h"

namespace velmora {

class Label;
class Sprite;

class SignDayItem : public Node {
public:
    enum class Mark { Claimed, Missed, ClaimToday, Waiting };

    // day 1 to 7; state SIGN_STATE_*; centre in the parent's space; today 1 to 7.
    static std::shared_ptr<SignDayItem> create(int day, int state, Vec2 centre, int today, int gold);

    int day() const { return day_; }
    Mark mark() const { return mark_; }
    bool isToday() const { return isToday_; }
    const std::string& backgroundFrame() const { return backgroundFrame_; }
    const std::string& cornerFrame() const { return cornerFrame_; }
    // The amount line ("X 800"), or nullptr on day 7.
    const std::shared_ptr<Label>& amountLabel() const { return amount_; }
    const std::shared_ptr<Label>& chestLabel() const { return chestLabel_; }
    const std::shared_ptr<Sprite>& markSprite() const { return markSprite_; }

private:
    void build(int state, Vec2 centre, int today, int gold);

    int day_ = 1;
    Mark mark_ = Mark::Waiting;
    bool isToday_ = false;
    std::string backgroundFrame_;
    std::string cornerFrame_;
    std::shared_ptr<Label> amount_;
    std::shared_ptr<Label> chestLabel_;
    std::shared_ptr<Sprite> markSprite_;
};

}  // namespace velmora
