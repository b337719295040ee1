#pragma once
// Takes an agent's body and its shapes out of the physics world while its owner moves it through its
// transform (far traffic and pedestrians), and puts them back with the velocity it has by then. Only what it
// switched off is switched on again, so a shape the game disabled meanwhile stays off.
#include <vector>

#include "engine/math.h"

namespace citydrive {

class Collider;
class GameObject;
class Rigidbody;

class BodySwitch {
  public:
    /// True while the body and its shapes are out of the world.
    bool off() const { return off_; }
    /// Switches `body` and the enabled colliders it carries (on `object` and below) off.
    void TurnOff(GameObject& object, Rigidbody& body);
    /// Puts back what TurnOff took away, moving at `velocity` (units/s, ground plane) without a turn.
    void TurnOn(Rigidbody& body, const Vec3& velocity);

  private:
    bool off_ = false;
    bool bodyWasOn_ = false;
    std::vector<Collider*> shapes_;
};

}  // namespace citydrive
