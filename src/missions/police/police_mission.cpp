/*
 * Leads a police level through its goals by `checkPointIndex`. Reaching a goal raises the index at
 * once; then either the manager plays a scene and calls ConfirmCheckPoint when it ends, or, at the
 * last goal of a robbery, ConfirmCheckPoint runs directly. That method shows the next goal or has
 * the manager finish the level.
 */
#include "missions/police/police_mission.h"

#include "engine/log.h"
#include "engine/type_registry.h"
#include "missions/police/police_missions_manager.h"

namespace citydrive {

MissionManager* PoliceMission::Manager() const {
    return PoliceMissionsManager::instance;
}

void PoliceMission::StartMissionPrepareration() {
    checkPointIndex = 0;
    ShowCheckpoint(0);
}

void PoliceMission::ReachCheckpoint() {
    // Raised before the manager is called, because ReachInterestPoint looks for the reached goal
    // at `checkPointIndex - 1`.
    checkPointIndex += 1;
    // In a robbery with two goals, goal 0 makes the index 1 and plays a scene; goal 1 makes it 2
    // and ends the level without one.
    if (checkPointIndex >= goalCount() && IsRobbery()) {
        ConfirmCheckPoint();
        return;
    }
    if (PoliceMissionsManager* manager = PoliceMissionsManager::instance) {
        manager->ReachInterestPoint();
    } else {
        Log::Warningf("PoliceMission on \"{}\": no police missions manager for the scene at goal {}", name(),
                      checkPointIndex - 1);
    }
}

void PoliceMission::ConfirmCheckPoint() {
    if (checkPointIndex < goalCount()) {
        ShowCheckpoint(checkPointIndex);
        return;
    }
    if (PoliceMissionsManager* manager = PoliceMissionsManager::instance) {
        manager->FinishLevel(false, false);
    } else {
        Log::Warningf("PoliceMission on \"{}\": no police missions manager; the level cannot finish", name());
    }
    // Outside the branch, so the goals are also put away when there is no manager to finish the
    // level.
    DisableAllcheckPoints();
}

Vec3 PoliceMission::GetStartingPosition() {
    return startingPoint != nullptr ? startingPoint->transform().position() : transform().position();
}

Quat PoliceMission::GetStartingRotation() {
    return startingPoint != nullptr ? startingPoint->transform().rotation() : transform().rotation();
}

CITYDRIVE_COMPONENT(PoliceMission) {
    type.Base<MissionLevel>()
        .Field("missionDescription", &PoliceMission::missionDescription)
        .Field("missionType", &PoliceMission::missionType)
        .Field("aiCarSpeed", &PoliceMission::aiCarSpeed)
        .Field("MissionAiWaypoints", &PoliceMission::MissionAiWaypoints)
        .Operation("ConfirmCheckPoint", &PoliceMission::ConfirmCheckPoint)
        .Operation("GetStartingPosition", &PoliceMission::GetStartingPosition)
        .Operation("GetStartingRotation", &PoliceMission::GetStartingRotation)
        .Operation("GetAiCarSpeed", &PoliceMission::GetAiCarSpeed);
}

}  // namespace citydrive
