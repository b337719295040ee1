#pragma once
// Debris that settles: each rigid body on the object or its children that falls asleep becomes kinematic
// and stops colliding, so resting pieces cost nothing; a piece flung faster than 100 units/s takes the
// whole object out of the world instead.
#include "engine/component.h"

namespace citydrive {

class DisableOnSleep : public Component {
  public:
    /// Speed above which the debris is deactivated, units/s.
    static constexpr float kFlungSpeed = 100.0f;

    void Update() override;
};

}  // namespace citydrive
