#pragma once
#include "missions/mission_trigger.h"

namespace citydrive {

class PoliceMission;
class PoliceMissionsManager;

/// A police starter or goal. Contacts are tested in every physics step the player is inside: a goal counts
/// only in the police car and at a near stop (speed at most 1); in another vehicle the continue message
/// shows while the player stays. Leaving acts whatever was handled. The goal's scene is filmed from
/// `cameraPoint`; `pedestrian` is the witness who waves at a robbery.
class PoliceMissionTrigger : public MissionTrigger {
  public:
    PoliceMissionsManager* policeMissionsManager = nullptr;  ///< the manager; its instance when unset
    PoliceMission* policeMission = nullptr;                  ///< the level of a goal
    Transform* cameraPoint = nullptr;  ///< where the scene camera stands and which way it looks
    GameObject* pedestrian = nullptr;  ///< the pedestrian of this place (a robbery's witness)

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  protected:
    MissionManager* Manager() const override;
    MissionLevel* Level() const override;
};

}  // namespace citydrive
