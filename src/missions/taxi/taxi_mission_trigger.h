#pragma once
#include <vector>

#include "missions/mission_trigger.h"

namespace citydrive {

class TaxiMission;
class TaxiMissionManager;

/// A taxi starter or goal. Contacts are tested in every physics step the player is inside: a goal counts
/// only in the taxi and at a near stop (speed at most 1), and then hides `objectsToDisableOnTrigger`; in
/// another vehicle the continue message shows while the player stays. Leaving acts whatever was handled; a
/// taxi starter closes only its own offer. The goal's sequence is filmed from `cameraPoint`; `pedestrian`
/// is the figure that gets out at the destination.
class TaxiMissionTrigger : public MissionTrigger {
  public:
    TaxiMissionManager* taxiMissionsManager = nullptr;   ///< the manager; its instance when unset
    TaxiMission* taxiMission = nullptr;                  ///< the level of a goal
    std::vector<GameObject*> objectsToDisableOnTrigger;  ///< hidden when the goal is reached, shown again
                                                         ///< when the goal is
    Transform* cameraPoint = nullptr;  ///< where the camera stands and which way it looks at this goal
    GameObject* pedestrian = nullptr;  ///< the figure that gets out here (the destination)

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  protected:
    MissionManager* Manager() const override;
    MissionLevel* Level() const override;

  private:
    void Inside(Collider& other);
};

}  // namespace citydrive
