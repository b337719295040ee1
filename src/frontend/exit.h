#pragma once
#include "engine/component.h"

namespace citydrive {

/// The exit confirmation window, flipped by the back key as soon as it goes down, and generic show, hide and
/// flip operations that any button can aim at any object.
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
