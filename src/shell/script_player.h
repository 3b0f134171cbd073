#pragma once
// Plays a script against the running game: each frame the runtime tells the player how far
// the game's time has come, and every step due by then is handed to the sink in file order.
#include <cstddef>
#include <string>
#include <vector>

#include "shell/script.h"

namespace velmora::shell {

// What a script step does to the game; the runtime implements it.
class ScriptSink {
public:
    virtual ~ScriptSink() = default;
    virtual void scriptKey(ScriptKey key, bool pressed) = 0;
    virtual void scriptTouch(ScriptAction phase, double x, double y) = 0;
    // Returns false (and the run fails) when the picture could not be written.
    virtual bool scriptScreenshot(const std::string& name) = 0;
    virtual void scriptQuit() = 0;
    // The frame becomes this many pixels (a window resized by the player, replayed).
    virtual void scriptResize(int width, int height) = 0;
};

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    // Delivers every step whose time is at or before gameTime. Stops after a quit step.
    void advanceTo(double gameTime, ScriptSink& sink);
    bool finished() const { return next_ >= steps_.size() || quit_; }
    bool quitReached() const { return quit_; }
    // Screenshots that could not be saved, by name.
    const std::vector<std::string>& failedShots() const { return failedShots_; }
    // The time of the last step, so a headless run without quit knows when to stop.
    double lastStepTime() const { return steps_.empty() ? 0.0 : steps_.back().time; }

private:
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    bool quit_ = false;
    std::vector<std::string> failedShots_;
};

}  // namespace velmora::shell
