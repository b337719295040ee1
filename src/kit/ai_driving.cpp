#include "kit/ai_driving.h"

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/type_registry.h"

namespace citydrive {

void AiDriving::Awake() {
    if (rigidbody == nullptr) rigidbody = gameObject().GetComponent<Rigidbody>();
    if (auto status = VehicleStatusFromName(startStatus)) {
        vehicleStatus = *status;
    } else {
        Log::Warningf("AiDriving on \"{}\": startStatus \"{}\" is not a vehicle status; using EmptyOff",
                      name(), startStatus);
        vehicleStatus = VehicleStatus::EmptyOff;
    }
}

void AiDriving::FixedUpdate() {
    if (rigidbody != nullptr) {
        const Vec3 v = rigidbody->velocity();
        currentSpeed = glm::length(Vec2{v.x, v.z}) * 3.6f;
    }
    if (vehicleStatus != VehicleStatus::AI && vehicleStatus != VehicleStatus::MissionAi) return;
    GameObject* goal = CurrentWaypointObject();
    if (goal == nullptr) return;
    const Vec3 to = goal->transform().position() - transform().position();
    if (glm::length(Vec2{to.x, to.z}) <= detectingDistance) AdvanceToNextWaypoint();
}

void AiDriving::SetSpeedAndStatus(float speed, VehicleStatus status) {
    cruisingSpeed = speed;
    vehicleStatus = status;
}

void AiDriving::AssignRoute(const std::vector<GameObject*>& points) {
    route = points;
    currentWaypoint = 0;
}

void AiDriving::AdvanceToNextWaypoint() {
    if (route.empty()) {
        currentWaypoint = 0;
        return;
    }
    currentWaypoint = currentWaypoint + 1 >= static_cast<int32_t>(route.size()) ? 0 : currentWaypoint + 1;
}

void AiDriving::Restart() {
    currentWaypoint = 0;
}

GameObject* AiDriving::CurrentWaypointObject() const {
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int32_t>(route.size())) return nullptr;
    return route[static_cast<size_t>(currentWaypoint)];
}

CITYDRIVE_COMPONENT(AiDriving) {
    using A = AiDriving;
    type.Field("startStatus", &A::startStatus)
        .Field("cruisingSpeed", &A::cruisingSpeed)
        .Field("detectingDistance", &A::detectingDistance)
        .Field("route", &A::route)
        .Field("currentWaypoint", &A::currentWaypoint)
        .Field("rigidbody", &A::rigidbody)
        .Field("entryTrigger", &A::entryTrigger)
        .Operation("AdvanceToNextWaypoint", &A::AdvanceToNextWaypoint)
        .Operation("Restart", &A::Restart);
}

}  // namespace citydrive
