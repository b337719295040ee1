#pragma once
#include <cstdint>

#include "missions/mission_trigger.h"

namespace citydrive {

class VanMission;
class VanMissionsManager;

/// A van delivery starter or goal. A starter counts on entering, with the van rule, and names the warehouse
/// whose door the level opens; a goal counts while the player stays inside, in every physics step, once the
/// van stands (speed at most 1), and leaves a copy of `effectUsed` there; in another vehicle the continue
/// message shows for as long as the player stays.
class VanMissionTrigger : public MissionTrigger {
  public:
    VanMissionsManager* vanMissionsManager = nullptr;  ///< the manager; its instance when unset
    VanMission* vanMission = nullptr;                  ///< the level of a goal
    int32_t warehouseDoorToOpen = 0;  ///< a starter's warehouse, index into the manager's `wharehouses`

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  protected:
    MissionManager* Manager() const override;
    MissionLevel* Level() const override;
};

}  // namespace citydrive
