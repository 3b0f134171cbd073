/*
 * Walks the step list with a cursor kept between calls, so a step is delivered once. It halts at
 * the first step not yet due: with times 1, 5, 2, advanceTo(3) delivers just the first.
 */
#include "shell/script_player.h"

namespace velmora::shell {

void ScriptPlayer::advanceTo(double gameTime, ScriptSink& sink) {
    while (!quit_ && next_ < steps_.size() && steps_[next_].time <= gameTime) {
        const ScriptStep& step = steps_[next_++];
        switch (step.action) {
            case ScriptAction::Press: sink.scriptKey(step.key, true); break;
            case ScriptAction::Release: sink.scriptKey(step.key, false); break;
            case ScriptAction::TouchDown:
            case ScriptAction::TouchMove:
            case ScriptAction::TouchUp: sink.scriptTouch(step.action, step.x, step.y); break;
            case ScriptAction::Screenshot:
                if (!sink.scriptScreenshot(step.name)) failedShots_.push_back(step.name);
                break;
            case ScriptAction::Resize: sink.scriptResize(step.width, step.height); break;
            case ScriptAction::Quit:
                // Set before the sink is told, so finished() and quitReached() are already true
                // inside scriptQuit().
                quit_ = true;
                sink.scriptQuit();
                break;
        }
    }
}

}  // namespace velmora::shell
