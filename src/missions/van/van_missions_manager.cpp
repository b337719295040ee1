/*
 * Adds a warehouse door and delivery texts to the common mission flow. A starter stores its
 * warehouse through SelectedWarehouse, and StartChoosenMission later reads that choice to open the
 * door, so the choice must be made before the level starts.
 */
#include "missions/van/van_missions_manager.h"

#include <string>

#include "engine/element_at.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "missions/mission_level.h"
#include "missions/van/whare_house_with_door.h"

namespace citydrive {

VanMissionsManager::VanMissionsManager() : MissionManager(MissionKinds::van) {}

void VanMissionsManager::Start() {
    PublishInstance(instance);
    MissionManager::Start();
}

void VanMissionsManager::StartChoosenMission() {
    MissionManager::StartChoosenMission();
    OpenWarehouseDoor();
}

// Stores the index unchecked; OpenWarehouseDoor deals with one that has no warehouse.
void VanMissionsManager::SelectedWarehouse(int32_t ID) {
    selectedWarehouse = ID;
}

void VanMissionsManager::OpenWarehouseDoor() {
    WhareHouseWithDoor* warehouse = ValueAt(wharehouses, selectedWarehouse);
    // A missing warehouse is only logged, and the level runs on with the door as it is.
    if (warehouse == nullptr) {
        Log::Warningf(
            "VanMissionsManager on \"{}\": wharehouses has no warehouse {} ({} listed); no door opens",
            name(), selectedWarehouse, wharehouses.size());
        return;
    }
    warehouse->OpenDoor();
}

void VanMissionsManager::UpdateGoalDisplay() {
    const MissionLevel* level = SelectedLevel();
    if (level == nullptr) return;
    const int32_t i = level->checkPointIndex;
    // Goal 0 is the warehouse, so it is left out of both numbers. With four goals, index 1 shows
    // "Delivery 0 / 3" and index 3 shows "Delivery 2 / 3": the first number counts deliveries
    // already made.
    const bool atWarehouse = i < 1;
    if (goalText != nullptr)
        goalText->text = atWarehouse ? std::string("Pick up the parcels from the warehouse")
                                     : "Delivery " + std::to_string(i - 1) + " / " +
                                           std::to_string(level->goalCount() - 1);
    if (countDownCheckpointImage != nullptr)
        countDownCheckpointImage->sprite = atWarehouse ? missionCheckpointSprite : missionCheckpointSprite2;
    TurnArrowToCurrentGoal();
}

CITYDRIVE_COMPONENT(VanMissionsManager) {
    using V = VanMissionsManager;
    DescribeVehicleFields(type);
    type.Base<MissionManager>()
        .Field("wharehouses", &V::wharehouses)
        .Field("selectedWarehouse", &V::selectedWarehouse)
        .Field("missionCheckpointSprite2", &V::missionCheckpointSprite2)
        .Operation("OpenWarehouseDoor", &V::OpenWarehouseDoor)
        .Operation("SelectedWarehouse", &V::SelectedWarehouse);
}

}  // namespace citydrive
