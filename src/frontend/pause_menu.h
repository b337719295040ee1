#pragma once
#include "engine/component.h"

namespace citydrive {

/// Pauses and resumes the game. The back key toggles it on its release and moves the banner with it, unless
/// another handler has taken that press (the exit window closing, see `exit`); scene controls call PauseGame
/// and UnpauseGame directly and leave the banner alone. The engine's audio is not paused: interface sounds
/// play on, while the world's sounds fall silent with the stopped time.
///
/// The pause holds the time (Time::Hold) rather than setting its scale, so resuming gives back what pausing
/// found: a pause over a screen that had already stopped time (the wasted screen, a mission's finished or
/// failed screen) resumes to that stopped time and the audio as it was, instead of starting time behind the
/// screen. What the game sets during the pause (a reward paid by a video that ended meanwhile) waits under
/// it: the time stays stopped until the pause goes, and then runs as the game set it.
class PauseMenu : public Component {
  public:
    GameObject* PauseScreen = nullptr;  ///< shown while paused; scene data, default none
    GameObject* panelsUI = nullptr;     ///< the HUD, hidden while paused; scene data, default none
    bool isPaused = false;              ///< the game is paused; default false

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Pause screen on, HUD off, time held; the audio pause found is kept for resuming.
    void PauseGame();
    /// Pause screen off, HUD on, the time's hold released and the audio pause that PauseGame found given
    /// back.
    void UnpauseGame();

  private:
    bool audioPausedFound_ = false;
};

}  // namespace citydrive
