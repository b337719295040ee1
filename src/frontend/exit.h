#pragma once
#include "engine/component.h"

namespace citydrive {

/// The exit confirmation window, flipped by the back key as soon as it goes down, and generic show, hide and
/// flip operations that any button can aim at any object.
///
/// One press of the back key does one thing. An open window is closed by it, and that press is taken
/// (Input::ClaimPress) so the pause menu lets its release pass. In a scene with a pause menu the back key
/// pauses and resumes; the window is opened there from the pause screen, not by the back key.
class exit : public Component {
  public:
    GameObject* exitMenu = nullptr;  ///< the confirmation window; scene data, default none

    void Start() override;
    void Update() override;

    void SetTrue(GameObject* target);
    void SetFalse(GameObject* target);
    void ToggleObject(GameObject* target);
    /// Ends the application.
    void ExitGame();
};

}  // namespace citydrive
