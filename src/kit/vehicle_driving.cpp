/*
 * Works on the body's own velocity: each physics step splits it into a part along the level
 * heading and a part across it, changes the two separately, then writes their sum back. Whatever a
 * collision did to the body is therefore the starting point of the next step. Drivers only leave
 * values in the input fields, which hold until overwritten or until OnDisable clears them. The
 * tuning fields are read afresh each step, so a preset applied while driving takes effect at the
 * next one.
 */
#include "kit/vehicle_driving.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/ground_math.h"
#include "kit/vehicle_handling.h"

namespace citydrive {

namespace {
// Below this a vehicle counts as standing: throttle against the heading reverses instead of braking.
constexpr float kStandingSpeed = 0.3f;  // m/s
}  // namespace

// The body is looked up first because ApplyHandling sets the mass only when it has one.
void VehicleDriving::Awake() {
    if (rigidbody == nullptr) rigidbody = gameObject().GetComponent<Rigidbody>();
    if (!handling.empty()) ApplyHandling(handling);
}

// An unknown name changes nothing, `handling` included. Coasting, air drag and the steering angle
// are not part of a preset and keep their values.
bool VehicleDriving::ApplyHandling(const std::string& preset) {
    const auto h = VehicleHandling::Find(preset);
    if (!h) {
        Log::Warningf(
            "{} on \"{}\": handling \"{}\" is not a preset (car, sports, bike, van, bus); keeping its "
            "figures",
            typeName(), name(), preset);
        return false;
    }
    handling = preset;
    maxSpeed = h->maxSpeed;
    maxReverseSpeed = h->maxReverseSpeed;
    acceleration = h->acceleration;
    brakeDeceleration = h->brakeDeceleration;
    steerRate = h->steerRate;
    lateralGrip = h->lateralGrip;
    if (rigidbody != nullptr) rigidbody->mass = h->mass;
    return true;
}

void VehicleDriving::SetInputs(float throttle, float steer, float brake) {
    throttleInput = std::clamp(throttle, -1.0f, 1.0f);
    steerInput = std::clamp(steer, -1.0f, 1.0f);
    brakeInput = std::clamp(brake, 0.0f, 1.0f);
}

float VehicleDriving::TurnRate(float speed, float steer) const {
    // Bicycle geometry: the rear axle follows the front wheels' direction.
    const float wheelAngle = glm::radians(maxSteerAngle) * steer;
    // At 10 m/s and full steer of 35 degrees this gives 10 x 0.70 / 2.6 = 2.7 rad/s, about 154
    // degrees/s, which the default cap cuts to 90. The floor guards the division against an
    // override returning zero.
    return speed * std::tan(wheelAngle) / std::max(AxleDistance(), 0.1f);
}

void VehicleDriving::FixedUpdate() {
    // Leaves before the body check, which would otherwise zero the speed the driver reports.
    if (movedByDriver_) return;
    if (rigidbody == nullptr || !rigidbody->isActiveAndEnabled()) {
        currentSpeed = 0.0f;
        return;
    }
    const float dt = Time::fixedDeltaTime();
    // The tiny z keeps normalize from dividing by zero when the nose points straight up or down.
    const Vec3 forward = glm::normalize(kit::Flat(transform().forward()) + Vec3{0, 0, 1e-9f});
    const Vec3 right{forward.z, 0.0f, -forward.x};
    const Vec3 v = rigidbody->velocity();
    float along = glm::dot(v, forward);
    float across = glm::dot(v, right);

    const float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
    const float steer = std::clamp(steerInput, -1.0f, 1.0f);
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    const float top = std::max(0.0f, maxSpeed) / kKmhPerMps;
    const float topBack = std::max(0.0f, maxReverseSpeed) / kKmhPerMps;

    // Engine and brakes along the heading.
    if (throttle > 0.0f) {
        if (along < -kStandingSpeed) {
            along = kit::MoveTowards(along, 0.0f, brakeDeceleration * throttle * dt);
        } else if (along < top) {
            // A speed already above the top is not cut to it here; drag and brakes wear it down.
            along = std::min(along + acceleration * throttle * dt, top);
        }
    } else if (throttle < 0.0f) {
        if (along > kStandingSpeed) {
            along = kit::MoveTowards(along, 0.0f, brakeDeceleration * -throttle * dt);
        } else if (along > -topBack) {
            along = std::max(along + acceleration * throttle * dt, -topBack);
        }
    }
    // Drag at 20 m/s is 0.0015 x 400 = 0.6 m/s². MoveTowards stops at zero, so braking never turns
    // into reversing.
    float slowing = brake * brakeDeceleration + airDrag * along * along;
    if (throttle == 0.0f) slowing += coastDeceleration;
    along = kit::MoveTowards(along, 0.0f, std::max(0.0f, slowing) * dt);

    // Tyres across the heading: grip up to a limit, the rest slides.
    const float gripChange = std::max(0.0f, lateralGrip) * dt;
    // Compared before the grip is applied: with 18 m/s² and a 0.02 s step the limit is 0.36 m/s,
    // so 0.5 sideways skids and keeps 0.14.
    isSkidding = std::fabs(across) > gripChange;
    across = kit::MoveTowards(across, 0.0f, gripChange);

    rigidbody->SetVelocity(forward * along + right * across);

    // Steering: the turn follows the speed along the heading (so it reverses backing up), capped.
    const float cap = glm::radians(std::max(0.0f, steerRate));
    const float turn = std::clamp(TurnRate(along, steer), -cap, cap);
    rigidbody->SetAngularVelocity({0.0f, turn, 0.0f});

    forwardSpeed = along;
    lateralSpeed = across;
    currentSpeed = std::hypot(along, across) * kKmhPerMps;
}

// Clears the inputs so that old throttle or horn does not resume when driving is enabled again.
void VehicleDriving::OnDisable() {
    throttleInput = steerInput = brakeInput = 0.0f;
    isSkidding = false;
    hornInput = false;
}

void VehicleDriving::OnCollisionEnter(Collision& collision) {
    ++impactCount;
    const Vec3 v = collision.relativeVelocity;
    // One non-finite part makes the sum non-finite, so a single test covers both.
    lastImpactSpeed = std::isfinite(v.x + v.z) ? std::hypot(v.x, v.z) : 0.0f;
    const Vec3 p = collision.contactPoint;
    lastImpactPoint = std::isfinite(p.x + p.y + p.z) ? p : transform().position();
}

void VehicleDriving::Freeze(bool frozen) {
    if (rigidbody == nullptr) return;
    rigidbody->freezePosition = frozen;
    rigidbody->freezeRotation = frozen;
    if (frozen) {
        rigidbody->SetVelocity({0, 0, 0});
        rigidbody->SetAngularVelocityY(0.0f);
        currentSpeed = 0.0f;
    }
}

CITYDRIVE_COMPONENT(VehicleDriving) {
    using D = VehicleDriving;
    type.Field("rigidbody", &D::rigidbody)
        .Field("maxSpeed", &D::maxSpeed)
        .Field("maxReverseSpeed", &D::maxReverseSpeed)
        .Field("acceleration", &D::acceleration)
        .Field("brakeDeceleration", &D::brakeDeceleration)
        .Field("steerRate", &D::steerRate)
        .Field("lateralGrip", &D::lateralGrip)
        .Field("coastDeceleration", &D::coastDeceleration)
        .Field("airDrag", &D::airDrag)
        .Field("maxSteerAngle", &D::maxSteerAngle)
        .Field("handling", &D::handling)
        .Operation("Freeze", &D::Freeze)
        .Operation("ApplyHandling", &D::ApplyHandling);
}

}  // namespace citydrive
