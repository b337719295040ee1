#pragma once
#include "missions/mission_trigger.h"

namespace citydrive {

class BusMission;
class BusMissionManager;

/// A school bus starter, stop or school. A starter counts on entering, with the school bus rule; a goal
/// counts while the player stays inside, in every physics step, once the school bus stands (speed at most
/// 1); in another vehicle the continue message shows for as long as the player stays. No effect is left at
/// a goal. The goal's stop sequence is filmed from `cameraPoint`; `pedestrian` is the child waiting there.
class BusMissionTrigger : public MissionTrigger {
  public:
    BusMissionManager* busMissionsManager = nullptr;  ///< the manager; its instance when unset
    BusMission* busMission = nullptr;                 ///< the level of a goal
    Transform* cameraPoint = nullptr;  ///< where the stop camera stands, and which way it looks, at this goal
    GameObject* pedestrian =
        nullptr;  ///< the child waiting at this stop (a PedestrianController), may be null

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  protected:
    MissionManager* Manager() const override;
    MissionLevel* Level() const override;
};

}  // namespace citydrive
