/*
 * Turns key, touch and resize events into script steps that share one write path, one text line
 * per step. Recording begins when open() succeeds; before that, and again after finish(), events
 * are dropped silently, so callers need no check of their own.
 */
#include "shell/input_recorder.h"

namespace velmora::shell {

bool InputRecorder::open(const std::string& path, const std::vector<std::string>& header) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    out_ << "# recorded input; replay with --script\n";
    // Header lines go out verbatim, so the caller puts the comment mark on each.
    for (const std::string& line : header) out_ << line << '\n';
    out_.flush();
    return true;
}

void InputRecorder::key(double time, ScriptKey key, bool pressed) {
    ScriptStep s;
    s.time = time;
    s.action = pressed ? ScriptAction::Press : ScriptAction::Release;
    s.key = key;
    write(s);
}

void InputRecorder::touch(double time, ScriptAction phase, double x, double y) {
    ScriptStep s;
    s.time = time;
    s.action = phase;
    s.x = x;
    s.y = y;
    write(s);
}

void InputRecorder::resize(double time, int width, int height) {
    ScriptStep s;
    s.time = time;
    s.action = ScriptAction::Resize;
    s.width = width;
    s.height = height;
    write(s);
}

void InputRecorder::finish(double time) {
    // A repeated call, or a run without a recording, stops here, which keeps the file to one quit
    // step.
    if (!isOpen()) return;
    ScriptStep s;
    s.time = time;
    s.action = ScriptAction::Quit;
    write(s);
    out_.close();
}

void InputRecorder::write(const ScriptStep& step) {
    if (!isOpen()) return;
    out_ << formatScriptStep(step) << '\n';
    out_.flush();
}

}  // namespace velmora::shell
