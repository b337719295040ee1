/*
 * Sorts contacts into starters and goals for van deliveries. A starter acts on entry and tells the
 * manager which warehouse to open, while a goal is tested on entry and again on each stay contact.
 */
#include "missions/van/van_mission_trigger.h"

#include "engine/type_registry.h"
#include "hub/all_missions_manager.h"
#include "missions/van/van_mission.h"
#include "missions/van/van_missions_manager.h"

namespace citydrive {

MissionManager* VanMissionTrigger::Manager() const {
    return vanMissionsManager != nullptr ? vanMissionsManager : VanMissionsManager::instance;
}

MissionLevel* VanMissionTrigger::Level() const {
    return vanMission;
}

void VanMissionTrigger::OnTriggerEnter(Collider& other) {
    if (!IsStarter()) {
        VehicleWaypointStep(other);
        return;
    }
    if (isTriggerActive || !IsPlayer(other)) return;
    // The vehicle is compared before StarterReached() runs, so the result describes the vehicle
    // the player arrived in, whatever that call changes.
    const AllMissionsManager* hub = AllMissionsManager::instance;
    // Only an offer in the van names the warehouse; the wrong vehicle leaves the last choice as it was.
    const bool offered = hub != nullptr && carTypeAllowed == hub->drivingCarType;
    StarterReached();
    // Manager() returns the base type, so a cast is needed to reach SelectedWarehouse; a null
    // manager is skipped.
    if (offered)
        if (auto* manager = dynamic_cast<VanMissionsManager*>(Manager()))
            manager->SelectedWarehouse(warehouseDoorToOpen);
}

void VanMissionTrigger::OnTriggerStay(Collider& other) {
    VehicleWaypointStep(other);
}

void VanMissionTrigger::OnTriggerExit(Collider& other) {
    VehicleTriggerLeft(other);
}

CITYDRIVE_COMPONENT(VanMissionTrigger) {
    DescribeEffectField(type);
    type.Base<MissionTrigger>()
        .Field("vanMissionsManager", &VanMissionTrigger::vanMissionsManager)
        .Field("vanMission", &VanMissionTrigger::vanMission)
        .Field("warehouseDoorToOpen", &VanMissionTrigger::warehouseDoorToOpen);
}

}  // namespace citydrive
