/*
 * Runs the shared mission manager with the collect kind and publishes the instance that coin
 * levels and triggers use.
 */
#include "missions/collect/collect_mission_manager.h"

#include "engine/type_registry.h"

namespace citydrive {

CollectMissionManager::CollectMissionManager() : MissionManager(MissionKinds::collect) {}

void CollectMissionManager::Start() {
    PublishInstance(Instance);
    MissionManager::Start();
}

CITYDRIVE_COMPONENT(CollectMissionManager) {
    type.Base<MissionManager>();
}

}  // namespace citydrive
