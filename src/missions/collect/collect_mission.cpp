/*
 * Links a coin level to the collection manager's instance, leaving all level behaviour to the base
 * class.
 */
#include "missions/collect/collect_mission.h"

#include "engine/type_registry.h"
#include "missions/collect/collect_mission_manager.h"

namespace citydrive {

MissionManager* CollectMission::Manager() const {
    return CollectMissionManager::Instance;
}

CITYDRIVE_COMPONENT(CollectMission) {
    type.Base<MissionLevel>();
}

}  // namespace citydrive
