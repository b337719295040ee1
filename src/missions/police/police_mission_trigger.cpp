/*
 * Hands a police trigger's contacts to the shared call-mission steps. Entering and staying take
 * the same path, so a player who drives in too fast is tested again in later physics steps, while
 * leaving takes its own path.
 */
#include "missions/police/police_mission_trigger.h"

#include "engine/type_registry.h"
#include "missions/call_mission_steps.h"
#include "missions/police/police_mission.h"
#include "missions/police/police_missions_manager.h"

namespace citydrive {

MissionManager* PoliceMissionTrigger::Manager() const {
    // The reference set in the scene wins. The instance is read at each call, so a manager that
    // appears after this trigger is still found.
    return policeMissionsManager != nullptr ? policeMissionsManager : PoliceMissionsManager::instance;
}

MissionLevel* PoliceMissionTrigger::Level() const {
    return policeMission;
}

void PoliceMissionTrigger::OnTriggerEnter(Collider& other) {
    CallMissionSteps::PlayerInside(*this, other);
}

void PoliceMissionTrigger::OnTriggerStay(Collider& other) {
    CallMissionSteps::PlayerInside(*this, other);
}

void PoliceMissionTrigger::OnTriggerExit(Collider& other) {
    CallMissionSteps::PlayerLeft(*this, Manager(), other);
}

CITYDRIVE_COMPONENT(PoliceMissionTrigger) {
    type.Base<MissionTrigger>()
        .Field("policeMissionsManager", &PoliceMissionTrigger::policeMissionsManager)
        .Field("policeMission", &PoliceMissionTrigger::policeMission)
        .Field("cameraPoint", &PoliceMissionTrigger::cameraPoint)
        .Field("pedestrian", &PoliceMissionTrigger::pedestrian);
}

}  // namespace citydrive
