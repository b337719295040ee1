/*
 * Gives the inherited trigger handling its coin manager and level, and registers both links as
 * fields.
 */
#include "missions/collect/collect_mission_trigger.h"

#include "engine/type_registry.h"
#include "missions/collect/collect_mission.h"
#include "missions/collect/collect_mission_manager.h"

namespace citydrive {

MissionManager* CollectMissionTrigger::Manager() const {
    // A manager set in the scene wins over the shared instance, which is null until a manager has
    // started.
    return collectMissionManager != nullptr ? collectMissionManager : CollectMissionManager::Instance;
}

MissionLevel* CollectMissionTrigger::Level() const {
    return collectMission;
}

CITYDRIVE_COMPONENT(CollectMissionTrigger) {
    type.Base<MissionTrigger>()
        .Field("collectMissionManager", &CollectMissionTrigger::collectMissionManager)
        .Field("collectMission", &CollectMissionTrigger::collectMission);
}

}  // namespace citydrive
