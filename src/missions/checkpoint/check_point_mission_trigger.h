#pragma once
#include "missions/mission_trigger.h"

namespace citydrive {

class CheckPointMission;
class checkpointMissionManager;

/// A checkpoint race starter or checkpoint. Contacts count on entering only, for anyone the player is (on
/// foot or in any vehicle), with no speed condition.
class CheckPointMissionTrigger : public MissionTrigger {
  public:
    checkpointMissionManager* checkpointManager = nullptr;  ///< the manager; its instance when unset
    CheckPointMission* checkPointMission = nullptr;         ///< the level of a waypoint

  protected:
    MissionManager* Manager() const override;
    MissionLevel* Level() const override;
};

}  // namespace citydrive
