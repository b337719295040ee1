#pragma once
#include <vector>

#include "app/input_script.h"

namespace citydrive {

/// Writes down the input a session fed the engine, frame by frame, and turns it into a script that replays
/// it frame for frame (see input_script.h): runs of frames with the same held keys become waits, presses and
/// holds; clicks, teleports and focus changes sit before the frame in which they acted.
class InputRecorder {
  public:
    explicit InputRecorder(int framesPerSecond);

    /// A click, teleport or focus change that acts in the coming frame.
    void Action(ScriptStep step);
    /// The keys held during the coming frame.
    void Frame(std::vector<Key> held);
    /// The session so far as a script, ending with a quit step.
    InputScript Script() const;

  private:
    struct Entry {
        bool isFrame = false;
        std::vector<Key> held;  ///< sorted
        ScriptStep action;
    };
    int framesPerSecond_;
    std::vector<Entry> entries_;
};

}  // namespace citydrive
