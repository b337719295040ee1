#pragma once
// Walkers drive their bodies by setting their velocity every step, which pushes whatever they walk into as
// if it weighed nothing: a street pedestrian would shove a parked bus along, the player walking up to a car
// to get in would shove the car. Before each step a walker asks here which way to walk: straight on while no
// vehicle stands just ahead of it; otherwise along the vehicle's side, the way nearer to where it was going,
// so it steps round the vehicle instead of into it.
#include "engine/math.h"

namespace citydrive {

class PhysicsWorld;
class Transform;

/// One per walker: it remembers which way round it goes.
class WalkAround {
  public:
    static constexpr float kLookAhead = 0.6f;  ///< it turns for a vehicle this far beyond its body, metres

    /// The way for `walker` (`radius` half its width) to walk when it wants to go along `direction` (in
    /// the ground plane): `direction` itself, or as fast along the side of the vehicle before it. Once it
    /// has chosen which way round, it keeps to it until it is past. It looks every few steps, each walker
    /// on its own beat (from where it stands, so a run repeats exactly).
    Vec3 Steer(PhysicsWorld& physics, Transform& walker, float radius, const Vec3& direction);

  private:
    static constexpr int kLookEverySteps = 3;  ///< steps between looks ahead; the last answer holds between
    int countdown_ = -1;                       ///< steps to the next look; -1 before the first
    float side_ = 0.0f;  ///< the way round it keeps to: 1 or -1 along the face's tangent; 0 while clear
    Vec3 tangent_{0};    ///< the way along the face the last look found, unit; zero while clear
};

}  // namespace citydrive
