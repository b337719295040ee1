#pragma once
// How a traffic car goes round something standing in its way: a parked car, the player's vehicle, a car
// stuck in an intersection. After the car has stood behind it for a while, it looks whether the way beside
// it is clear (on a road the oncoming lane only; inside an intersection either side), and when it is, drives
// past at a crawl along a line beside it and then back into its lane. Something standing in a queue at a
// light is never gone round: that queue dissolves when the light turns green.
#include "engine/math.h"

namespace citydrive {

class GameObject;
class PhysicsWorld;
class Transform;

class TrafficDetour {
  public:
    static constexpr float kAfterSeconds = 3.0f;    ///< standing behind it this long before going round
    static constexpr float kSideOffset = 4.2f;      ///< metres from its line to the line it passes on
    static constexpr float kPassSpeed = 4.5f;       ///< m/s while it goes round
    static constexpr float kGiveUpSeconds = 12.0f;  ///< a detour not done by then is given up
    static constexpr float kOncomingView =
        30.0f;  ///< the way beside must be clear this far beyond it, metres

    /// Whether it is going round something now.
    bool active() const { return around_ != nullptr; }
    /// What it goes round; null when it goes round nothing.
    const GameObject* around() const { return around_; }

    /// Starts going round `blocker`, which stands `distance` metres before the nose of `car` (half its
    /// length and width given), when the way beside it is clear: on its left (the oncoming lane), or also on
    /// its right with `eitherSide`. Returns whether it starts.
    bool Start(PhysicsWorld& physics, Transform& car, float halfLength, float halfWidth,
               const GameObject& blocker, float distance, bool eitherSide);
    /// The point to steer to while going round, from where the car is (`here`); false once it is past (the
    /// detour is over) or has given up. Counts `dt` seconds towards giving up.
    bool Goal(const Vec3& here, float dt, Vec3& goal);
    void Cancel() { around_ = nullptr; }

  private:
    /// Whether a car of half width `halfWidth` with its nose at `nose` can move `across` and then drive
    /// `length` metres along `forward` without meeting anything.
    static bool WayClear(PhysicsWorld& physics, Transform& car, const Vec3& nose, const Vec3& forward,
                         const Vec3& across, float halfWidth, float length);

    const GameObject* around_ = nullptr;
    Vec3 beside_{0};  ///< abreast of what it goes round, on the passing line
    Vec3 past_{0};    ///< beyond it, back towards its own line
    Vec3 forward_{0};
    bool besideReached_ = false;
    float seconds_ = 0;
};

}  // namespace citydrive
