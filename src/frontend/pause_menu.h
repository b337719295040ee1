#pragma once
#include "engine/component.h"

namespace citydrive {

/// Pauses and resumes the game. The back key toggles it on its release and moves the banner with it, unless
/// another handler has taken that press (the exit window closing, see `exit`); scene controls call PauseGame
/// and UnpauseGame directly and leave the banner alone. Audio keeps playing while paused.
///
/// Resuming gives back what pausing found: a pause over a screen that had already stopped time (the wasted
/// screen, a mission's finished or failed screen) resumes to that stopped time and the audio as it was,
/// instead of starting time behind the screen. If the game set the time scale itself during the pause (a
/// reward paid by a video that ended meanwhile), resuming leaves it as the game set it.
class PauseMenu : public Component {
  public:
    GameObject* PauseScreen = nullptr;  ///< shown while paused; scene data, default none
    GameObject* panelsUI = nullptr;     ///< the HUD, hidden while paused; scene data, default none
    bool isPaused = false;              ///< the game is paused; default false

    void Start() override;
    void Update() override;

    /// Pause screen on, HUD off, time stopped; the time scale and audio pause found are kept for resuming.
    void PauseGame();
    /// Pause screen off, HUD on, the time scale and audio pause that PauseGame found given back.
    void UnpauseGame();

  private:
    float timeScaleFound_ = 1.0f;
    bool audioPausedFound_ = false;
};

}  // namespace citydrive
