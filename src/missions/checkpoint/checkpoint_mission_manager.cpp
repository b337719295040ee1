/*
 * Sets up the shared mission manager with the checkpoint kind and publishes it for levels and
 * triggers to find.
 */
#include "missions/checkpoint/checkpoint_mission_manager.h"

#include "engine/type_registry.h"

namespace citydrive {

checkpointMissionManager::checkpointMissionManager() : MissionManager(MissionKinds::checkpoint) {}

void checkpointMissionManager::Start() {
    PublishInstance(instance);
    MissionManager::Start();
}

CITYDRIVE_COMPONENT(checkpointMissionManager) {
    type.Base<MissionManager>();
}

}  // namespace citydrive
