#pragma once
// A keyboard-driven test body: W pushes it along world +z on desktop builds, and on every platform its
// speed is capped at `MaxSpeed`.
#include "engine/component.h"

namespace citydrive {

class Rigidbody;

class PlayerController : public Component {
  public:
    Rigidbody* Body = nullptr;  ///< the object's own rigid body, looked up when it wakes; default none
    float MaxSpeed = 4.0f;      ///< speed limit, units/s; default 4
    float DragForce = 25.0f;    ///< push force, newtons; default 25

    void Awake() override;
    void Update() override;

    /// True on phone platforms, where the keyboard push is off.
    static bool IsMobilePlatform();
};

}  // namespace citydrive
