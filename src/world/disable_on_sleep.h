#pragma once
// Debris that settles: each rigid body on the object or its children that has moved and then fallen asleep
// becomes kinematic and stops colliding, so pieces knocked about and come to rest cost nothing; a piece
// flung faster than 100 units/s takes the whole object out of the world instead. A piece placed at rest
// falls asleep too without anything touching it, so it stays solid until something moves it: debris has to
// be knocked over before it settles.
#include <vector>

#include "engine/component.h"

namespace citydrive {

class Rigidbody;

class DisableOnSleep : public Component {
  public:
    /// Speed above which the debris is deactivated, units/s.
    static constexpr float kFlungSpeed = 100.0f;
    /// Speed above which a piece counts as moved, units/s (well above a resting body's jitter).
    static constexpr float kMovingSpeed = 0.05f;
    /// Turn rate above which a piece counts as moved, radians/s.
    static constexpr float kTurningRate = 0.05f;

    void Update() override;

  private:
    /// Whether `body` has been seen moving since the debris came into the world.
    bool HasMoved(const Rigidbody& body) const;

    std::vector<const Rigidbody*> moved_;  ///< pieces seen moving, in the order they first moved
};

}  // namespace citydrive
