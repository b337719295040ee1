/*
 * Detects the player at taxi starters and goals and passes each contact to the shared call-mission
 * steps. Entering and staying take the same path through Inside, so a taxi that drives in too fast
 * still counts once it has slowed down. Objects hidden by a counted contact come back when the
 * trigger is next enabled.
 */
#include "missions/taxi/taxi_mission_trigger.h"

#include "engine/type_registry.h"
#include "missions/call_mission_steps.h"
#include "missions/taxi/taxi_mission.h"
#include "missions/taxi/taxi_mission_manager.h"

namespace citydrive {

// The fallback instance is set when the manager starts; before that the result can be null.
MissionManager* TaxiMissionTrigger::Manager() const {
    return taxiMissionsManager != nullptr ? taxiMissionsManager : TaxiMissionManager::instance;
}

MissionLevel* TaxiMissionTrigger::Level() const {
    return taxiMission;
}

void TaxiMissionTrigger::OnEnable() {
    MissionTrigger::OnEnable();
    for (GameObject* object : objectsToDisableOnTrigger)
        if (object != nullptr) object->SetActive(true);
}

void TaxiMissionTrigger::Inside(Collider& other) {
    // A contact that does not count leaves the objects visible.
    if (!CallMissionSteps::PlayerInside(*this, other)) return;
    for (GameObject* object : objectsToDisableOnTrigger)
        if (object != nullptr) object->SetActive(false);
}

void TaxiMissionTrigger::OnTriggerEnter(Collider& other) {
    Inside(other);
}

void TaxiMissionTrigger::OnTriggerStay(Collider& other) {
    Inside(other);
}

void TaxiMissionTrigger::OnTriggerExit(Collider& other) {
    CallMissionSteps::PlayerLeft(*this, Manager(), other);
}

CITYDRIVE_COMPONENT(TaxiMissionTrigger) {
    type.Base<MissionTrigger>()
        .Field("taxiMissionsManager", &TaxiMissionTrigger::taxiMissionsManager)
        .Field("taxiMission", &TaxiMissionTrigger::taxiMission)
        .Field("objectsToDisableOnTrigger", &TaxiMissionTrigger::objectsToDisableOnTrigger)
        .Field("cameraPoint", &TaxiMissionTrigger::cameraPoint)
        .Field("pedestrian", &TaxiMissionTrigger::pedestrian);
}

}  // namespace citydrive
