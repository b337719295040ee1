/*
 * Supplies the manager and level that the inherited contact handling works on; no contact rule is
 * added here.
 */
#include "missions/checkpoint/check_point_mission_trigger.h"

#include "engine/type_registry.h"
#include "missions/checkpoint/check_point_mission.h"
#include "missions/checkpoint/checkpoint_mission_manager.h"

namespace citydrive {

MissionManager* CheckPointMissionTrigger::Manager() const {
    // The instance is read on each call, so a manager that starts after this trigger is still
    // found.
    return checkpointManager ? checkpointManager : checkpointMissionManager::instance;
}

MissionLevel* CheckPointMissionTrigger::Level() const {
    return checkPointMission;
}

CITYDRIVE_COMPONENT(CheckPointMissionTrigger) {
    DescribeEffectField(type);
    type.Base<MissionTrigger>()
        .Field("checkpointManager", &CheckPointMissionTrigger::checkpointManager)
        .Field("checkPointMission", &CheckPointMissionTrigger::checkPointMission);
}

}  // namespace citydrive
