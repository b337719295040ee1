#pragma once
// A glass pane the player breaks by walking or driving into it: a shattered copy is spawned in its place
// and the intact pane is hidden. Every entry spawns another copy; what clears the copies is up to the
// shattered template (a timed removal, for example).
#include "engine/component.h"

namespace citydrive {

class BreakableGlass : public Component {
  public:
    GameObject* breakableGlass = nullptr;  ///< template of the shattered glass; scene data, default none
    GameObject* wholeGlass = nullptr;      ///< the intact pane; scene data, default none

    void OnTriggerEnter(Collider& other) override;
    /// Shows the intact pane again.
    void RespawnGlass();
};

}  // namespace citydrive
