#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// Reads the walking controls (the "Horizontal" and "Vertical" axes, and a held Shift or the "Run" axis for
/// running) each frame and hands them to the character's motion. Disabled, the character ignores the player.
class CharacterUserInput : public Component {
  public:
    Vec2 moveInput{0, 0};   ///< last read input, x = right, y = forward, each -1..1; read-only for others
    bool runInput = false;  ///< last read run control; read-only for others

    void Update() override;
    void OnDisable() override;
};

}  // namespace citydrive
