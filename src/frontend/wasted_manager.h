#pragma once
#include "engine/component.h"

namespace citydrive {

/// The wasted screen: when the player reaches a deadly place, time and sound stop and a restart is
/// offered. The paused state lasts until the restart; the next scene's screen starts with time and sound on.
class WastedManager : public Component {
  public:
    /// The wasted screen of the current scene; set when it starts.
    static inline WastedManager* Instance = nullptr;

    GameObject* wastedPanel = nullptr;  ///< the screen with its restart button; scene data, default none

    void Start() override;

    /// Hides the banner, shows the screen, pauses all sound and stops time.
    void ShowWastedPanel();
    /// Restarts the scene through the loader, hides the screen, and lets time and sound run again.
    void RestartLevel();
};

}  // namespace citydrive
