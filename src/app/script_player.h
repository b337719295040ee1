#pragma once
#include <cstddef>
#include <vector>

#include "app/input_script.h"

namespace citydrive {

/// A click, teleport, focus change or dump of a script, with the index of its step for messages.
struct ScriptAction {
    size_t index = 0;  ///< step index in the script, from 0
    ScriptStep step;
};

/// What a script gives one frame.
struct ScriptFrame {
    std::vector<Key> held;              ///< keys the script holds during the frame
    std::vector<Key> repress;           ///< keys to let go and press again first (a press followed by a hold)
    std::vector<ScriptAction> actions;  ///< clicks, teleports, focus changes and dumps acting in this frame
    bool quit = false;                  ///< a quit step: the run ends before this frame
    bool exhausted = false;             ///< every step has run: nothing more comes from the script
};

/// Plays an input script frame by frame (see input_script.h for the timing rules).
class ScriptPlayer {
  public:
    ScriptPlayer(InputScript script, int framesPerSecond);

    /// The script's input for the next frame; call once before each frame.
    ScriptFrame Next();
    /// Frames a step of `seconds` lasts.
    long long FramesFor(double seconds) const;

  private:
    InputScript script_;
    int framesPerSecond_;
    size_t index_ = 0;
    long long framesLeft_ = 0;
    std::vector<Key> held_;
    bool currentIsPress_ = false;
    bool quit_ = false;
};

}  // namespace citydrive
