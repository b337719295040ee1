/*
 * Turns a list of script steps into input, one ScriptFrame for each call of Next. A step that
 * lasts frames sets held_ and framesLeft_, and later calls count these down before another step is
 * read. Steps without a duration are gathered into the frame of the next lasting step, or into one
 * of their own at the end. Once quit_ is set, each later call gives a bare quit frame.
 */
#include "app/script_player.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

ScriptPlayer::ScriptPlayer(InputScript script, int framesPerSecond)
    : script_(std::move(script)), framesPerSecond_(std::max(1, framesPerSecond)) {}

long long ScriptPlayer::FramesFor(double seconds) const {
    // Rounds to the nearest frame: at 60 frames per second 0.5 s gives 30 frames and 0.005 s gives
    // 0.
    return std::llround(seconds * framesPerSecond_);
}

ScriptFrame ScriptPlayer::Next() {
    ScriptFrame frame;
    if (quit_) {
        frame.quit = true;
        return frame;
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        frame.held = held_;
        return frame;
    }

    // The running step has ended: take steps until one lasts frames.
    const bool afterPress = currentIsPress_;
    const std::vector<Key> before = held_;
    bool started = false;
    while (!started && index_ < script_.steps.size()) {
        const size_t at = index_++;
        const ScriptStep& step = script_.steps[at];
        switch (step.kind) {
            case ScriptStep::Kind::Click:
            case ScriptStep::Kind::Teleport:
            case ScriptStep::Kind::Focus:
            case ScriptStep::Kind::Dump:
                frame.actions.push_back({at, step});
                break;
            case ScriptStep::Kind::Quit:
                quit_ = true;
                break;
            case ScriptStep::Kind::Wait:
                // A wait that rounds to no frames is passed over and leaves held_ as it was.
                if (const long long frames = FramesFor(step.seconds); frames > 0) {
                    held_.clear();
                    framesLeft_ = frames;
                    currentIsPress_ = false;
                    started = true;
                }
                break;
            case ScriptStep::Kind::Press:
                held_ = step.keys;
                framesLeft_ = 1;
                currentIsPress_ = true;
                started = true;
                break;
            case ScriptStep::Kind::Hold:
                held_ = step.keys;
                // Even a hold of 0 seconds gets one frame.
                framesLeft_ = std::max(1LL, FramesFor(step.seconds));
                currentIsPress_ = false;
                started = true;
                break;
        }
        if (quit_) break;
    }

    if (!started) {
        held_.clear();
        currentIsPress_ = false;
        // Actions just taken still get their frame; the end comes at the next call.
        if (frame.actions.empty()) {
            frame.quit = quit_;
            frame.exhausted = !quit_;
        }
        return frame;
    }
    // Without this, a key pressed and then held would look like one long hold. Press A followed by
    // hold A and B puts A in repress.
    if (afterPress)
        for (Key k : before)
            if (std::find(held_.begin(), held_.end(), k) != held_.end()) frame.repress.push_back(k);
    // The current frame counts as the step's first, so a 3-frame step leaves 2 for later calls.
    --framesLeft_;
    frame.held = held_;
    return frame;
}

}  // namespace citydrive
