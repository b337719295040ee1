#pragma once
// The van delivery: pick up the parcels at a warehouse (goal 0), then deliver them to each destination, by
// halting the van inside each goal in turn. The starter that offered a level names the warehouse whose door
// opens whenever the level starts, a reset included; the mission never closes it.
#include <cstdint>
#include <vector>

#include "engine/assets.h"
#include "missions/mission_manager.h"

namespace citydrive {

class WhareHouseWithDoor;

class VanMissionsManager : public MissionManager {
  public:
    /// The scene's van delivery manager; set when it starts.
    static inline VanMissionsManager* instance = nullptr;

    // Scene data.
    std::vector<WhareHouseWithDoor*> wharehouses;  ///< the scene's warehouses
    SpriteRef missionCheckpointSprite2;            ///< goal icon while the goal is a destination

    // Run-time state.
    int32_t selectedWarehouse = 0;  ///< index into `wharehouses` of the level's warehouse, default 0

    VanMissionsManager();

    void Start() override;
    void StartChoosenMission() override;

    /// Opens the door of the selected warehouse.
    void OpenWarehouseDoor();
    /// Makes warehouse `ID` the one whose door opens (the offering starter sets it).
    void SelectedWarehouse(int32_t ID);

  protected:
    void UpdateGoalDisplay() override;
};

}  // namespace citydrive
