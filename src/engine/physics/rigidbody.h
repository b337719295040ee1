#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;

namespace citydrive {

class Collider;
class PhysicsWorld;

/// How AddForce and AddTorque apply their amount.
enum class ForceMode {
    Force,           ///< newtons over the next step, scaled by mass
    Acceleration,    ///< units/s² over the next step, whatever the mass
    Impulse,         ///< an instant change of momentum, kg·units/s
    VelocityChange,  ///< an instant change of velocity, units/s, whatever the mass
};

/// A moving body in the ground plane. Dynamic bodies are moved by forces and contacts; kinematic ones only by
/// their velocity and MovePosition/MoveRotation, and push dynamic bodies without being pushed. The colliders
/// on its object and on descendants without a body of their own are its shapes. Moving the transform from
/// code teleports the body before the next step; after each step the body's pose is written back to the
/// transform (height y is kept).
class Rigidbody : public Component {
  public:
    bool isKinematic = false;     ///< moved by code, not by contacts, default false
    float mass = 1.0f;            ///< kg, default 1
    float drag = 0.0f;            ///< linear damping, 1/s, default 0
    float angularDrag = 0.05f;    ///< angular damping, 1/s, default 0.05
    bool freezePosition = false;  ///< constraints: position fixed, default false
    bool freezeRotation = false;  ///< constraints: rotation fixed, default false

    /// Linear velocity in the ground plane, units/s (y is always 0).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Turn rate about +y in radians/s (x and z are always 0); positive turns +z toward +x.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    /// Turn rate about +y in degrees/s.
    float angularVelocityY() const;
    void SetAngularVelocityY(float degreesPerSecond);
    /// Velocity of the body at a world point (its turn included), units/s.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    /// Pushes the body at its centre of mass (force x and z used). Forces act on the next physics step.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// AddForce with the force given in the object's own axes.
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    /// Pushes the body at a world point, which also turns it.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// Turns about +y (positive turns +z toward +x): N·m for Force, kg·m²/s for Impulse.
    void AddTorque(float torqueY, ForceMode mode = ForceMode::Force);

    /// Moves the body to a world position over the next physics step (sweeping, so it pushes what is in the
    /// way and reports contacts); its velocity is as before once the step is over.
    void MovePosition(const Vec3& worldPosition);
    /// Turns the body to a world rotation (its yaw) over the next physics step.
    void MoveRotation(const Quat& worldRotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    // State kept while the body does not exist yet (not enabled), applied when it is made.
    Vec3 velocity_{0, 0, 0};
    float yawRate_ = 0.0f;  // rad/s
    bool sleepRequested_ = false;

    // Maintained by the PhysicsWorld only.
    b2Body* body_ = nullptr;
    std::vector<Collider*> shapes_;  // colliders built on this body
    bool massDirty_ = true;
    bool appliedKinematic_ = false;
    float appliedMass_ = -1.0f;
    float appliedDrag_ = -1.0f;
    float appliedAngularDrag_ = -1.0f;
    bool appliedFreezeRotation_ = false;
    Vec3 syncedPosition_{0, 0, 0};  // transform pose as of the last exchange with the body
    Quat syncedRotation_{1, 0, 0, 0};
    uint64_t syncedStamp_ = 0;  // pose stamp of the transform as of the last exchange (0: compare anew)
    float bodyX_ = 0.0f, bodyY_ = 0.0f, bodyAngle_ = 0.0f;  // body pose as of the last exchange
    bool hasMoveTarget_ = false;
    Vec3 moveTarget_{0, 0, 0};
    bool hasRotateTarget_ = false;
    float rotateTargetAngle_ = 0.0f;
    float savedVX_ = 0.0f, savedVY_ = 0.0f, savedOmega_ = 0.0f;  // velocity before a Move*, restored after
    bool restoreLinear_ = false;
    bool restoreAngular_ = false;
    float frozenX_ = 0.0f, frozenY_ = 0.0f;  // where freezePosition holds the body
};

}  // namespace citydrive
