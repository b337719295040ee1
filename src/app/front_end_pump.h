#pragma once
#include <functional>

#include "engine/component.h"

namespace citydrive {

/// The front end's hook inside the frame. It lives first in the persistent scene, so its Update runs before
/// every game script's: taps queued between frames are delivered there, and so button listeners run inside a
/// frame (a scene change they ask for waits for the end of it) like every other game code.
class FrontEndPump : public Component {
  public:
    /// Called at every Update; set by the runner.
    std::function<void()> onUpdate;

    void Update() override {
        if (onUpdate) onUpdate();
    }
};

}  // namespace citydrive
