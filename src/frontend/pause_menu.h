#pragma once
#include "engine/component.h"

namespace citydrive {

/// Pauses and resumes the game. The back key toggles it and moves the banner with it; scene controls call
/// PauseGame and UnpauseGame directly and leave the banner alone. The engine's audio is not paused: interface
/// sounds play on, while the world's sounds fall silent with the stopped time.
class PauseMenu : public Component {
  public:
    GameObject* PauseScreen = nullptr;  ///< shown while paused; scene data, default none
    GameObject* panelsUI = nullptr;     ///< the HUD, hidden while paused; scene data, default none
    bool isPaused = false;              ///< the game is paused; default false

    void Start() override;
    void Update() override;

    /// Pause screen on, HUD off, time stopped.
    void PauseGame();
    /// Time running, pause screen off, HUD on.
    void UnpauseGame();
};

}  // namespace citydrive
