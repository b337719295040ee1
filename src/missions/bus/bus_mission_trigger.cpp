/*
 * Sorts contacts by the trigger's role: entering a starter takes the base trigger's path, while a
 * goal goes through the vehicle waypoint step. Manager and Level tell the shared base code which
 * objects to work on.
 */
#include "missions/bus/bus_mission_trigger.h"

#include "engine/type_registry.h"
#include "missions/bus/bus_mission.h"
#include "missions/bus/bus_mission_manager.h"

namespace citydrive {

MissionManager* BusMissionTrigger::Manager() const {
    return busMissionsManager != nullptr ? busMissionsManager : BusMissionManager::instance;
}

MissionLevel* BusMissionTrigger::Level() const {
    return busMission;
}

void BusMissionTrigger::OnTriggerEnter(Collider& other) {
    if (IsStarter()) {
        MissionTrigger::OnTriggerEnter(other);
    } else {
        VehicleWaypointStep(other);
    }
}

void BusMissionTrigger::OnTriggerStay(Collider& other) {
    // Entering alone is not enough for a goal: a bus that rolls in too fast must be tested again
    // until it stands.
    VehicleWaypointStep(other);
}

void BusMissionTrigger::OnTriggerExit(Collider& other) {
    VehicleTriggerLeft(other);
}

CITYDRIVE_COMPONENT(BusMissionTrigger) {
    type.Base<MissionTrigger>()
        .Field("busMissionsManager", &BusMissionTrigger::busMissionsManager)
        .Field("busMission", &BusMissionTrigger::busMission)
        .Field("cameraPoint", &BusMissionTrigger::cameraPoint)
        .Field("pedestrian", &BusMissionTrigger::pedestrian);
}

}  // namespace citydrive
