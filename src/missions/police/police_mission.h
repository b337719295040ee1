#pragma once
#include <string>
#include <vector>

#include "engine/math.h"
#include "missions/mission_level.h"

namespace citydrive {

/// One police level. Its type says what its goals are: in a "chase" goal 0 is the target car, which starts
/// at `startingPoint` and drives `MissionAiWaypoints` at `aiCarSpeed`; in a "robbery" and an assistance
/// level (any other type) the goals are places to stop at, shown one at a time.
class PoliceMission : public MissionLevel {
  public:
    std::string missionDescription;               ///< the offer's description
    std::string missionType;                      ///< "chase", "robbery", or anything else for assistance
    float aiCarSpeed = 0.0f;                      ///< the target car's cruising speed in a chase
    std::vector<GameObject*> MissionAiWaypoints;  ///< the target car's route, in order

    /// Goal 0 current; the player is not moved.
    void StartMissionPrepareration() override;
    /// The current goal was reached: the police station of a robbery ends the level, every other goal
    /// starts a scene.
    void ReachCheckpoint() override;
    /// After a scene (or at the police station): the next goal, or the finished screen after the last.
    void ConfirmCheckPoint();

    Vec3 GetStartingPosition();
    Quat GetStartingRotation();
    float GetAiCarSpeed() { return aiCarSpeed; }

    bool IsChase() const { return missionType == "chase"; }
    bool IsRobbery() const { return missionType == "robbery"; }

  protected:
    MissionManager* Manager() const override;
};

}  // namespace citydrive
