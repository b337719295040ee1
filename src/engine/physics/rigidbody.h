#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// A moving body. Dynamic bodies are moved by forces and contacts; kinematic ones only by their velocity and
/// MovePosition/MoveRotation.
class Rigidbody : public Component {
public:
    bool isKinematic = false;   ///< moved by code, not by contacts, default false
    float mass = 1.0f;          ///< kg, default 1
    float drag = 0.0f;          ///< linear damping, default 0
    float angularDrag = 0.05f;  ///< angular damping, default 0.05
    bool freezePosition = false;  ///< constraints: position fixed, default false
    bool freezeRotation = false;  ///< constraints: rotation fixed, default false

    Vec3 velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v) { velocity_ = v; }
    float angularVelocityY() const { return angularVelocityY_; }
    void SetAngularVelocityY(float degreesPerSecond) { angularVelocityY_ = degreesPerSecond; }

private:
    Vec3 velocity_{0, 0, 0};
    float angularVelocityY_ = 0.0f;
};

}  // namespace citydrive
