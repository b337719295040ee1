#pragma once
#include "engine/component.h"

namespace citydrive {

class Animator;

/// A warehouse whose door an animation state machine moves; its "open" and "close" triggers and their
/// animations are set up in the scene. The van delivery opens the door of the level's warehouse when the
/// level starts.
class WhareHouseWithDoor : public Component {
  public:
    Animator* ani = nullptr;  ///< the door's state machine, taken from this object when it starts

    void Start() override;

    /// Fires the state machine's "open" trigger.
    void OpenDoor();
    /// Fires the state machine's "close" trigger.
    void CloseDoor();

  private:
    void Fire(const char* trigger);
};

}  // namespace citydrive
