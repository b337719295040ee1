#include "kit/vehicle_driving.h"

#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/type_registry.h"

namespace citydrive {

void VehicleDriving::Awake() {
    if (rigidbody == nullptr) rigidbody = gameObject().GetComponent<Rigidbody>();
}

void VehicleDriving::FixedUpdate() {
    if (rigidbody == nullptr) return;
    const Vec3 v = rigidbody->velocity();
    currentSpeed = glm::length(Vec2{v.x, v.z}) * kKmhPerMps;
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
        .Operation("Freeze", &D::Freeze);
}

}  // namespace citydrive
