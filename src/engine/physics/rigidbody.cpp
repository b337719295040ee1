/*
 * Carries the component's calls over to a Box2D body, converting between world vectors and the
 * ground plane on the way. OnEnable hands the component to the physics world and OnDisable takes
 * it back out. While there is no body, velocities and the sleep request rest in the component's
 * own fields, forces and torques are dropped, and the Move calls set the transform directly. With
 * a body, MovePosition and MoveRotation only note a target for the physics step.
 */
#include "engine/physics/rigidbody.h"

#include <box2d/box2d.h>

#include "engine/engine.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/physics_world.h"
#include "engine/type_registry.h"

namespace citydrive {

void Rigidbody::OnEnable() {
    gameObject().scene().engine().physics().AddBody(*this);
}
void Rigidbody::OnDisable() {
    gameObject().scene().engine().physics().RemoveBody(*this);
}

Vec3 Rigidbody::velocity() const {
    return body_ ? ground::FromPlane(body_->GetLinearVelocity()) : velocity_;
}

// The stored copy gets y = 0, so velocity() reports a flat vector before a body exists as well.
void Rigidbody::SetVelocity(const Vec3& v) {
    velocity_ = Vec3{v.x, 0.0f, v.z};
    if (body_) body_->SetLinearVelocity(ground::ToPlane(v));
}

Vec3 Rigidbody::angularVelocity() const {
    return {0.0f, body_ ? ground::YawRateFromAngular(body_->GetAngularVelocity()) : yawRate_, 0.0f};
}

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    yawRate_ = radiansPerSecond.y;
    if (body_) body_->SetAngularVelocity(ground::AngularFromYawRate(radiansPerSecond.y));
}

float Rigidbody::angularVelocityY() const {
    return glm::degrees(angularVelocity().y);
}
void Rigidbody::SetAngularVelocityY(float degreesPerSecond) {
    SetAngularVelocity({0.0f, glm::radians(degreesPerSecond), 0.0f});
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!body_) return velocity_;
    return ground::FromPlane(body_->GetLinearVelocityFromWorldPoint(ground::ToPlane(worldPoint)));
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!body_) return;
    gameObject().scene().engine().physics().PrepareForForces(*this);
    const b2Vec2 f = ground::ToPlane(force);
    switch (mode) {
        case ForceMode::Force:
            body_->ApplyForceToCenter(f, true);
            break;
        // Box2D divides by mass, so multiplying first cancels it: 3 units/s² on a mass of 2
        // becomes a force of 6.
        case ForceMode::Acceleration:
            body_->ApplyForceToCenter(body_->GetMass() * f, true);
            break;
        case ForceMode::Impulse:
            body_->ApplyLinearImpulseToCenter(f, true);
            break;
        // Same cancelling for an impulse: a change of 5 units/s on a mass of 2 is an impulse of
        // 10.
        case ForceMode::VelocityChange:
            body_->ApplyLinearImpulseToCenter(body_->GetMass() * f, true);
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!body_) return;
    gameObject().scene().engine().physics().PrepareForForces(*this);
    b2Vec2 f = ground::ToPlane(force);
    const b2Vec2 p = ground::ToPlane(worldPoint);
    // Two separate choices: whether mass scales the amount, then below whether it acts over the
    // step or at once.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f = body_->GetMass() * f;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        body_->ApplyForce(f, p, true);
    } else {
        body_->ApplyLinearImpulse(f, p, true);
    }
}

void Rigidbody::AddTorque(float torqueY, ForceMode mode) {
    if (!body_) return;
    gameObject().scene().engine().physics().PrepareForForces(*this);
    float t = ground::TorqueFromYawTorque(torqueY);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        const b2Vec2 c = body_->GetLocalCenter();
        // Box2D's GetInertia is about the body's origin, but a free body turns about its centre of
        // mass, so the m·c² share comes off. Inertia 14, mass 2 and centre (1, 2) give 14 - 2 * 5
        // = 4; a wanted 3 rad/s² then needs a torque of 12.
        t *= body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        body_->ApplyTorque(t, true);
    } else {
        body_->ApplyAngularImpulse(t, true);
    }
}

void Rigidbody::MovePosition(const Vec3& worldPosition) {
    if (!body_) {
        transform().SetPosition(worldPosition);
        return;
    }
    // Another call before the step replaces this target; the two do not add up.
    hasMoveTarget_ = true;
    moveTarget_ = worldPosition;
}

void Rigidbody::MoveRotation(const Quat& worldRotation) {
    if (!body_) {
        transform().SetRotation(worldRotation);
        return;
    }
    hasRotateTarget_ = true;
    // Only the angle in the plane is kept, so pitch and roll in the given rotation are lost.
    rotateTargetAngle_ = ground::AngleOf(worldRotation);
}

bool Rigidbody::IsSleeping() const {
    return body_ ? !body_->IsAwake() : sleepRequested_;
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    if (body_) body_->SetAwake(true);
}

void Rigidbody::Sleep() {
    sleepRequested_ = true;
    if (body_) body_->SetAwake(false);
}

// Listeners look an operation up by the string given here, so changing one breaks scene files that
// name it.
CITYDRIVE_COMPONENT(Rigidbody) {
    type.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("freezePosition", &Rigidbody::freezePosition)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Operation("WakeUp", &Rigidbody::WakeUp)
        .Operation("Sleep", &Rigidbody::Sleep);
}

}  // namespace citydrive
