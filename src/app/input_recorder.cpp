/*
 * Gathers frames and actions in one ordered list, which Script folds into steps by counting runs
 * of frames with equal keys.
 */
#include "app/input_recorder.h"

#include <algorithm>

namespace citydrive {

// Script divides by this rate, so it is kept at 1 or more.
InputRecorder::InputRecorder(int framesPerSecond) : framesPerSecond_(std::max(1, framesPerSecond)) {}

void InputRecorder::Action(ScriptStep step) {
    Entry e;
    e.action = std::move(step);
    entries_.push_back(std::move(e));
}

void InputRecorder::Frame(std::vector<Key> held) {
    // Sorted and without repeats, the same keys compare equal in Script whatever order they came
    // in.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    Entry e;
    e.isFrame = true;
    e.held = std::move(held);
    entries_.push_back(std::move(e));
}

InputScript InputRecorder::Script() const {
    InputScript script;
    std::vector<Key> held;
    long long run = 0;
    // Closes the current run: 90 frames at 60 per second become 1.5 s. The next frame's keys
    // matter because a press lets its key go afterwards; a key that stays down must be written as
    // a hold.
    auto flush = [&](const std::vector<Key>& next) {
        if (run == 0) return;
        ScriptStep step;
        const double seconds = static_cast<double>(run) / framesPerSecond_;
        if (held.empty()) {
            step.kind = ScriptStep::Kind::Wait;
            step.seconds = seconds;
        } else if (held.size() == 1 && run == 1 &&
                   std::find(next.begin(), next.end(), held[0]) == next.end()) {
            step.kind = ScriptStep::Kind::Press;
            step.keys = held;
        } else {
            step.kind = ScriptStep::Kind::Hold;
            step.keys = held;
            step.seconds = seconds;
        }
        script.steps.push_back(std::move(step));
        run = 0;
    };

    bool actionPending = false;
    std::vector<ScriptStep> pending;
    for (const Entry& e : entries_) {
        if (!e.isFrame) {
            pending.push_back(e.action);
            actionPending = true;
            continue;
        }
        // An action ends the run even when the keys stay the same, so that it lands before its own
        // frame.
        if (actionPending || e.held != held) {
            flush(e.held);
            for (ScriptStep& a : pending) script.steps.push_back(std::move(a));
            pending.clear();
            actionPending = false;
            held = e.held;
        }
        ++run;
    }
    flush({});
    for (ScriptStep& a : pending) script.steps.push_back(std::move(a));
    ScriptStep quit;
    quit.kind = ScriptStep::Kind::Quit;
    script.steps.push_back(quit);
    return script;
}

}  // namespace citydrive
