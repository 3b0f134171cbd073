#pragma once
// Writes the player's input as a script while the game runs (--record FILE), so a played
// session can be replayed with --script. Each line is flushed as it is written: a run that
// ends abruptly still leaves every step that happened.
#include <fstream>
#include <string>
#include <vector>

#include "shell/script.h"

namespace velmora::shell {

class InputRecorder {
public:
    // False when the file cannot be created. The header lines (comments) come first.
    bool open(const std::string& path, const std::vector<std::string>& header = {});
    bool isOpen() const { return out_.is_open(); }
    void key(double time, ScriptKey key, bool pressed);
    void touch(double time, ScriptAction phase, double x, double y);
    void resize(double time, int width, int height);
    // Closes the recording with a quit step at the time the run ended.
    void finish(double time);

private:
    void write(const ScriptStep& step);

    std::ofstream out_;
};

}  // namespace velmora::shell
