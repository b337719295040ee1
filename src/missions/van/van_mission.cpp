/*
 * Links van levels to the van manager through its shared instance, which is null until that
 * manager has started.
 */
#include "missions/van/van_mission.h"

#include "engine/type_registry.h"
#include "missions/van/van_missions_manager.h"

namespace citydrive {

MissionManager* VanMission::Manager() const {
    return VanMissionsManager::instance;
}

CITYDRIVE_COMPONENT(VanMission) {
    type.Base<MissionLevel>().Operation("OpenWarehouseDoor", &VanMission::OpenWarehouseDoor);
}

}  // namespace citydrive
