#pragma once
// The pause test every battle object runs at the top of its update. While the battle is
// held, an object stands still unless one single frame reports more than kLongestHeldStep.
// The craft gathers held time across frames (a hold of more than ten seconds lets one
// update through); aliens, bullets and items restart their gathering on every held update,
// so for them only a single long frame gets through.

namespace velmora::battle {

class HoldGate {
public:
    enum class Mode { Gather, Restart };
    // A frame (or, for the craft, a run of held frames) longer than this runs even while held.
    static constexpr double kLongestHeldStep = 10.0;

    explicit HoldGate(Mode mode) : mode_(mode) {}

    // Adds the frame's time; true when the object's update goes on this frame.
    bool pass(double dt, bool held) {
        timer_ += dt;
        if (held && timer_ <= kLongestHeldStep) {
            if (mode_ == Mode::Restart) timer_ = 0;
            return false;
        }
        timer_ = 0;
        return true;
    }

    double gathered() const { return timer_; }

private:
    Mode mode_;
    double timer_ = 0;
};

}  // namespace velmora::battle
