#pragma once
// Fixed ticks with an accumulator: real time goes in, whole ticks of 1/60 s come out, at
// most kMaxCatchUpTicks per frame so a stall never turns into a burst (the rest is
// dropped). In fixed-dt mode every frame is exactly one tick of the given length, however
// long it really took, so a scripted headless run is the same run every time.
#include <functional>

namespace velmora {

class FrameLoop {
public:
    static constexpr double kTickSeconds = 1.0 / 60.0;
    static constexpr int kMaxCatchUpTicks = 4;

    // tick(dt) runs one step of the game.
    explicit FrameLoop(std::function<void(double)> tick);

    // Fixed-dt mode (seconds per frame); 0 returns to real time.
    void setFixedDt(double seconds) { fixedDt_ = seconds; }
    double fixedDt() const { return fixedDt_; }

    // One presented frame: feeds the real seconds since the last frame and runs the ticks
    // that are due. Returns how many ran. The caller draws once afterwards.
    int frame(double realElapsedSeconds);
    // Game seconds run so far.
    double gameTime() const { return gameTime_; }
    // Real time dropped by the catch-up cap.
    double droppedSeconds() const { return dropped_; }
    long long ticks() const { return ticks_; }

private:
    std::function<void(double)> tick_;
    double fixedDt_ = 0.0;
    double accumulator_ = 0.0;
    double gameTime_ = 0.0;
    double dropped_ = 0.0;
    long long ticks_ = 0;
};

}  // namespace velmora
