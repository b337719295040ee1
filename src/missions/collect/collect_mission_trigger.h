#pragma once
#include "missions/mission_trigger.h"

namespace citydrive {

class CollectMission;
class CollectMissionManager;

/// A coin collection starter or coin. Both count on entering, for the player on foot or in any vehicle, at
/// any speed; leaving a starter closes the offer half a second later, leaving a coin does nothing.
class CollectMissionTrigger : public MissionTrigger {
  public:
    CollectMissionManager* collectMissionManager = nullptr;  ///< the manager; its Instance when unset
    CollectMission* collectMission = nullptr;                ///< the level of a coin

  protected:
    MissionManager* Manager() const override;
    MissionLevel* Level() const override;
};

}  // namespace citydrive
