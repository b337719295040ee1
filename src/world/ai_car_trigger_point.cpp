/*
 * Moves a mission car on to its next waypoint when it enters the trigger, once per gate.
 */
#include "world/ai_car_trigger_point.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "kit/ai_driving.h"

namespace citydrive {

void AiCarTriggerPoint::OnTriggerEnter(Collider& other) {
    if (isTriggered) return;
    // The driver is looked up on the root because the collider that entered may belong to a child
    // of the car.
    AiDriving* driver = other.transform().root().gameObject().GetComponent<AiDriving>();
    if (driver == nullptr) return;
    Log::Info("Triggered");
    if (driver->vehicleStatus != VehicleStatus::MissionAi) return;
    isTriggered = true;
    driver->AdvanceToNextWaypoint();
}

CITYDRIVE_COMPONENT(AiCarTriggerPoint) {
    type.Field("isTriggered", &AiCarTriggerPoint::isTriggered);
}

}  // namespace citydrive
